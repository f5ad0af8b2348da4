#include "base/basHXKW.h"

#include <QDir>
#include <QFile>

#include "base/Guard.h"
#include "base/basBase.h"
#include "platform/CommaText.h"
#include "platform/Grid.h"
#include "platform/Ui.h"

namespace basHXKW {

QString UnreadFileText(const QString& fileName, const QString& likelyForm) {
    return QStringLiteral("%1 不是 Big5 文字檔(看來是 %2), 無法讀取; 請另存為 Big5 或含 BOM 的 UTF-8")
        .arg(QDir::toNativeSeparators(fileName), likelyForm);
}

bool LoadCSV2FG(const QString& fileName, platform::Grid& fg, int fixedRows, platform::TextFileText* form) {
    return basBase::GuardValue("basHXKW_LoadCSV2FG", false, [&] {
        if (!basBase::IsFile(fileName)) {
            basBase::gvMsg = QStringLiteral("File Not Found:") + fileName;
            platform::ui().msgBox(basBase::gvMsg, platform::vbOKOnly, basBase::gsAppTitle);
            return false;
        }
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly)) throw RunError(75, QStringLiteral("Path/File access error"));
        platform::TextFileText read = platform::TextFileForm::read(f.readAll());
        f.close();
        const QString text = std::move(read.text);
        read.text.clear();
        if (form) *form = read;
        if (!read.read()) {
            basBase::gvMsg = UnreadFileText(fileName, read.likelyForm);
            platform::ui().msgBox(basBase::gvMsg, platform::vbOKOnly | platform::vbExclamation,
                                  basBase::gsAppTitle);
            return false;
        }
        fg.setRows(0);
        // A field in double quotes is read whole: it may hold commas or line ends.
        for (QStringList& cells : platform::CommaText::parse(text, ',')) fg.AddItemCells(std::move(cells));
        fg.setFixedRows(fixedRows);
        return true;
    });
}

}  // namespace basHXKW
