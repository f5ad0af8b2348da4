// STAND-IN until module basHXKW lands (see basHXKW.h).
#include <QFile>

#include "base/basBase.h"
#include "base/basHXKW.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"

namespace basHXKW {

void DispElaMsg(platform::StatusPanel* panel, const QString& text, int beeps) {
    try {
        panel->setCaption(text);
        panel->setFloodPercent(100);
        platform::ui().doEvents();
        for (int i = 0; i < beeps; ++i) platform::ui().beep();
        platform::ui().sleepMs(200);
        panel->setFloodPercent(0);
    } catch (...) {
        basBase::LogErr("DispElaMsg");
    }
}

bool LoadCSV2FG(const QString& fileName, platform::Grid* grid, int fixedRows) {
    if (!basBase::IsFile(fileName)) {
        basBase::gvMsg = "File Not Found:" + fileName;
        platform::ui().msgBox(basBase::gvMsg, platform::vbOKOnly, basBase::gsAppTitle);
        return false;
    }
    try {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly)) throw RunError(53, "File not found");
        grid->setRows(0);
        const QByteArray all = f.readAll();
        QList<QByteArray> lines = all.split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        for (QByteArray line : lines) {
            if (line.endsWith('\r')) line.chop(1);
            grid->AddItem(platform::AnsiCodec::decode(line).replace(',', '\t'));
        }
        grid->setFixedRows(fixedRows);
        return true;
    } catch (...) {
        basBase::LogErr("basHXKW_LoadCSV2FG");
        return false;
    }
}

bool SaveFG2CSV(platform::Grid*, const QString&) {
    return false;
}

}  // namespace basHXKW
