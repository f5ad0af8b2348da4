#include "base/basBase.h"

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include "platform/AnsiCodec.h"
#include "platform/ProfileFile.h"
#include "platform/SettingsStore.h"
#include "platform/TextFileForm.h"
#include "platform/Ui.h"
#include "platform/WholeFile.h"

using platform::AnsiCodec;

namespace basBase {

QVariant gvTmp;
QString gvMsg;
QString gvSQL;
QVariant gvRecAffected;
QString gsIniFile, gsLogFile, gsErrFile;
QString gsCustName, gsCorpName, gsCalendar, gsDateSep, gsLogoFile, gsUserID, gsAmtFmt, gsCaptionFile;
QString gsWorkStation;
QString gsDateQuote;
QString gsNowFunc;
QWidget* gfrmMain = nullptr;
QString gsScrambleKey;
QString gsAppTitle = QStringLiteral("HX60KW");

namespace {
constexpr int kReadCapBytes = 127;  // a setting is read into a buffer of 128 bytes
const QByteArray kHexMark = "@HEX:";
QString g_keyMessage;

// A value a settings line cannot hold as it is: it would not read back the same.
bool needsHexForm(const QString& value, const QByteArray& bytes) {
    if (bytes.size() > kReadCapBytes) return true;
    if (bytes.startsWith(kHexMark)) return true;
    if (value.isEmpty()) return false;
    if (value.front() == ' ' || value.back() == ' ' || value.front() == '\t' || value.back() == '\t')
        return true;
    if (value.front() == '"' || value.front() == '\'') return true;
    for (QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}
}  // namespace

QString ReadINI(const QString& file, const QString& section, const QString& key) {
    std::optional<QByteArray> raw = platform::ProfileFile::readRaw(file, section, key);
    if (!raw) return QString();
    if (raw->startsWith(kHexMark)) {
        QByteArray hex = raw->mid(kHexMark.size());
        QByteArray bytes = QByteArray::fromHex(hex);
        if (bytes.toHex().toUpper() == hex.toUpper()) return AnsiCodec::decode(bytes);
    }
    QByteArray v = *raw;
    int nul = v.indexOf('\0');
    if (nul >= 0) v.truncate(nul);
    if (v.size() > kReadCapBytes) v.truncate(AnsiCodec::boundaryAtOrBefore(v, kReadCapBytes));
    return AnsiCodec::decode(v);
}

bool WriteINI(const QString& file, const QString& section, const QString& key, const QString& value,
              QString* why) {
    QByteArray bytes = AnsiCodec::encode(value);
    if (needsHexForm(value, bytes)) bytes = kHexMark + bytes.toHex().toUpper();
    // Stored only when the file was replaced and the key reads back as the value.
    const platform::FileWrite written = platform::ProfileFile::writeRaw(file, section, key, bytes);
    if (written && ReadINI(file, section, key) == value) return true;
    // Callers that go on regardless still leave a trace in the ERR file: the setting and why it
    // was not written; the value is never recorded, as it may be a password.
    const QString reason =
        written ? QStringLiteral("%1 讀回的值不同").arg(QDir::toNativeSeparators(file)) : written.error;
    LogErrSilent(QStringLiteral("WriteINI"),
                 ErrInfo{75, QStringLiteral("設定 [%1] %2 未寫入: ").arg(section, key) + reason});
    if (why) *why = reason;
    return false;
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    if (const platform::FileWrite saved = platform::SettingsStore::save(app, section, key, value); !saved)
        throw RunError(75, QStringLiteral("設定 %1\\%2\\%3 未寫入: %4").arg(app, section, key, saved.error));
}

QString GetLoginUser() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString GetPCName() {
    return QSysInfo::machineHostName();
}

bool IsValidScrambleKey(const QString& key) {
    if (key.size() != 6) return false;
    for (QChar c : key)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

bool ScrambleKeyReady() {
    return IsValidScrambleKey(gsScrambleKey);
}

QString ScrambleKeyMessage() {
    return g_keyMessage;
}

void InitGlobal(const QString& fileName, const QString& folder) {
    // The date quote first: whatever fails below, SQL date literals keep their quote.
    gsDateQuote = QStringLiteral("'");
    QDir::setCurrent(folder);  // a folder that cannot be entered leaves the working folder as it was
    gsIniFile = folder + "/" + fileName;
    const QString progName = QFileInfo(fileName).completeBaseName();
    gsLogFile = folder + "/" + progName + ".LOG";
    gsErrFile = folder + "/" + progName + ".ERR";
    TrimLogFile(100);
    TrimErrFile(100);
    // A change of the settings stopped between its temporary copy and the rename left the copy;
    // so may a change of the per-user settings.
    platform::WholeFile::removeLeftovers(gsIniFile);
    platform::SettingsStore::removeLeftovers();
    // A settings file in a form the reader does not read has no keys, and is never written: the
    // start says so, with the file and its form.
    const QString unreadForm = platform::ProfileFile::unreadForm(gsIniFile);
    const QString unread =
        unreadForm.isEmpty() ? QString() : platform::TextFileForm::unreadText(gsIniFile, unreadForm);
    if (!unread.isEmpty())
        platform::ui().msgBox(unread, platform::vbOKOnly | platform::vbExclamation, gsAppTitle);

    // A setting missing or empty takes its default.
    auto read = [](const char* key, const QString& def = QString()) {
        const QString v = ReadINI(gsIniFile, "PARAM", key);
        return v.isEmpty() ? def : v;
    };
    gsCustName = read("CustName");
    gsCorpName = read("CorpName");
    gsCalendar = read("Calendar", "YYYY/MM/DD");
    gsDateSep = read("DateSep", "/");
    gsLogoFile = read("LogoFile");
    gsUserID = read("DefUserID");
    if (gsUserID.isEmpty()) gsUserID = GetLoginUser().left(20);
    gsWorkStation = GetPCName();
    gsAmtFmt = read("AmtFmt", "#,##0");
    gsCaptionFile = read("CaptionFile");

    const QString key = read("ScrambleKey");
    if (IsValidScrambleKey(key)) {
        gsScrambleKey = key;
        g_keyMessage.clear();
    } else {
        gsScrambleKey.clear();
        // The message points to what to mend: a file that was not read (its key is not missing,
        // the file's form is wrong), a key not set, or the rule a key breaks; what matters first,
        // as the status line shows no more than its width.
        if (!unreadForm.isEmpty())
            g_keyMessage =
                QStringLiteral("密碼金鑰無法讀取: %1 看來是 %2, 未讀取; 請另存為 Big5 或含 BOM 的 UTF-8")
                    .arg(fileName, unreadForm);
        else if (key.isEmpty())
            g_keyMessage =
                QStringLiteral("密碼金鑰未設定: 請在 %1 的 [PARAM] 設定 ScrambleKey").arg(fileName);
        else
            g_keyMessage = QStringLiteral(
                               "ScrambleKey 格式錯誤: 須為 6 個可列印的 ASCII 字元(英數字或符號); "
                               "見 %1 的 [PARAM]")
                               .arg(fileName);
        WriteLog(g_keyMessage);
    }
}

}  // namespace basBase
