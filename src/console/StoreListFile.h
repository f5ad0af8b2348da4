#pragma once
// The store list file ip.txt in the program folder: line 1 the six column headings, then one
// store a line (name, address, password and three further fields) joined by ",", CP950 text with
// CR LF line ends; a file an editor saved as UTF-8 with the byte-order mark is read as such and
// saved in that form again. The password field is kept protected as "@PWD:" and the scrambled password in
// hex; a field without that mark is read as a plain password.
#include <QString>
#include <optional>

namespace platform {
class Grid;
}

namespace StoreListFile {

constexpr int kPwdCol = 2;
inline const QString kPwdMark = QStringLiteral("@PWD:");

// The file to read: ip.txt, or IP.TXT when only that exists.
QString ReadPath();
// The file a save writes: always ip.txt.
QString WritePath();

// Loads the store list into grid (one fixed row), leaves out lines of nothing but blanks, and
// turns each password field back into the plain password. A missing file, or one in a form that is
// not read (UTF-8 without the mark, UTF-16), is reported by the reader and leaves the grid as it
// was.
bool LoadStoreList(platform::Grid* grid);

// Saves grid as the store list, passwords protected, whole or not at all (WholeFile). The fields
// are written as they are, double quotes included, so the file reads back into the same cells. A
// cell that holds a comma or a control character (a NUL, a Tab, a line break: the next load would
// refuse the file or split the row), a cell with a character the file's form cannot hold (it
// would come back as "?"), a password the stores cannot take (basBase::TextUse::Password: a control
// character, a character CP950 lacks) or that cannot be protected, or a missing scrambler key,
// refuses the save with a message box naming the row and column; nothing is written then. So does a file that
// the last load could not read, or read with characters it lacks ("?"): the save would lose them. A file that
// cannot be replaced (a full disk, read-only) is reported as an error and keeps its old content.
bool SaveStoreList(platform::Grid* grid);

// The protected form of a password; nullopt without a valid scrambler key, or for a password the
// scrambler refuses.
std::optional<QString> ProtectPWD(const QString& plain);
// The plain password of a file field; nullopt when a protected field cannot be read back.
std::optional<QString> UnprotectPWD(const QString& field);

}  // namespace StoreListFile
