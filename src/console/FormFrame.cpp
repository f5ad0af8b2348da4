/*
 * Builds the head strip and status bar shared by the console forms out of widgets given fixed
 * object names, which other code looks up by name (start-up finds "elaMsg"). It also gives the
 * exit confirmation and close check, plus texts for the program folder, file date and version.
 * Sizes are given in twips and converted to pixels.
 */
#include "console/FormFrame.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "base/basBase.h"
#include "platform/StatusPanel.h"
#include "platform/Twips.h"
#include "platform/Ui.h"

using platform::twipsToPx;

namespace console {

namespace {
// Names the widget and returns the same pointer, so a widget can be made and named in one
// expression.
template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// The program's version as its three numbers.
std::array<int, 3> versionNumbers() {
    std::array<int, 3> v{0, 0, 0};
    const QStringList parts = QCoreApplication::applicationVersion().split('.');
    // Missing or non-numeric parts stay 0, and parts after the third are ignored: "2.5" gives {2,
    // 5, 0}.
    for (int i = 0; i < 3 && i < parts.size(); ++i) v[static_cast<size_t>(i)] = parts[i].toInt();
    return v;
}
}  // namespace

// The three labels are named lblHead(0) to lblHead(2): code, title and date.
HeadPanel BuildHeadPanel(QWidget* parent, const QString& code, const QString& title, const QString& date) {
    HeadPanel head;
    head.elaHead = named(new QWidget(parent), "elaHead");
    head.elaHead->setFixedHeight(twipsToPx(495));
    auto* h = new QHBoxLayout(head.elaHead);
    h->setContentsMargins(6, 0, 6, 0);
    const QString texts[] = {code, title, date};
    for (int i = 0; i < 3; ++i) {
        QLabel* l = named(new QLabel(texts[i], head.elaHead), QString("lblHead(%1)").arg(i));
        head.lblHead[static_cast<size_t>(i)] = l;
        // Only the title stretches, so the code and date keep their natural width and the title
        // takes the rest.
        h->addWidget(l, i == 1 ? 1 : 0);
    }
    head.lblHead[1]->setAlignment(Qt::AlignCenter);
    head.lblHead[2]->setMinimumWidth(twipsToPx(2400));
    head.lblHead[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return head;
}

StatusBar BuildStatusBar(QWidget* parent, const QString& exitCaption) {
    StatusBar bar;
    bar.elaSBar = named(new QWidget(parent), "elaSBar");
    bar.elaSBar->setFixedHeight(twipsToPx(555));
    auto* sb = new QHBoxLayout(bar.elaSBar);
    sb->setContentsMargins(2, 2, 2, 2);
    bar.lblMode = named(new QLabel(QStringLiteral("作業模式"), bar.elaSBar), "lblMode");
    bar.lblMode->setMinimumWidth(twipsToPx(1500));
    // The message panel is named "elaMsg" so start-up can find it for its notes.
    bar.elaMsg = named(new platform::StatusPanel(bar.elaSBar), "elaMsg");
    bar.lblStatus = named(new QLabel(QStringLiteral("連線狀態"), bar.elaSBar), "lblStatus");
    bar.lblStatus->setMinimumWidth(twipsToPx(1500));
    bar.cmdExit = named(new QPushButton(exitCaption, bar.elaSBar), "cmdExit");
    sb->addWidget(bar.lblMode);
    // The message panel alone stretches, between the two labels with minimum widths and the exit
    // button.
    sb->addWidget(bar.elaMsg, 1);
    sb->addWidget(bar.lblStatus);
    sb->addWidget(bar.cmdExit);
    return bar;
}

bool ConfirmExit(platform::StatusPanel* elaMsg) {
    // The status message is cleared before the question box opens.
    elaMsg->setCaption(QString());
    return platform::ui().msgBox(QStringLiteral("確定要離開嗎?"), platform::vbYesNo | platform::vbInformation,
                                 basBase::gsAppTitle) == platform::vbYes;
}

bool CloseThroughExit(platform::StatusPanel* elaMsg, const QPushButton* cmdExit,
                      const std::function<void()>& exit) {
    elaMsg->setCaption(QString());
    // Closing is refused, and exit is not called, while the exit button is disabled.
    if (!cmdExit->isEnabled()) return false;
    exit();
    return true;
}

QString ProgramFolder() {
    // This is the folder of the settings file, which InitGlobal places in the program folder.
    return QFileInfo(basBase::gsIniFile).absolutePath();
}

QString ProgramFileDateTip() {
    const QFileInfo self(QCoreApplication::applicationFilePath());
    // Empty when the program path is not a regular file.
    if (!self.isFile()) return QString();
    return QStringLiteral("檔案日期:") + self.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString VersionTip() {
    const auto v = versionNumbers();
    return QString("V%1.%2.%3").arg(v[0]).arg(v[1]).arg(v[2]);
}

QString VersionCaption() {
    const auto v = versionNumbers();
    // The major and minor numbers are run together with no dot: version 6.3.2 gives "V63版", while
    // VersionTip gives "V6.3.2".
    return QString("V%1%2版").arg(v[0]).arg(v[1]);
}

}  // namespace console
