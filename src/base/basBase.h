#pragma once
// Module basBase: the application base's global state, the settings file, the loggers, SQL
// literals, byte-width columns, the password scrambler, the form/input/process/file/port helpers
// and the date helpers.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/ErrInfo.h"

class QWidget;
class QLineEdit;

namespace basBase {

// ---- global state (set once at start-up unless said otherwise)
extern QVariant gvTmp;
extern QString gvMsg;
extern QString gvSQL;
extern QVariant gvRecAffected;
extern QString gsIniFile, gsLogFile, gsErrFile;
extern QString gsCustName, gsCorpName, gsCalendar, gsDateSep, gsLogoFile, gsUserID, gsAmtFmt, gsCaptionFile;
extern QString gsWorkStation;
extern QString gsDateQuote;  // "'" from start-up on; "#" after a login to a "JET" store
extern QString gsNowFunc;    // "now()" or "getDate()" after a login; empty before
extern QWidget* gfrmMain;
// Key of the password scrambler: INI [PARAM] ScrambleKey, six printable ASCII characters.
// Empty when the setting is missing or malformed: every use of the scrambler then refuses.
extern QString gsScrambleKey;
extern QString gsAppTitle;  // title of message boxes: the program name

// ---- settings (start-up)
void InitGlobal(const QString& fileName, const QString& folder);
QString ReadINI(const QString& file, const QString& section, const QString& key);
// Writes key=value and reads it back: true only when the value is on disk. A file that cannot be
// replaced (read-only, a full disk) keeps its old content; the failure is recorded silently in the
// ERR file, and a caller whose next steps rely on the value stops on false; why, when given,
// receives the reason (naming the file) for the caller's own message.
bool WriteINI(const QString& file, const QString& section, const QString& key, const QString& value,
              QString* why = nullptr);
// Saves a per-user setting in the platform's settings store (SaveSetting). A save that fails is a
// run-time error (75) that names the setting and why, for the caller's guard to report; the
// setting keeps its old value. The value is never in the error: it may be a password.
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
QString GetLoginUser();
QString GetPCName();
// True when gsScrambleKey holds a valid key; otherwise the message says why.
bool ScrambleKeyReady();
QString ScrambleKeyMessage();
bool IsValidScrambleKey(const QString& key);

// ---- LOG and ERR files
void WriteLog(const QString& msg);
void LogErr(const QString& logName, const ErrInfo& err = ErrInfo::current());
int LogErrAsk(const QString& logName, const ErrInfo& err = ErrInfo::current());
void LogErrSilent(const QString& logName, const ErrInfo& err = ErrInfo::current());
void TrimLogFile(int limitKB);
void TrimErrFile(int limitKB);
// The error record's report text (lines 2 to 6) and the whole record (with the time line).
QString ErrReportText(const QString& logName, const ErrInfo& err);
QString ErrRecord(const QString& logName, const ErrInfo& err, const QDateTime& when);
QString LogLine(const QString& msg, const QDateTime& when);

// ---- SQL literals, byte-width columns, scrambler
QString QuotStr(const QVariant& value);
QVariant QuotStrVar(const QVariant& value);
// A text the database gave (a column of a row read before), quoted for a look-up of the rows it
// stands for: as QuotStr, but with its blanks kept. QuotStr trims, and SQLite keeps trailing
// blanks in "=", so an item named "折價券 " would find none of its own rows; with the text as
// stored SQLite finds exactly the rows its GROUP BY put together, and SQL Server, which ignores
// trailing blanks in "=" and in GROUP BY alike, finds the same rows as before.
QString QuotStoreText(const QVariant& value);
// A text the store stored, as the program reads it to compare, print or look up by it: NULL as
// "", its trailing blanks dropped. The store's server ignores trailing blanks in every comparison
// of texts (a CHAR column keeps its texts padded to the column's width), so a pay type "1 " is the
// pay type "1", a mark " " no mark and a bill number "25030910001 " the bill 25030910001; the
// program takes them so by reading them through this one function (leading blanks are kept).
QString StoreText(const QVariant& value);
// The SQL dialect of one database: the quote of its date literals and its current-time function.
struct SqlDialect {
    QString dateQuote;
    QString nowFunc;
};
// The store link's dialect, as the last store login set it (gsDateQuote, gsNowFunc).
SqlDialect StoreDialect();
// A date literal "YYYY/MM/DD hh:mm:ss" in the given dialect's quotes; the store link's when not
// given. Statements run on the local database pass its own dialect (basADODB::gCNT.Dialect()).
QString QuotDate(const QVariant& value);
QString QuotDate(const QVariant& value, const SqlDialect& dialect);
QString QuotDate(const QVariant& value, const QString& dateQuote);
QString PadRightB(const QString& text, int n);
QString PadLeftB(const QString& text, int n);
// A right-aligned number column of n bytes: as PadLeftB, except that a figure wider than the
// column is written whole, without blanks, and never cut (a cut amount is a wrong amount).
QString PadLeftNum(const QString& text, int n);
// A left-aligned number column of n bytes: as PadRightB, with a wider figure written whole.
QString PadRightNum(const QString& text, int n);
// The repeating-key XOR scrambler (its own inverse). nullopt when it refuses: an empty key (an
// error, reported), or a text whose scrambled form would not descramble back to it (silently).
std::optional<QString> Encrypt(const QString& text, const QString& key);
// Encrypt with gsScrambleKey, then HexOut. nullopt while the key is not set or when Encrypt refuses.
std::optional<QString> EncryptHex(const QString& text);
QString HexOut(const QString& text);

// ---- form, input, process, file and port helpers
void CenterForm(QWidget* form);
void PlaceBottomRight(QWidget* form);
void SetEditMode(QWidget* form);
void SetViewMode(QWidget* form);
void ClearInputs(QWidget* form);
void SelAllText(QLineEdit* box);
void KeyToTab(int keyCode);
void Wait(float seconds);
// Runs program with args (never a command line) and waits for its end while events run.
// Returns its exit code; a program that cannot be started or watched returns a negative error.
int ShellWait(const QString& program, const QStringList& args, int windowStyle = 6);
constexpr int kShellStartErrorBase = -2147221504;
bool IsDirectory(const QString& path);
bool IsFile(const QString& path);
QString AddTrailingSep(const QString& text, const QString& sep);
bool IsPortReady(const QString& portName);

// ---- dates
// The general date reader and the one reader of date columns: a value as a driver gives it (a
// date, a date and time), or a text that reads as a valid day: "YYYY/MM/DD" or "YYYY-MM-DD",
// optionally followed by a blank or "T" and hh:mm[:ss[.fraction]] (the ISO form included).
std::optional<QDateTime> ReadDate(const QVariant& value);
// The same reading as the day and the time of day it names, as they stand: no clock's zone is
// asked (a QDateTime of local time asks it each time it is made).
struct DayAndTime {
    QDate day;
    QTime time;
};
std::optional<DayAndTime> ReadDayAndTime(const QVariant& value);
// The general date formatter: YYYY, YY, MM, DD (either case), HH, NN, SS; other characters kept.
QString FormatDate(const QDateTime& when, const QString& pattern);
QString FormatDate(QDate d, QTime t, const QString& pattern);
QString DBDateDisp(const QVariant& value, const QString& format = QString());
QString DBDateSave(const QString& text);
// The day a query date box names: its text in the display format of dates (DBDateSave), otherwise
// as a date literal reads it ("2024/2/10"); nothing when it is no date at all.
std::optional<QDate> QueryDate(const QString& text);
QString dateAddSep(const QString& text);
QString ROCDate8(const QVariant& value = QVariant());

}  // namespace basBase
