// STAND-IN until modules basHXKW and basADOFG land (see basHXKW.h and basADOFG.h). Delete at merge.
#include <QFile>
#include <QVariant>

#include "base/basADOFG.h"
#include "base/basBase.h"
#include "base/basHXKW.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/Ui.h"

namespace basADOFG {

// Shows msg on the panel at full flood and lets events run so it is painted. It then beeps beeps
// times (none when zero or negative), waits 0.2 s and resets the flood. An error is logged under
// "DispElaMsg" and not passed on.
void DispElaMsg(QObject* panel, const QString& msg, int beeps) {
    try {
        panel->setProperty("Caption", msg);
        panel->setProperty("FloodPercent", 100);
        platform::ui().doEvents();
        for (int i = 0; i < beeps; ++i) platform::ui().beep();
        basBase::Wait(0.2f);
        panel->setProperty("FloodPercent", 0);
    } catch (...) {
        basBase::LogErr("DispElaMsg");
    }
}

}  // namespace basADOFG

namespace basHXKW {

// Any error thrown inside is logged under "basHXKW_LoadCSV2FG" and returns false.
bool LoadCSV2FG(const QString& fileName, platform::Grid& fg, int fixedRows) {
    try {
        if (!basBase::IsFile(fileName)) {
            basBase::gvMsg = "File Not Found:" + fileName;
            platform::ui().msgBox(basBase::gvMsg, platform::vbOKOnly, basBase::gsAppTitle);
            return false;
        }
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly)) throw RunError(75, "Path/File access error");
        // The grid is emptied only after the file has opened.
        fg.setRows(0);
        QList<QByteArray> lines = f.readAll().split('\n');
        // A file ending in a newline would otherwise add one empty row at the end.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        for (QByteArray line : lines) {
            // CRLF lines lose their '\r', so the last cell carries no stray character.
            if (line.endsWith('\r')) line.chop(1);
            // Each line is decoded on its own, and its commas are turned into the Tabs that
            // AddItem splits cells at: "a,b\r\n" becomes "a\tb". Quotes stay as text.
            fg.AddItem(platform::AnsiCodec::decode(line).replace(',', '\t'));
        }
        fg.setFixedRows(fixedRows);
        return true;
    } catch (...) {
        basBase::LogErr("basHXKW_LoadCSV2FG");
        return false;
    }
}

}  // namespace basHXKW
