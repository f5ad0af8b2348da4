#include "base/basHXKW.h"

#include <QFile>

#include "base/Guard.h"
#include "base/basBase.h"
#include "platform/AnsiCodec.h"
#include "platform/CommaText.h"
#include "platform/Grid.h"
#include "platform/Ui.h"

namespace basHXKW {

bool LoadCSV2FG(const QString& fileName, platform::Grid& fg, int fixedRows) {
    return basBase::GuardValue("basHXKW_LoadCSV2FG", false, [&] {
        if (!basBase::IsFile(fileName)) {
            basBase::gvMsg = QStringLiteral("File Not Found:") + fileName;
            platform::ui().msgBox(basBase::gvMsg, platform::vbOKOnly, basBase::gsAppTitle);
            return false;
        }
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly)) throw RunError(75, QStringLiteral("Path/File access error"));
        const QString text = platform::AnsiCodec::decode(f.readAll());
        f.close();
        fg.setRows(0);
        // A field in double quotes is read whole: it may hold commas or line ends.
        for (QStringList& cells : platform::CommaText::parse(text, ',')) fg.AddItemCells(std::move(cells));
        fg.setFixedRows(fixedRows);
        return true;
    });
}

}  // namespace basHXKW
