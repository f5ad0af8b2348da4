#include "console/StoreListFile.h"

#include <QFileInfo>

#include "base/Guard.h"
#include "base/UserText.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "base/basHXKW.h"
#include "console/fmKWEN.h"
#include "platform/Grid.h"
#include "platform/TextFileForm.h"
#include "platform/Ui.h"
#include "platform/WholeFile.h"

namespace StoreListFile {

QString WritePath() {
    return fmKWEN::ProgramFolder() + QStringLiteral("/ip.txt");
}

QString ReadPath() {
    const QString lower = WritePath();
    if (QFileInfo(lower).isFile()) return lower;
    const QString upper = fmKWEN::ProgramFolder() + QStringLiteral("/IP.TXT");
    if (QFileInfo(upper).isFile()) return upper;
    return lower;
}

std::optional<QString> ProtectPWD(const QString& plain) {
    std::optional<QString> hex = basBase::EncryptHex(plain);
    if (!hex) return std::nullopt;
    return kPwdMark + *hex;
}

std::optional<QString> UnprotectPWD(const QString& field) {
    if (!field.startsWith(kPwdMark)) return field;
    if (!basBase::ScrambleKeyReady()) return std::nullopt;
    const QString hex = field.mid(kPwdMark.size());
    if (hex.size() % 4 != 0) return std::nullopt;
    // Four hex digits a character: its low byte, then its high byte.
    QString scrambled;
    scrambled.reserve(hex.size() / 4);
    for (qsizetype i = 0; i < hex.size(); i += 4) {
        bool okLo = false, okHi = false;
        const uint lo = hex.mid(i, 2).toUInt(&okLo, 16);
        const uint hi = hex.mid(i + 2, 2).toUInt(&okHi, 16);
        if (!okLo || !okHi) return std::nullopt;
        scrambled += QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    return basBase::Encrypt(scrambled, basBase::gsScrambleKey);
}

namespace {
bool blankRow(const QStringList& cells) {
    for (const QString& c : cells)
        if (!c.trimmed().isEmpty()) return false;
    return true;
}
}  // namespace

namespace {
// How the store list file was last read: the form a save keeps, or why a save must not replace
// it (text that could not be read would be lost).
struct ListFile {
    QString path;  // the file read; the state holds for it alone
    platform::TextForm form = platform::TextForm::Ansi;
    QString unsaveable;
};
ListFile g_listFile;

// The state of the list file a save would replace: a file not read yet is saved as CP950.
ListFile listFileRead() {
    return g_listFile.path == ReadPath() ? g_listFile : ListFile{};
}
}  // namespace

bool LoadStoreList(platform::Grid* grid) {
    const QString path = ReadPath();
    platform::TextFileText how;
    const bool loaded = basHXKW::LoadCSV2FG(path, *grid, 1, &how);
    g_listFile = {path, how.form, platform::TextFileForm::unsaveableText(path, how)};
    if (!loaded) return false;
    return basBase::GuardValue("LoadStoreList", false, [&] {
        // A line of nothing but blanks is no store: it would take a place among the stores.
        for (int r = grid->Rows() - 1; r >= grid->FixedRows(); --r)
            if (blankRow(grid->rowCells(r))) grid->RemoveItem(r);
        if (grid->Cols() <= kPwdCol) return true;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r) {
            const QString field = grid->TextMatrix(r, kPwdCol);
            std::optional<QString> plain = UnprotectPWD(field);
            if (!plain) {
                // Never put the protected text where a login would send it as a password.
                basBase::WriteLog(QStringLiteral("ip.txt: 第 %1 列的密碼無法讀取").arg(r));
                plain = QString();
            }
            grid->setTextMatrix(r, kPwdCol, *plain);
        }
        return true;
    });
}

namespace {
// Why the cell cannot be saved as typed, or empty. The password is a typed password
// (basBase::TextUse::Password) and the file keeps it in its protected form, which holds any such
// password; every other cell is a cell of the comma file as it is.
QString cellRefusal(const platform::Grid& grid, int r, int c, platform::TextForm form) {
    const QString cell = grid.TextMatrix(r, c);
    if (r > 0 && c == kPwdCol) {
        if (basBase::TextUsable(cell, basBase::TextUse::Password)) return QString();
        return basBase::TextRefusal(basADOFG::CellName(grid, r, c), cell, basBase::TextUse::Password);
    }
    return basADOFG::CommaCellRefusal(grid, r, c, cell, form);
}

// Shows a refusal of the save; nothing is written.
bool refuse(const QString& text) {
    basBase::gvMsg = text;
    platform::ui().msgBox(basBase::gvMsg, platform::vbOKOnly | platform::vbExclamation, basBase::gsAppTitle);
    return false;
}
}  // namespace

bool SaveStoreList(platform::Grid* grid) {
    return basBase::GuardValue("SaveStoreList", false, [&] {
        if (!basBase::ScrambleKeyReady()) return refuse(basBase::ScrambleKeyMessage());
        const ListFile read = listFileRead();
        if (!read.unsaveable.isEmpty()) return refuse(read.unsaveable);
        if (grid->Rows() < 1) return false;
        const platform::TextForm form = read.form;
        for (int r = 0; r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c)
                if (const QString why = cellRefusal(*grid, r, c, form); !why.isEmpty())
                    return refuse(why + QStringLiteral(", 無法存檔"));
        QString text;
        for (int r = 0; r < grid->Rows(); ++r) {
            QStringList fields = grid->rowCells(r);
            while (fields.size() < grid->Cols()) fields.append(QString());
            if (r > 0 && fields.size() > kPwdCol) {
                std::optional<QString> prot = ProtectPWD(fields[kPwdCol]);
                if (!prot)  // the key is there (checked above): the scrambled form would not read back
                    return refuse(basADOFG::CellName(*grid, r, kPwdCol) +
                                  QStringLiteral("含有無法加密的字元, 無法存檔"));
                fields[kPwdCol] = *prot;
            }
            text += fields.mid(0, grid->Cols()).join(',') + QStringLiteral("\r\n");
        }
        // The file keeps the form it was read in.
        const platform::FileWrite written =
            platform::WholeFile::write(WritePath(), platform::TextFileForm::bytes(text, form));
        if (!written) throw RunError(75, written.error);
        return true;
    });
}

}  // namespace StoreListFile
