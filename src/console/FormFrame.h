#pragma once
// The frame that the console's forms share: the heading panel elaHead with its three labels
// lblHead(0) to lblHead(2), the status bar elaSBar with lblMode, the status panel elaMsg, lblStatus
// and the exit button cmdExit, and the program facts their loads show.
#include <QString>
#include <array>

class QLabel;
class QPushButton;
class QWidget;
namespace platform {
class StatusPanel;
}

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

// The exit question of a form: empties its status panel and asks "確定要離開嗎?" (Yes and No, the
// information icon, the program's title); true for Yes.
bool ConfirmExit(platform::StatusPanel* elaMsg);

// "檔案日期:" and the date and time of the running program's file; "" when it has no file.
QString ProgramFileDateTip();
// "V" and the program's version as major.minor.revision.
QString VersionTip();
// "V", the major and the minor version, "版" (no point between the numbers).
QString VersionCaption();

}  // namespace console
