#pragma once
// The frame that the console's forms share: the heading panel elaHead with its three labels
// lblHead(0) to lblHead(2), the status bar elaSBar with lblMode, the status panel elaMsg, lblStatus
// and the exit button cmdExit, and the program facts their loads show.
#include <QPushButton>
#include <QString>
#include <array>
#include <functional>

#include "platform/StatusPanel.h"

class QLabel;
class QWidget;

namespace console {

struct HeadPanel {
    QWidget* elaHead = nullptr;
    std::array<QLabel*, 3> lblHead{};  // the program code, the title (centred), the date (right)
};
HeadPanel BuildHeadPanel(QWidget* parent, const QString& code, const QString& title, const QString& date);

struct StatusBar {
    QWidget* elaSBar = nullptr;
    QLabel* lblMode = nullptr;  // "作業模式"
    platform::StatusPanel* elaMsg = nullptr;
    QLabel* lblStatus = nullptr;  // "連線狀態"
    QPushButton* cmdExit = nullptr;
};
StatusBar BuildStatusBar(QWidget* parent, const QString& exitCaption);
// Puts the bar into the form's members elaSBar, lblMode, elaMsg, lblStatus and cmdExit, and
// connects a click on the status panel to the form's elaMsg_Click and the exit button to its
// cmdExit_Click.
template <class Form>
void TakeStatusBar(Form& form, const StatusBar& bar) {
    form.elaSBar = bar.elaSBar;
    form.lblMode = bar.lblMode;
    form.elaMsg = bar.elaMsg;
    form.lblStatus = bar.lblStatus;
    form.cmdExit = bar.cmdExit;
    QObject::connect(bar.elaMsg, &platform::StatusPanel::Click, &form, [&form] { form.elaMsg_Click(); });
    QObject::connect(bar.cmdExit, &QPushButton::clicked, &form, [&form] { form.cmdExit_Click(); });
}

// The exit question of a form: empties its status panel and asks "確定要離開嗎?" (Yes and No, the
// information icon, the program's title); true for Yes.
bool ConfirmExit(platform::StatusPanel* elaMsg);

// The close box of a form with the status bar: empties the status panel; while the exit button is
// enabled, the close goes through exit (its question, and the quit on Yes) and is refused here
// (true); with the button disabled the form closes (false).
bool CloseThroughExit(platform::StatusPanel* elaMsg, const QPushButton* cmdExit,
                      const std::function<void()>& exit);

// The program's folder: the folder of its settings file.
QString ProgramFolder();
// "檔案日期:" and the date and time of the running program's file; "" when it has no file.
QString ProgramFileDateTip();
// "V" and the program's version as major.minor.revision.
QString VersionTip();
// "V", the major and the minor version, "版" (no point between the numbers).
QString VersionCaption();

}  // namespace console
