// screens: shows every dialog once with sample captions and saves a picture of each, then the
// receipt-printer form's documents as PDF files and its preview window, for a look at their
// layout by eye (screens [FOLDER]; without a folder, a new temporary one). The settings go to a
// temporary folder and every message box is answered by the scripted Ui.
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>

#include "base/basBase.h"
#include "dialogs/DialogTest.h"
#include "dialogs/Form1.h"
#include "dialogs/fmMsgEdit.h"
#include "dialogs/fmUser.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmCode.h"
#include "dialogs/frmFgDate.h"
#include "dialogs/frmMsg.h"
#include "dialogs/frmNumKey.h"
#include "dialogs/frmPickF2.h"
#include "dialogs/frmSelect.h"
#include "dialogs/frmSure.h"
#include "platform/Grid.h"
#include "platform/SettingsStore.h"
#include "platform/doubles/ScriptedUi.h"
#include "screens/slips.h"

using namespace dialogs;

namespace {

// The folder every picture goes to; main sets it before any dialog is shown, and grab writes into
// it.
QDir out;
// Cleared by any picture that could not be made, here or in the slips, and turned into the exit
// code at the end of main.
bool allSaved = true;

// Pending events are handled first, so layout and painting are done before the widget is grabbed.
// A failed picture is reported on the error output and clears allSaved, and the run goes on with
// the next dialog.
void grab(QWidget* w, const QString& name) {
    QCoreApplication::processEvents();
    const QPixmap p = w->grab();
    if (p.isNull() || !p.save(out.filePath(name + ".png"))) {
        QTextStream(stderr) << "screens: no picture of " << name << "\n";
        allSaved = false;
    }
}

// Each modal dialog is a single instance whose show call blocks. The whenShown callback is
// registered before that call, so it runs once the dialog is on screen, takes the picture and
// closes the dialog, and the show call returns without waiting for a user.
void showDialogs() {
    frmFgDate& cal = frmFgDate::instance();
    dlgtest::whenShown(&cal, [&] {
        grab(&cal, "frmFgDate");
        cal.cmdExit->click();
    });
    cal.PickDate(QDate(2024, 3, 5));

    // Receives what each input dialog returns; the values are not used.
    QString s;
    frmANumKey& a = frmANumKey::instance();
    dlgtest::whenShown(&a, [&] {
        grab(&a, "frmANumKey");
        a.cmdExit->click();
    });
    a.ShowInput2(s, QStringLiteral("請輸入發票號碼"), "AB12345678");

    frmNumKey& n = frmNumKey::instance();
    dlgtest::whenShown(&n, [&] {
        grab(&n, "frmNumKey");
        n.cmdExit->click();
    });
    n.ShowInput(s, "100.5");

    frmMsg& m = frmMsg::instance();
    dlgtest::whenShown(&m, [&] {
        grab(&m, "frmMsg");
        // Here the callback ticks the message window's timer three times after the picture,
        // instead of clicking a button.
        m.Timer1_Timer(), m.Timer1_Timer(), m.Timer1_Timer();
    });
    m.SHOWMSG(QStringLiteral("作業完成, 程式將自動結束, 請重新進入."));

    fmMsgEdit& e = fmMsgEdit::instance();
    dlgtest::whenShown(&e, [&] {
        // The sample text goes in once the form is on screen, just before its picture.
        e.setText(QStringLiteral("各分店請注意:\r\n今晚十點起系統維護。"));
        grab(&e, "fmMsgEdit");
        e.cmdCancel->click();
    });
    e.ShowForm(s);

    fmUser& u = fmUser::instance();
    // The id and name are passed in so the form is shown filled in; the password stays empty.
    QString id = "S01", nm = QStringLiteral("王小明"), pw;
    dlgtest::whenShown(&u, [&] {
        grab(&u, "fmUser");
        u.cmdCancel->click();
    });
    u.ShowInput("U", id, nm, pw);

    frmSure& f = frmSure::instance();
    // The list is emptied first, so it holds just the three tab-separated lines added below.
    f.fgList->setRows(0);
    for (const char* l : {"分店\tIP\t結果", "台北店\t10.0.0.1\tOK", "台中店\t10.0.0.2\t連線失敗"})
        f.AddLine(QString::fromUtf8(l));
    f.SetList(0, 1, 12);
    dlgtest::whenShown(&f, [&] {
        grab(&f, "frmSure");
        f.cmdCancel->click();
    });
    f.SHOWMSG(QStringLiteral("是否確定變更各分店密碼?"), QStringLiteral("變更密碼"), "Y", nullptr,
              QStringLiteral("確定"), QStringLiteral("取消"));

    frmSelect& sel = frmSelect::instance();
    // One row is kept before the codes are added.
    sel.fgCode->setRows(1);
    for (const char* l : {"A1\t現金", "B2\t信用卡", "C3\t禮券"}) sel.AddLine(QString::fromUtf8(l));
    dlgtest::whenShown(&sel, [&] {
        grab(&sel, "frmSelect");
        sel.cmdCancel->click();
    });
    sel.PickList();

    frmPickF2& p = frmPickF2::instance();
    p.fgCode->setRows(1);
    p.fgCode->AddItem(QStringLiteral("0\t帳單印表機"));
    p.fgCode->AddItem(QStringLiteral("1\t廚房出單機"));
    dlgtest::whenShown(&p, [&] {
        grab(&p, "frmPickF2");
        p.cmdCancel->click();
    });
    p.PickList(QString(), QStringLiteral("印表機名稱"));

    // This window is not shown modally, so show returns at once and it is grabbed and hidden
    // directly, with no whenShown callback.
    frmCode& c = frmCode::instance();
    c.fgCode->setRows(1);
    c.fgCode->setTextMatrix(0, 0, QStringLiteral("代碼"));
    c.fgCode->setTextMatrix(0, 1, QStringLiteral("說明"));
    c.fgCode->AddItem(QStringLiteral("A1\t現金"));
    c.show();
    c.setWindowTitle(QStringLiteral("代碼輸入輔助視窗"));
    grab(&c, "frmCode");
    c.hide();

    Form1 f1;
    f1.show();
    // The picture is taken after Command2 has been clicked.
    f1.Command2->click();
    grab(&f1, "Form1");
    f1.close();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The scripted Ui is installed before any dialog or slip, so every message box gets an answer
    // without a user.
    platform::ScriptedUi ui;
    platform::setUi(&ui);
    // The settings folder lives until main returns, so nothing is written into the real settings.
    QTemporaryDir settings;
    platform::SettingsStore::setRoot(settings.filePath("settings"));
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (folder.isEmpty()) {
        QTemporaryDir temp;
        // An empty first argument is treated like a missing one.
        temp.setAutoRemove(false);  // the pictures stay for the look
        folder = temp.path();
    }
    out = QDir(folder);
    // Creates the folder when it does not exist yet.
    out.mkpath(".");
    // Set before the dialogs and slips, which show it.
    basBase::gsCustName = QStringLiteral("和風小館");
    showDialogs();
    if (!ShowSlips(out)) allSaved = false;
    platform::setUi(&ui);  // the slips' program folder had its own
    // The root is cleared while the temporary settings folder still exists; the folder is removed
    // when settings goes out of scope.
    platform::SettingsStore::setRoot(QString());
    QTextStream(stdout) << "screens: pictures in " << out.absolutePath() << "\n";
    // Exit code 0 only when every dialog picture and every slip was written.
    return allSaved ? 0 : 1;
}
