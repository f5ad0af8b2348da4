// The main form: set-up from a program folder, the store list file, the management lock, the page
// switch's refusals, the link lamps and the exit question.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <map>
#include <memory>

#include "base/basBase.h"
#include "base/bmKWEN.h"
#include "console/StoreListFile.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "console/fmKWEN_services.h"
#include "dialogs/ModalForm.h"
#include "platform/AnsiCodec.h"
#include "platform/FontMap.h"
#include "platform/Grid.h"
#include "platform/SettingsStore.h"
#include "platform/StatusPanel.h"
#include "platform/TabStrip.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/BaseFixture.h"
#include "support/DiskFaults.h"
#include "support/Shots.h"

using platform::ScriptedUi;

namespace {

// The scrambler key every program folder gets unless a test gives its own; initCommonPassword
// encrypts a password with it, so the form can only read that password back when it holds the same
// key.
const char* const kKey = "k3Y#9z";

// Records the page loads the switch runs.
struct RecordingLoads : console::StorePageLoads {
    // Each load as (page, query date), in call order; an empty list after a switch means it was
    // refused before any page load ran.
    std::vector<std::pair<int, QString>> calls;
    // Always reports success, so a switch that reaches the load goes on as if the page had loaded,
    // with no page work done.
    bool LoadPage(fmKWEN&, int newTab, const QString& opDate) override {
        calls.emplace_back(newTab, opDate);
        return true;
    }
};

// Counts calls to Load; startUpState expects exactly one after the form is shown.
struct CountingOrderWindow : console::OrderWindow {
    int loads = 0;
    void Load() override { ++loads; }
};

// Encodes through AnsiCodec, so the expected bytes are the same ones the store list saver writes
// and the loader reads; storeListRoundTrip compares a saved heading line against it.
QByteArray cp950(const QString& s) {
    return platform::AnsiCodec::encode(s);
}

}  // namespace

// Each slot builds its own program folder through program(), and cleanup() drops it, so no INI,
// store list or per-user setting carries over from one test to the next.
class tst_fmKWEN : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_pf;
    // Points into m_pf's scripted UI; it is cleared together with m_pf in cleanup() so it never
    // outlives the folder it belongs to.
    ScriptedUi* m_ui = nullptr;

    // Dereferences m_pf, so it is only valid after program() or the hand-built folder in
    // missingKeyShown.
    QString folder() const { return m_pf->dir.path(); }

    // A fresh program folder with its INI settings (the scrambler key unless given) and, when
    // ipText is not null, its store list file.
    void program(std::map<QString, QString> ini = {}, const QByteArray& ipText = QByteArray(),
                 const QString& ipName = "ip.txt") {
        // Each call makes a new folder, and any earlier one in m_pf goes away.
        m_pf = std::make_unique<testsupport::ProgramFolder>();
        m_ui = &m_pf->ui;
        // count() tests presence, not emptiness: a caller that passes ScrambleKey keeps its own
        // value even when it is empty, as the "not set" row of missingKeyShown does. The map is a
        // copy, so the caller's map is untouched.
        if (!ini.count("ScrambleKey")) ini["ScrambleKey"] = kKey;
        // The INI pairs are written under PARAM before init(), so the program reads them during
        // its set-up.
        for (const auto& [k, v] : ini) basBase::WriteINI(m_pf->path("HX60KW.INI"), "PARAM", k, v);
        m_pf->init();
        // A null array means no store list file at all; QByteArray() is null, so the "no store
        // list" and "no file" rows get none and start with two boxes, while a non-null empty array
        // would write an empty file.
        if (!ipText.isNull()) m_pf->writeFile(ipName, ipText);
    }

    static QByteArray threeStores() {
        return cp950(
            "店名,IP,密碼,a,b,c\r\n台北店,127.0.0.2,pw1,,,\r\n台中店,127.0.0.3,pw2,,,\r\n高雄店,127.0.0.4,"
            "pw3,,,\r\n");
    }

    // The order window is attached before show(), so a load that runs on showing reaches the
    // counter; startUpState's count of one depends on this order.
    std::unique_ptr<fmKWEN> started(CountingOrderWindow* order = nullptr) {
        auto f = std::make_unique<fmKWEN>();
        if (order) f->setOrderWindow(order);
        f->show();
        return f;
    }

    // The texts of every box the scripted UI recorded, oldest first; comparing whole lists also
    // catches an extra or a missing box.
    QStringList boxTexts() const {
        QStringList t;
        for (const auto& b : m_ui->boxes) t << b.text;
        return t;
    }

  private slots:
    // The reply globals live in basSOCKET and outlive a form; closeKeepsReplyGlobals fills them,
    // so they are cleared here. m_ui is nulled before m_pf is reset because it points into m_pf.
    void cleanup() {
        basSOCKET::gsReplyStatus.clear();
        basSOCKET::gsReplyBody.clear();
        m_ui = nullptr;
        m_pf.reset();
    }

    // ---- set-up

    void initSettings_data() {
        // Columns: the INI key, the value written for it, and the value the form is expected to
        // end up with.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // FontSize: values below 8 (7.9), empty or not a number all fall back to 14, while 8 and
        // 16 are kept as given.
        QTest::newRow("FontSize 7.9") << "FontSize"
                                      << "7.9"
                                      << "14";
        QTest::newRow("FontSize empty") << "FontSize"
                                        << ""
                                        << "14";
        QTest::newRow("FontSize abc") << "FontSize"
                                      << "abc"
                                      << "14";
        QTest::newRow("FontSize 8") << "FontSize"
                                    << "8"
                                    << "8";
        QTest::newRow("FontSize 16") << "FontSize"
                                     << "16"
                                     << "16";
        // ConnectTimeOut: 0, empty, text, -5 and 3277 fall back to 60; 2.6 rounds to 3; 3276 is
        // the largest value kept.
        QTest::newRow("ConnectTimeOut 0") << "ConnectTimeOut"
                                          << "0"
                                          << "60";
        QTest::newRow("ConnectTimeOut empty") << "ConnectTimeOut"
                                              << ""
                                              << "60";
        QTest::newRow("ConnectTimeOut abc") << "ConnectTimeOut"
                                            << "abc"
                                            << "60";
        QTest::newRow("ConnectTimeOut 30") << "ConnectTimeOut"
                                           << "30"
                                           << "30";
        QTest::newRow("ConnectTimeOut 2.6") << "ConnectTimeOut"
                                            << "2.6"
                                            << "3";
        QTest::newRow("ConnectTimeOut -5") << "ConnectTimeOut"
                                           << "-5"
                                           << "60";
        QTest::newRow("ConnectTimeOut 3277") << "ConnectTimeOut"
                                             << "3277"
                                             << "60";
        QTest::newRow("ConnectTimeOut 3276") << "ConnectTimeOut"
                                             << "3276"
                                             << "3276";
        // An empty APID becomes HX60 and an empty PORTNO becomes 3501; set values are kept as
        // written.
        QTest::newRow("APID empty") << "APID"
                                    << ""
                                    << "HX60";
        QTest::newRow("APID set") << "APID"
                                  << "AB12"
                                  << "AB12";
        QTest::newRow("PORTNO empty") << "PORTNO"
                                      << ""
                                      << "3501";
        QTest::newRow("PORTNO set") << "PORTNO"
                                    << "4000"
                                    << "4000";
        // A lower-case "y" is read as "Y", unlike the per-user chkInputVNCPwd, where only "Y"
        // checks the box.
        QTest::newRow("AutoQuery y") << "AutoQuery"
                                     << "y"
                                     << "Y";
        QTest::newRow("TCP_VNC_PWD empty") << "TCP_VNC_PWD"
                                           << ""
                                           << "";
    }
    void initSettings() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // One INI pair plus the key, and a valid store list, so no File Not Found box changes the
        // start.
        program({{key, value}}, threeStores());
        auto f = started();
        QString got;
        // Each setting ends up in a different place; the font size is also checked on the store
        // grid and the message box, so it must reach the controls and not only the field.
        if (key == "FontSize") {
            got = QString::number(f->fvFontSize);
            QCOMPARE(f->fgIP->FontSize(), f->fvFontSize);
            QCOMPARE(f->txtMsg->font().pointSizeF(), f->fvFontSize);
        } else if (key == "ConnectTimeOut") {
            // The timeout is kept in basSOCKET's global, not on the form.
            got = QString::number(basSOCKET::giTimeout);
        } else if (key == "APID") {
            got = f->fvAPID.toString();
        } else if (key == "PORTNO") {
            got = f->fvPortNo.toString();
        } else if (key == "AutoQuery") {
            got = f->fvAutoQuery;
        } else if (key == "TCP_VNC_PWD") {
            got = f->fvLinkPWD.toString();
        }
        // A key with no branch leaves got empty, so such a row passes only when its expected value
        // is empty.
        QCOMPARE(got, expected);
    }

    void initCommonPassword() {
        // The password is stored encrypted with kKey; Encrypt's result is dereferenced, so this
        // row assumes the encryption succeeds.
        program({{"TCP_VNC_PWD", *basBase::Encrypt("secret", kKey)}}, threeStores());
        auto f = started();
        QCOMPARE(f->fvLinkPWD.toString(), QString("secret"));
    }

    void startUpState() {
        program({}, threeStores());
        CountingOrderWindow order;
        auto f = started(&order);
        // A complete program folder starts without any box.
        QVERIFY(m_ui->boxes.empty());
        // the store list, row 1 current, locked columns
        QCOMPARE(f->fgIP->Rows(), 4);
        QCOMPARE(f->fgIP->TextMatrix(1, 0), QString("台北店"));
        QCOMPARE(f->fgIP->TextMatrix(3, 2), QString("pw3"));
        QCOMPARE(f->fgIP->Row(), 1);
        // The address and password columns stay hidden, and the password button too, until
        // MgtSet("OPEN") unlocks them (see mgtSet).
        QVERIFY(f->fgIP->ColHidden(1) && f->fgIP->ColHidden(2) && !f->fgIP->ColHidden(0));
        QVERIFY(f->cmdSetPWD->isHidden());
        // The store picker has the same four rows, but only its name column is shown.
        QCOMPARE(f->fgStore->Rows(), 4);
        for (int c = 1; c < 6; ++c) QVERIFY(f->fgStore->ColHidden(c));
        // the closed lamp, the live page current, the other pages unavailable
        QVERIFY(!f->shpError->isHidden() && f->shpGo->isHidden() && f->shpWait->isHidden());
        QCOMPARE(f->lblMode->text(), QString());
        QCOMPARE(f->tabPage->CurrTab(), int(fmKWEN::kLiveMonitorPage));
        // Only tabs 0 and 10 may be chosen at start; the others need a store and a login (see
        // switchRefusals).
        for (int i = 0; i < fmKWEN::kPageCount; ++i) QCOMPARE(f->tabPage->TabEnabled(i), i == 0 || i == 10);
        // The start delay and the clock run; Timer2, the pass that startDelayReachesPass shows
        // following the tenth delay tick, has not started yet.
        QVERIFY(f->TimerStart->isActive() && f->Timer3->isActive() && !f->Timer2->isActive());
        QCOMPARE(f->elaMsg->Caption(), QString("10秒後開始連線"));
        // dates, headings, the watched stores
        QCOMPARE(f->txtOPDate->text(), QString("2026/12/13"));
        QCOMPARE(f->lblHead[2]->text(), QString("日期:2026/12/13"));
        QVERIFY(f->fgList->ColHidden(1) && f->fgList->ColHidden(2));  // addresses and passwords
        // The watched-store slots are filled from grid rows 1 to 3 in order: slot 2's Tag holds
        // the third store's address, and its password box holds that store's password; slots 3 and
        // 4 stay empty because there are only three stores.
        QCOMPARE(f->elaStoreName[0]->Caption(), QString("台北店"));
        QCOMPARE(f->elaStoreName[2]->property("Tag").toString(), QString("127.0.0.4"));
        QCOMPARE(f->txtPWD[1]->text(), QString("pw2"));
        QCOMPARE(f->elaStoreName[3]->Caption(), QString());
        QCOMPARE(f->elaStoreName[4]->property("Tag").toString(), QString());
        // All five slots start at a sales total of 0 with their message hidden, including the
        // unused ones.
        for (int k = 0; k < 5; ++k) {
            QCOMPARE(f->txtSalesAmt[static_cast<size_t>(k)]->text(), QString("0"));
            QVERIFY(f->txtMessage[static_cast<size_t>(k)]->isHidden());
        }
        QCOMPARE(order.loads, 1);

        // The pictures of the start, for a look by eye.
        testsupport::SaveShot(f.get(), "fmKWEN_startup");
        QVERIFY(f->tabPage->setCurrTab(fmKWEN::kSettingsPage));
        QCoreApplication::processEvents();
        testsupport::SaveShot(f.get(), "fmKWEN_settings");
    }

    // The window and the forms draw the faces they name in the installed faces the documents
    // draw them in: 新細明體 in the Traditional Ming face (never a Simplified or brush face), the
    // Latin faces in their metric twins.
    void formsDrawTheDocumentsFaces() {
        program({}, threeStores());
        fmKWEN f;
        // QFontInfo reports the face actually matched, not the one asked for, so these checks fail
        // when the mapped face is not installed.
        const QString ming = platform::FontMap::family("新細明體");
        QCOMPARE(ming, QString("AR PL UMing TW"));
        QCOMPARE(QFontInfo(f.font()).family(), ming);
        // formFont takes a family, a point size and, in the second call, a third argument; both
        // calls must resolve to the mapped faces as the window does.
        QCOMPARE(QFontInfo(dialogs::formFont("新細明體", 12)).family(), ming);
        QCOMPARE(QFontInfo(dialogs::formFont("Times New Roman", 15.75, true)).family(),
                 platform::FontMap::family("Times New Roman"));
    }

    // At the program's start the window's first picture is the loaded form (the live page current,
    // the watched stores named): nothing is drawn of a form still being built or set up.
    void firstPictureIsTheLoadedForm() {
        program({}, threeStores());
        // Records the current tab, the first store's name and the status text at the first Paint
        // event of any widget in the form's window; the seen.isEmpty() guard keeps later paints
        // from overwriting it.
        struct FirstPaint : QObject {
            fmKWEN* form = nullptr;
            QStringList seen;  // at the first paint of a widget of the form
            bool eventFilter(QObject* o, QEvent* e) override {
                if (seen.isEmpty() && form && e->type() == QEvent::Paint && o->isWidgetType() &&
                    static_cast<QWidget*>(o)->window() == form)
                    seen = {QString::number(form->tabPage->CurrTab()), form->elaStoreName[0]->Caption(),
                            form->elaMsg->Caption()};
                // Returning false lets every event, the paints included, go on as normal.
                return false;
            }
        } first;
        // Filtering at the application sees the events of every object, so the first paint is
        // caught whichever child draws first.
        qApp->installEventFilter(&first);
        // The working folder is saved and put back at the end, so later tests resolve relative
        // paths as before.
        const QString cwd = QDir::currentPath();
        bool afterRan = false;
        // StartUp gets the program path, a factory and a callback run after the window is shown;
        // the factory builds the form with PageBuild::SeenFirst, so the later pages wait for
        // BuildLaterPages in that callback.
        QVERIFY(bmKWEN::StartUp(
            m_pf->path("HX60KW"),
            [&] { return first.form = new fmKWEN(nullptr, fmKWEN::PageBuild::SeenFirst); },
            [&](QWidget* shown) {
                // The later pages are built only once the window has been shown, as the test's
                // comment requires.
                static_cast<fmKWEN*>(shown)->BuildLaterPages();
                afterRan = true;
            }));
        // QTRY_VERIFY runs the event loop until the callback has run, so the window has been shown
        // by the time the recorded first paint is checked.
        QTRY_VERIFY(afterRan);
        qApp->removeEventFilter(&first);
        // The first picture already shows the live page, the first store's name and the start
        // countdown.
        QCOMPARE(first.seen,
                 (QStringList{QString::number(fmKWEN::kLiveMonitorPage), "台北店", "10秒後開始連線"}));
        // The main form that StartUp leaves in gfrmMain is deleted here and the global cleared, so
        // no later test finds it.
        delete basBase::gfrmMain;
        basBase::gfrmMain = nullptr;
        QDir::setCurrent(cwd);
        QVERIFY(m_ui->boxes.empty());
    }

    // The console's window builds the ten pages that cannot be chosen before a login after its
    // first picture. Loaded and then given those pages, the form is the form built whole and
    // loaded: every control in the same place of the focus order, with the same state, text,
    // font and size, every grid with the same cells and columns, the strip's pages alike, the
    // same messages. Also where the load stops at a setting it cannot take.
    void laterPagesEndAsAWholeForm_data() {
        // Rows: the store list text, the stored chkSelectStore and the number of start-up boxes
        // both forms must show. No list gives the two boxes of startUpWithoutStores; "abc" gives
        // the single InitForm box of setUpStoppedStaysLocked.
        QTest::addColumn<QByteArray>("ipText");
        QTest::addColumn<QString>("selectStore");
        QTest::addColumn<int>("boxes");
        QTest::newRow("three stores") << threeStores() << "1" << 0;
        QTest::newRow("no store list") << QByteArray() << "0" << 2;
        QTest::newRow("a setting the load cannot take") << threeStores() << "abc" << 1;
    }
    void laterPagesEndAsAWholeForm() {
        QFETCH(QByteArray, ipText);
        QFETCH(QString, selectStore);
        QFETCH(int, boxes);
        // A non-default font size, and TrySec 9 below, must reach the later pages just as they
        // reach the whole form.
        program({{"FontSize", "16"}}, ipText);
        platform::SettingsStore::save("HX60", "HX60KW", "chkSelectStore", selectStore);
        platform::SettingsStore::save("HX60", "HX60KW", "TrySec", "9");
        // Each page's controls in their focus order (the order Tab takes on the page), then the
        // frame's.
        auto state = [](fmKWEN& f) {
            // One list per page plus a last one, at index pages.size(), for controls under no
            // page.
            std::vector<QStringList> byPage(f.pages.size() + 1);
            QWidget* w = &f;
            // Walks the focus chain from the form all the way round back to it; do-while records
            // the form itself first.
            do {
                // Any ancestor that is a page sets the slot; a widget under no page keeps the
                // frame's slot.
                size_t page = f.pages.size();
                for (QWidget* a = w; a; a = a->parentWidget())
                    for (size_t i = 0; i < f.pages.size(); ++i)
                        if (a == f.pages[i]) page = i;
                QStringList& s = byPage[page];
                QString line = QString("%1 %2 hidden=%3 enabled=%4 %5pt")
                                   .arg(QLatin1String(w->metaObject()->className()), w->objectName())
                                   .arg(w->isHidden())
                                   .arg(w->isEnabled())
                                   .arg(w->font().pointSizeF());
                // The size of what its page shows (a scroll bar the page hides keeps whatever size).
                QWidget* top = page < f.pages.size() ? f.pages[page] : &f;
                if (w == top || w->isVisibleTo(top))
                    line += QString(" %1x%2").arg(w->width()).arg(w->height());
                if (auto* e = qobject_cast<QLineEdit*>(w)) line += " [" + e->text() + "]";
                if (auto* l = qobject_cast<QLabel*>(w)) line += " [" + l->text() + "]";
                if (auto* b = qobject_cast<QAbstractButton*>(w))
                    line += QString(" [%1] %2").arg(b->text()).arg(b->isChecked());
                if (auto* t = qobject_cast<QPlainTextEdit*>(w)) line += " [" + t->toPlainText() + "]";
                // For grids: rows, columns and font size, then each column's width, hidden flag
                // and every cell text.
                if (auto* g = qobject_cast<platform::Grid*>(w)) {
                    line += QString(" %1x%2 size %3").arg(g->Rows()).arg(g->Cols()).arg(g->FontSize());
                    for (int c = 0; c < g->Cols(); ++c) {
                        line += QString(" |%1,%2").arg(g->ColWidth(c)).arg(g->ColHidden(c));
                        for (int r = 0; r < g->Rows(); ++r) line += ":" + g->TextMatrix(r, c);
                    }
                }
                if (auto* p = qobject_cast<platform::StatusPanel*>(w)) line += " [" + p->Caption() + "]";
                s << line;
                // nextInFocusChain follows Tab order, so the line order inside each page is the
                // focus order.
                w = w->nextInFocusChain();
            } while (w != &f);
            // Grouped page by page, then the frame: only the order within each page and within the
            // frame is compared, not where a page's run sits in the whole chain.
            QStringList s;
            for (const QStringList& page : byPage) s += page;
            // Every tab's enabled flag and the current tab close the state.
            for (int i = 0; i < f.tabPage->count(); ++i)
                s << QString("tab %1 %2").arg(i).arg(f.tabPage->TabEnabled(i));
            s << QString("current %1").arg(f.tabPage->CurrTab());
            return s;
        };
        // The whole form is built and shown first; its boxes are kept and then cleared, so the
        // later form's boxes are compared on their own.
        fmKWEN whole;
        whole.show();
        const QStringList wholeBoxes = boxTexts();
        QCOMPARE(int(wholeBoxes.size()), boxes);
        m_ui->boxes.clear();
        // The later form is shown before BuildLaterPages, the same order StartUp's callback uses.
        fmKWEN later(nullptr, fmKWEN::PageBuild::SeenFirst);
        later.show();
        later.BuildLaterPages();
        // Both ways must raise the same boxes with the same texts in the same order.
        QCOMPARE(boxTexts(), wholeBoxes);
        // The same window for both: the shown page is laid out alike.
        for (fmKWEN* f : {&whole, &later}) {
            // Both windows get the same normal state and a 1000x700 size, and processEvents
            // applies it, so sizes and layouts can be compared.
            f->setWindowState(Qt::WindowNoState);
            f->resize(1000, 700);
        }
        QCoreApplication::processEvents();
        const QStringList a = state(whole), b = state(later);
        // The size is checked first; then the lines are compared one by one, so a failure shows
        // the one line that differs.
        QCOMPARE(b.size(), a.size());
        for (int i = 0; i < a.size(); ++i) QCOMPARE(b[i], a[i]);
        // The branch page's controls take the focus in the order the page places them.
        QStringList branch;
        // From cmdQry up to but not including cmdSendMsg1, named widgets only, in Tab order; the
        // whole form must place the branch page's controls in exactly the listed order.
        for (QWidget* w = whole.cmdQry; w != whole.cmdSendMsg1; w = w->nextInFocusChain())
            if (!w->objectName().isEmpty()) branch << w->objectName();
        QCOMPARE(branch,
                 (QStringList{"cmdQry", "cmdCancel", "chkAutoQuery", "chkSelectStore", "chkdNotCalcMonthAmt",
                              "txtQryTime", "txtDisconnectCnt", "txtTrySec", "cmdEditMsg1"}));
    }

    void startUpWithoutStores_data() {
        QTest::addColumn<QByteArray>("ipText");
        QTest::addColumn<int>("boxes");
        // A heading with no stores starts silently; a missing file gives two boxes, the first
        // naming the lower-case path.
        QTest::newRow("heading only") << cp950("店名,IP,密碼,,,\r\n") << 0;
        QTest::newRow("no file") << QByteArray() << 2;
    }
    void startUpWithoutStores() {
        QFETCH(QByteArray, ipText);
        QFETCH(int, boxes);
        program({}, ipText);
        auto f = started();
        QCOMPARE(int(m_ui->boxes.size()), boxes);
        if (boxes) QCOMPARE(m_ui->boxes[0].text, "File Not Found:" + folder() + "/ip.txt");
        // A row below 1 means no store is chosen, and all five watched slots stay empty; the live
        // page is still current.
        QVERIFY(f->fgIP->Row() < 1);
        for (int k = 0; k < 5; ++k) QCOMPARE(f->elaStoreName[static_cast<size_t>(k)]->Caption(), QString());
        QCOMPARE(f->tabPage->CurrTab(), int(fmKWEN::kLiveMonitorPage));
    }

    void registrySettings_data() {
        QTest::addColumn<QString>("vncPwd");
        QTest::addColumn<bool>("checked");
        // Only an upper-case "Y" checks the box; "y" and "N" leave it clear.
        QTest::newRow("Y") << "Y" << true;
        QTest::newRow("y") << "y" << false;
        QTest::newRow("N") << "N" << false;
    }
    void registrySettings() {
        QFETCH(QString, vncPwd);
        QFETCH(bool, checked);
        program({}, threeStores());
        // Saved before the form starts, so its set-up reads these values.
        platform::SettingsStore::save("HX60", "HX60KW", "chkInputVNCPwd", vncPwd);
        platform::SettingsStore::save("HX60", "HX60KW", "TrySec", "12");
        platform::SettingsStore::save("HX60", "HX60KW", "chkSelectStore", "1");
        auto f = started();
        QCOMPARE(f->chkInputVNCPwd->isChecked(), checked);
        QCOMPARE(f->txtTrySec->text(), QString("12"));
        QVERIFY(f->chkSelectStore->isChecked());
        // The boxes save their state at once.
        f->chkInputVNCPwd->click();
        QCOMPARE(platform::SettingsStore::get("HX60", "HX60KW", "chkInputVNCPwd"), checked ? "N" : "Y");
        f->chkSelectStore->click();
        QCOMPARE(platform::SettingsStore::get("HX60", "HX60KW", "chkSelectStore"), QString("0"));
    }

    // A box whose state cannot be saved (the per-user settings read-only) says so, naming the
    // setting, under the handler's name; the stored state stays as it was. Once the fault is gone
    // the same click saves it without a word.
    void optionNotSavedIsReported_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("stored");  // before and after the failed click
        // Columns: the box's object name, the setting path its error box must name, and the value
        // stored before the failed click, which must still be stored after it.
        QTest::newRow("select store") << "chkSelectStore"
                                      << "HX60\\HX60KW\\chkSelectStore"
                                      << "1";
        QTest::newRow("month sum") << "chkdNotCalcMonthAmt"
                                   << "HX60\\HX60KW\\chkdNotCalcMonthAmt"
                                   << "0";
        QTest::newRow("viewer password") << "chkInputVNCPwd"
                                         << "HX60\\HX60KW\\chkInputVNCPwd"
                                         << "N";
    }
    void optionNotSavedIsReported() {
        QFETCH(QString, box);
        QFETCH(QString, setting);
        QFETCH(QString, stored);
        program({}, threeStores());
        // The setting's key is the box's own object name.
        const QString key = box;
        platform::SettingsStore::save("HX60", "HX60KW", key, stored);
        auto f = started();
        auto* check = f->findChild<QAbstractButton*>(box);
        QVERIFY(check);
        // Start-up boxes are cleared, so only what the click raises is counted.
        m_ui->boxes.clear();
        {
            // The per-user settings folder is read-only only inside this block; the click that
            // fails to save happens there, and the block's end takes the fault away before the
            // second click.
            testsupport::ReadOnly readOnly(m_pf->path("settings"));
            QVERIFY2(readOnly.error().isEmpty(), qPrintable(readOnly.error()));
            check->click();
        }
        QCOMPARE(m_ui->boxes.size(), size_t(1));
        const QString text = m_ui->boxes[0].text;
        // The box names the handler as fmHX60KW_<box>_Click, and the setting by its full path.
        QVERIFY2(text.contains("fmHX60KW_" + box + "_Click") && text.contains(setting), qPrintable(text));
        QCOMPARE(platform::SettingsStore::get("HX60", "HX60KW", key), stored);
        m_ui->boxes.clear();
        // The second click flips the box back to where it started and saves without a box, so the
        // stored value again equals the original.
        check->click();
        QVERIFY(m_ui->boxes.empty());
        QCOMPARE(platform::SettingsStore::get("HX60", "HX60KW", key), stored);  // clicked twice
    }

    // A stored value the box cannot take stops the set-up with an error; the console still
    // starts locked.
    void setUpStoppedStaysLocked() {
        // "abc" is not a value a check box can take, so the set-up stops with one box that names
        // InitForm.
        program({}, threeStores());
        platform::SettingsStore::save("HX60", "HX60KW", "chkSelectStore", "abc");
        auto f = started();
        QCOMPARE(int(m_ui->boxes.size()), 1);
        QVERIFY(m_ui->boxes[0].text.contains("InitForm"));
        // The console is left on the settings page with tab 3 still enabled, while the address and
        // password columns and the password button stay hidden.
        QCOMPARE(f->tabPage->CurrTab(), int(fmKWEN::kSettingsPage));
        QVERIFY(f->tabPage->TabEnabled(3));
        QVERIFY(f->fgIP->ColHidden(1) && f->fgIP->ColHidden(2));
        QVERIFY(f->cmdSetPWD->isHidden());
    }

    void versionInHeader() {
        program({}, threeStores());
        const QString old = QCoreApplication::applicationVersion();
        // The version is set before the form starts and restored right after, so the header must
        // have taken it during the start; the tooltip shows it with a V prefix.
        QCoreApplication::setApplicationVersion("1.2.15");
        auto f = started();
        QCoreApplication::setApplicationVersion(old);
        QCOMPARE(f->lblHead[1]->toolTip(), QString("V1.2.15"));
    }

    // Without a scrambler key the status line says so at start: a key not set, or the rule a key
    // breaks.
    void missingKeyShown_data() {
        // Rows: no key, a key with Chinese in it, and "@utf8", a marker, not a key, that builds a
        // folder whose INI holds kKey but is written as UTF-8 with a Chinese customer name.
        QTest::addColumn<QString>("key");
        QTest::newRow("not set") << "";
        QTest::newRow("Chinese in it") << "台北abcd";
        QTest::newRow("settings file not read") << "@utf8";
    }
    void missingKeyShown() {
        QFETCH(QString, key);
        if (key == "@utf8") {
            // The key is in the file, but the file is not read.
            m_pf = std::make_unique<testsupport::ProgramFolder>();
            m_ui = &m_pf->ui;
            // init() gets the raw INI bytes here instead of pairs written by WriteINI.
            m_pf->init(QString("[PARAM]\r\nScrambleKey=%1\r\nCustName=許記餐廳\r\n").arg(kKey).toUtf8());
            m_pf->writeFile("ip.txt", threeStores());
        } else {
            program({{"ScrambleKey", key}}, threeStores());
        }
        auto f = started();
        // None of the rows leaves a usable key; the status line shows ScrambleKeyMessage.
        QVERIFY(!basBase::ScrambleKeyReady());
        QCOMPARE(f->elaMsg->Caption(), basBase::ScrambleKeyMessage());
        // A file not read is named as the cause; it is not the key that is to be set.
        QVERIFY(f->elaMsg->Caption().contains(key == "@utf8" ? "HX60KW.INI" : "ScrambleKey"));
        // Only the not-set row may ask to set ScrambleKey; a key that breaks a rule, or a file not
        // read, must not.
        QVERIFY(!f->elaMsg->Caption().contains("設定 ScrambleKey") || key.isEmpty());
        // The data tag names the picture, blanks turned to underscores, e.g. fmKWEN_key_not_set.
        testsupport::SaveShot(f.get(), "fmKWEN_key_" + QString(QTest::currentDataTag()).replace(' ', '_'));
    }

    void trySecValidate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        // True means refused: empty, blanks, 12 and 1.5 are accepted; only "1a" is refused, and
        // only a refusal sets the status text.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("12") << "12" << false;
        QTest::newRow("1.5") << "1.5" << false;
        QTest::newRow("1a") << "1a" << true;
    }
    void trySecValidate() {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        program({}, threeStores());
        auto f = started();
        f->txtTrySec->setText(text);
        QCOMPARE(f->txtTrySec_Validate(), refused);
        if (refused) QCOMPARE(f->elaMsg->Caption(), QString("必需為數字"));
    }

    // ---- management lock

    void mgtSet_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("shown");
        // MgtSet matches exactly: "OPEN" unlocks, "LOCK" locks again, a lower-case "open" unlocks
        // nothing, and another word such as "Lock" after OPEN leaves it unlocked.
        QTest::newRow("OPEN") << "OPEN"
                              << "" << true;
        QTest::newRow("OPEN then LOCK") << "OPEN"
                                        << "LOCK" << false;
        QTest::newRow("open changes nothing") << "open"
                                              << "" << false;
        QTest::newRow("OPEN then other") << "OPEN"
                                         << "Lock" << true;
    }
    void mgtSet() {
        QFETCH(QString, first);
        QFETCH(QString, then);
        QFETCH(bool, shown);
        program({}, threeStores());
        auto f = started();
        f->MgtSet(first);
        if (!then.isEmpty()) f->MgtSet(then);
        QCOMPARE(!f->fgIP->ColHidden(1), shown);
        QCOMPARE(!f->fgIP->ColHidden(2), shown);
        QCOMPARE(!f->cmdSetPWD->isHidden(), shown);
        // The name column shows whatever the lock's state.
        QVERIFY(!f->fgIP->ColHidden(0));
    }

    // ---- the store list file

    void storeListRoundTrip() {
        program({}, threeStores());
        auto f = started();
        // Quotes are text in every cell; a password keeps a comma in its protected form.
        f->fgIP->setTextMatrix(2, 0, "\"台中\"店");
        f->fgIP->setTextMatrix(2, 2, "p,w\"");
        f->fgIP->setTextMatrix(3, 4, "\"");
        QVERIFY(StoreListFile::SaveStoreList(f->fgIP));
        QFile file(folder() + "/ip.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // No password is written in plain text.
        QVERIFY(!bytes.contains("pw1") && !bytes.contains("pw2") && !bytes.contains("pw3"));
        // Splitting on LF leaves each line's CR, so the heading line must end in CR: the file uses
        // CRLF line ends, including after the last line.
        const QList<QByteArray> lines = bytes.split('\n');
        QCOMPARE(lines[0], cp950("店名,IP,密碼,a,b,c\r"));
        // The first store's password field starts with @PWD:, its protected form, and the three
        // other fields are empty.
        QVERIFY(lines[1].startsWith(cp950("台北店,127.0.0.2,@PWD:")));
        QVERIFY(lines[1].endsWith(",,,\r"));
        QVERIFY(bytes.endsWith("\r\n"));
        // A fresh six-column grid loads the saved file back; all 24 cells, quotes and passwords
        // included, must match the grid that was saved.
        platform::Grid g;
        g.setCols(6);
        QVERIFY(StoreListFile::LoadStoreList(&g));
        QCOMPARE(g.Rows(), 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 6; ++c) QCOMPARE(g.TextMatrix(r, c), f->fgIP->TextMatrix(r, c));
    }

    void storeListShapes_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("row1");
        // Extra fields are cut to six and missing ones filled with empty text; the grid always
        // keeps six columns and one fixed row.
        QTest::newRow("eight fields keep six")
            << QByteArray("h0,h1,h2,h3,h4,h5\r\nA,1.1.1.1,p,x,y,z,extra7,extra8\r\n") << 2
            << QStringList{"A", "1.1.1.1", "p", "x", "y", "z"};
        QTest::newRow("three fields") << QByteArray("h0,h1,h2,h3,h4,h5\r\nA,1.1.1.1,p\r\n") << 2
                                      << QStringList{"A", "1.1.1.1", "p", "", "", ""};
        // Empty lines and lines of only blanks or tabs are skipped: heading, B and C make three
        // rows.
        QTest::newRow("blank lines and a line of blanks are no stores")
            << QByteArray(
                   "h0,h1,h2,h3,h4,h5\r\n\r\n   \r\nB,2.2.2.2,q,,,\r\n\r\n \t \r\nC,3.3.3.3,r,,,\r\n\r\n")
            << 3 << QStringList{"B", "2.2.2.2", "q", "", "", ""};
        QTest::newRow("no line break at the end") << QByteArray("h0,h1,h2,h3,h4,h5\r\nA,1.1.1.1,p,,,") << 2
                                                  << QStringList{"A", "1.1.1.1", "p", "", "", ""};
        // The first line is always taken as the heading, so without one the first store A becomes
        // it and row 1 is B.
        QTest::newRow("no heading line: the first store is taken as heading")
            << QByteArray("A,1.1.1.1,p,,,\r\nB,2.2.2.2,q,,,\r\n") << 2
            << QStringList{"B", "2.2.2.2", "q", "", "", ""};
        QTest::newRow("LF line ends") << QByteArray("h0,h1,h2,h3,h4,h5\nA,1.1.1.1,p,,,\n") << 2
                                      << QStringList{"A", "1.1.1.1", "p", "", "", ""};
    }
    void storeListShapes() {
        QFETCH(QByteArray, text);
        QFETCH(int, rows);
        QFETCH(QStringList, row1);
        // The text is written as ip.txt in the new program folder, so LoadStoreList reads it from
        // there.
        program({}, text);
        platform::Grid g;
        g.setCols(6);
        QVERIFY(StoreListFile::LoadStoreList(&g));
        QCOMPARE(g.Rows(), rows);
        QCOMPARE(g.Cols(), 6);
        QCOMPARE(g.FixedRows(), 1);
        for (int c = 0; c < 6; ++c) QCOMPARE(g.TextMatrix(1, c), row1[c]);
    }

    // IP.TXT is read when ip.txt is missing; a save writes ip.txt.
    void storeListUpperCaseName() {
        program({}, QByteArray("h0,h1,h2,,,\r\nA,1.1.1.1,p,,,\r\n"), "IP.TXT");
        // With only IP.TXT present, it is the file read.
        QCOMPARE(StoreListFile::ReadPath(), folder() + "/IP.TXT");
        platform::Grid g;
        g.setCols(6);
        QVERIFY(StoreListFile::LoadStoreList(&g));
        QCOMPARE(g.TextMatrix(1, 0), QString("A"));
        // The save writes ip.txt, and from then on ReadPath names the lower-case file.
        QVERIFY(StoreListFile::SaveStoreList(&g));
        QVERIFY(QFile::exists(folder() + "/ip.txt"));
        QCOMPARE(StoreListFile::ReadPath(), folder() + "/ip.txt");
    }

    // A list begun without a file is saved with a heading line of five commas.
    void storeListEmptyHeading() {
        program({}, QByteArray());
        platform::Grid g;
        g.setCols(6);
        // One row, the heading; AddItem's tab-separated fields then fill row 1's first three
        // columns.
        g.setRows(1);
        g.AddItem("A\t1.1.1.1\tp");
        QVERIFY(StoreListFile::SaveStoreList(&g));
        QFile file(folder() + "/ip.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // With no heading read, the heading line is six empty fields, five commas; the store's
        // password is still written protected.
        QVERIFY(file.readAll().startsWith(",,,,,\r\nA,1.1.1.1,@PWD:"));
    }

    void storeListRefusals_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("named");
        // Columns: the cell's row and column, the text that cannot be saved, and the row name the
        // box must start with, the row number for a store and the heading's name for row 0.
        QTest::newRow("comma") << 2 << 0 << "台中,店"
                               << "第 2 列";
        QTest::newRow("tab") << 1 << 5 << "a\tb"
                             << "第 1 列";
        QTest::newRow("line break") << 3 << 2 << "p\r\nw"
                                    << "第 3 列";
        QTest::newRow("heading") << 0 << 3 << "x,y"
                                 << "標題列";
    }
    void storeListRefusals() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, cell);
        QFETCH(QString, named);
        program({}, threeStores());
        auto f = started();
        f->fgIP->setTextMatrix(row, col, cell);
        // A comma, a tab or a line break in any cell, heading included, refuses the save with one
        // box; the file keeps its old bytes.
        QVERIFY(!StoreListFile::SaveStoreList(f->fgIP));
        QCOMPARE(int(m_ui->boxes.size()), 1);
        QVERIFY2(m_ui->boxes[0].text.startsWith(named), qPrintable(m_ui->boxes[0].text));
        QFile file(folder() + "/ip.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), threeStores());
    }

    void storeListNeedsKey() {
        // A key the program does not accept: the save is refused with only the key message, and
        // the file is left as it was.
        program({{"ScrambleKey", "short"}}, threeStores());
        auto f = started();
        QVERIFY(!StoreListFile::SaveStoreList(f->fgIP));
        QCOMPARE(boxTexts(), QStringList{basBase::ScrambleKeyMessage()});
        QFile file(folder() + "/ip.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), threeStores());
    }

    // A protected field that cannot be read back (another key, bad hex) never reaches the grid
    // as a password.
    void storeListUnreadablePassword() {
        // Z is not a hex digit, and the second protected field is empty; both load as empty
        // passwords, while the load as a whole still succeeds.
        program({}, QByteArray("h0,h1,h2,,,\r\nA,1.1.1.1,@PWD:12Z4,,,\r\nB,2.2.2.2,@PWD:,,,\r\n"));
        platform::Grid g;
        g.setCols(6);
        QVERIFY(StoreListFile::LoadStoreList(&g));
        QCOMPARE(g.TextMatrix(1, 2), QString());
        QCOMPARE(g.TextMatrix(2, 2), QString());
    }

    // ---- the page switch

    void loginStepLimit_data() {
        // The limit is ten steps a second, a partial step rounded up: 15 gives 150, 2.5 gives 25,
        // 1.25 gives 12.5 and so 13. Zero, empty or text fall back to 70, and -2 gives a single
        // step.
        QTest::addColumn<QString>("trySec");
        QTest::addColumn<int>("limit");
        QTest::newRow("0") << "0" << 70;
        QTest::newRow("empty") << "" << 70;
        QTest::newRow("abc") << "abc" << 70;
        QTest::newRow("15") << "15" << 150;
        QTest::newRow("1.25: a partial step counts") << "1.25" << 13;
        QTest::newRow("2.5") << "2.5" << 25;
        QTest::newRow("-2: the wait ends after one step") << "-2" << 1;
    }
    void loginStepLimit() {
        QFETCH(QString, trySec);
        QFETCH(int, limit);
        program({}, threeStores());
        auto f = started();
        f->txtTrySec->setText(trySec);
        // The box's text is passed as it stands, so the limit follows whatever the user typed.
        QCOMPARE(basSOCKET::LoginStepLimit(f->txtTrySec->text()), limit);
    }

    void switchRefusals() {
        program({}, threeStores());
        auto f = started();
        RecordingLoads loads;
        f->setStorePageLoads(&loads);
        int cancel = 0;

        // No store chosen.
        f->fgIP->setRow(0);
        f->tabPage_Switch(10, fmKWEN::kBillsPage, cancel);
        QCOMPARE(cancel, 1);
        QCOMPARE(f->elaMsg->Caption(), QString("請先選擇一家分店.."));
        QCOMPARE(m_ui->beeps, 2);

        // A cycle runs: the one-store pages are refused without a message, the seating refresh
        // and the clock stop all the same; pages 0 and 10 still go.
        f->fgIP->setRow(1);
        // A cycle is made to run: the busy flag set, Timer1 started at 1000.
        f->fvBusy = true;
        f->Timer1->start(1000);
        f->elaMsg->setCaption("x");
        cancel = 0;
        // The refusal is silent, leaving "x" as the status text, yet Timer1 and the clock stop and
        // Timer1's interval drops to 0.
        f->tabPage_Switch(10, fmKWEN::kMonthClosingPage, cancel);
        QCOMPARE(cancel, 1);
        QCOMPARE(f->elaMsg->Caption(), QString("x"));
        QVERIFY(!f->Timer1->isActive() && !f->Timer3->isActive());
        QCOMPARE(f->Timer1->interval(), 0);
        cancel = 0;
        // The live page may still be chosen during a cycle, and it starts the clock again.
        f->tabPage_Switch(5, fmKWEN::kLiveMonitorPage, cancel);
        QCOMPARE(cancel, 0);
        QVERIFY(f->Timer3->isActive());
        f->fvBusy = false;

        // Page 10 while the pass timer runs: no countdown text, the clock stays stopped.
        f->Timer2->start();
        f->elaMsg->setCaption("y");
        cancel = 0;
        f->tabPage_Switch(0, fmKWEN::kLiveMonitorPage, cancel);
        QCOMPARE(cancel, 0);
        QVERIFY(!f->Timer3->isActive());
        QCOMPARE(f->elaMsg->Caption(), QString("y"));
        f->Timer2->stop();

        // A store that does not answer the login: refused, no load.
        f->txtTrySec->setText("0.3");
        cancel = 0;
        f->tabPage_Switch(10, fmKWEN::kBillsPage, cancel);
        QCOMPARE(cancel, 1);
        QVERIFY(f->shpGo->isHidden());
        QVERIFY(loads.calls.empty());
        QVERIFY(!m_ui->waitCursor);
    }

    // Another operation holds the link: the page is refused with the busy text.
    void switchRefusedWhileLinkHeld() {
        program({}, threeStores());
        auto f = started();
        RecordingLoads loads;
        f->setStorePageLoads(&loads);
        // Another holder keeps the link while this object lives; held() confirms the hold was
        // taken before the switch is tried.
        basSOCKET::LinkHold other("live pass");
        QVERIFY(other.held());
        int cancel = 0;
        f->tabPage_Switch(10, fmKWEN::kInvoicePage, cancel);
        QCOMPARE(cancel, 1);
        QCOMPARE(f->elaMsg->Caption(), basSOCKET::LinkBusyText());
        QVERIFY(loads.calls.empty());
    }

    // Logged in to the chosen store: no new login; the load runs with the query date.
    void switchUsesLoggedInLink() {
        program({}, threeStores());
        auto f = started();
        RecordingLoads loads;
        f->setStorePageLoads(&loads);
        // Logged in and holding the first store's address, which is row 1's: the switch needs no
        // new login.
        f->ShowLinkState(fmKWEN::LinkState::LoggedIn);
        f->fvHostIP = "127.0.0.2";
        f->txtOPDate->setText("2026/11/30");
        int cancel = 0;
        f->tabPage_Switch(10, fmKWEN::kStockPage, cancel);
        QCOMPARE(cancel, 0);
        // Exactly one load with the stock page and the date as typed in txtOPDate.
        QCOMPARE(int(loads.calls.size()), 1);
        QCOMPARE(loads.calls[0].first, int(fmKWEN::kStockPage));
        QCOMPARE(loads.calls[0].second, QString("2026/11/30"));
        QVERIFY(!f->shpGo->isHidden());
        // The only pause is the status message's 200 ms, and the switch leaves neither a status
        // text nor a held link.
        QCOMPARE(m_ui->sleptMs, 200);  // the status message's pause only
        QCOMPARE(f->elaMsg->Caption(), QString());
        QVERIFY(!basSOCKET::LinkBusy());

        // Page 2 closes the logged-in link.
        f->tabPage_Switch(7, fmKWEN::kBranchStatusPage, cancel);
        QCOMPARE(cancel, 0);
        QVERIFY(f->shpGo->isHidden() && !f->shpError->isHidden());
    }

    // Logged in to another store: closed, a pause of a second, then a login to the chosen one.
    void switchClosesLinkToOtherStore() {
        // The logged-in address matches none of the stores, so the link is closed and a 1000 ms
        // pause follows; with 0.2 seconds the limit is 2 steps, the login gets no answer and the
        // switch is refused.
        program({{"PORTNO", "1"}}, threeStores());
        auto f = started();
        f->ShowLinkState(fmKWEN::LinkState::LoggedIn);
        f->fvHostIP = "127.0.0.9";
        f->txtTrySec->setText("0.2");
        int cancel = 0;
        f->tabPage_Switch(10, fmKWEN::kSparePage, cancel);
        QCOMPARE(m_ui->sleptMs, 1000);
        QCOMPARE(cancel, 1);  // nothing answers at the chosen store
        QVERIFY(f->shpGo->isHidden());
    }

    // ---- link lamps and 斷線

    void linkStates_data() {
        // Columns: the state, the one lamp that must show and the mode text; the two trailing
        // blanks are part of "Connected.  ".
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("lamp");
        QTest::addColumn<QString>("mode");
        QTest::newRow("closed") << int(fmKWEN::LinkState::Closed) << "shpError"
                                << "DisConnect.";
        QTest::newRow("login") << int(fmKWEN::LinkState::Login) << "shpWait"
                               << "Login..";
        QTest::newRow("logged in") << int(fmKWEN::LinkState::LoggedIn) << "shpGo"
                                   << "Connected.  ";
    }
    void linkStates() {
        QFETCH(int, state);
        QFETCH(QString, lamp);
        QFETCH(QString, mode);
        program({}, threeStores());
        auto f = started();
        // from every state to this one: exactly one lamp shows
        for (auto from : {fmKWEN::LinkState::Closed, fmKWEN::LinkState::Login, fmKWEN::LinkState::LoggedIn}) {
            f->ShowLinkState(from);
            f->ShowLinkState(static_cast<fmKWEN::LinkState>(state));
            for (QWidget* w : {f->shpWait, f->shpGo, f->shpError})
                QCOMPARE(!w->isHidden(), w->objectName() == lamp);
            QCOMPARE(f->lblMode->text(), mode);
        }
        // DataReceived changes only the mode text; the lamp of the state before it stays shown.
        f->ShowLinkState(fmKWEN::LinkState::DataReceived);
        QCOMPARE(f->lblMode->text(), QString("DataRCV"));
        QVERIFY(!f->findChild<QWidget*>(lamp)->isHidden());
    }

    void closeKeepsReplyGlobals() {
        program({}, threeStores());
        auto f = started();
        f->ShowLinkState(fmKWEN::LinkState::LoggedIn);
        f->fvHostIP = "127.0.0.2";
        basSOCKET::gsReplyBody = "body";
        basSOCKET::gsReplyStatus = "00";
        m_ui->waitCursor = true;
        // Close shuts the link and clears the host address, but leaves the last reply's status and
        // body as they were and turns the wait cursor off.
        f->cmdClose->click();
        QVERIFY(!f->shpError->isHidden() && f->shpGo->isHidden());
        QCOMPARE(f->lblMode->text(), QString("DisConnect."));
        QCOMPARE(f->fvHostIP.toString(), QString());
        QCOMPARE(basSOCKET::gsReplyBody, QString("body"));
        QCOMPARE(basSOCKET::gsReplyStatus, QString("00"));
        QVERIFY(!m_ui->waitCursor);
    }

    // ---- closing the console

    void exitQuestion_data() {
        QTest::addColumn<bool>("viaCloseBox");
        QTest::addColumn<int>("answer");
        // Both ways of leaving, each with both answers.
        QTest::newRow("exit button, No") << false << int(platform::vbNo);
        QTest::newRow("exit button, Yes") << false << int(platform::vbYes);
        QTest::newRow("close box, No") << true << int(platform::vbNo);
        QTest::newRow("close box, Yes") << true << int(platform::vbYes);
    }
    void exitQuestion() {
        QFETCH(bool, viaCloseBox);
        QFETCH(int, answer);
        program({}, threeStores());
        auto f = started();
        f->ShowLinkState(fmKWEN::LinkState::LoggedIn);
        f->elaMsg->setCaption("msg");
        // The answer is queued before the question is asked, and the scripted UI gives it to the
        // box.
        m_ui->answers.push_back(answer);
        if (viaCloseBox)
            QVERIFY(!f->close());
        else
            f->cmdExit->click();
        QCOMPARE(boxTexts(), QStringList{"確定要離開嗎?"});
        // A Yes/No box with the information style, titled with the program's title; the status
        // text is cleared in every row.
        QCOMPARE(m_ui->boxes[0].style, platform::vbYesNo | platform::vbInformation);
        QCOMPARE(m_ui->boxes[0].title, basBase::gsAppTitle);
        QCOMPARE(f->elaMsg->Caption(), QString());
        QVERIFY(f->isVisible());
        if (answer == platform::vbYes) {
            // Yes sets the quit code to 0 and closes the link. No leaves the code at -1, the link
            // logged in and the live page current.
            QCOMPARE(m_ui->quitCode, 0);
            QVERIFY(f->shpGo->isHidden() && !f->shpError->isHidden());
        } else {
            QCOMPARE(m_ui->quitCode, -1);
            QVERIFY(!f->shpGo->isHidden());
            QCOMPARE(f->tabPage->CurrTab(), int(fmKWEN::kLiveMonitorPage));
        }
    }

    // ---- the live page's start delay reaches its pass

    void startDelayReachesPass() {
        program({}, threeStores());
        auto f = started();
        // Nine ticks keep the start delay running; the tenth stops it and starts Timer2, the same
        // ten as the start countdown's text.
        for (int i = 0; i < 9; ++i) f->TimerStart_Timer();
        QVERIFY(f->TimerStart->isActive() && !f->Timer2->isActive());
        f->TimerStart_Timer();
        QVERIFY(!f->TimerStart->isActive() && f->Timer2->isActive());
        QCOMPARE(f->elaMsg->Caption(), QString());
        // The pass runs for two Timer2 ticks: still active after the first, stopped after the
        // second.
        f->Timer2_Timer();
        QVERIFY(f->Timer2->isActive());
        f->Timer2_Timer();
        QVERIFY(!f->Timer2->isActive());
        // the clock shows the time of its tick (the pass's waits have moved the scripted clock on)
        f->Timer3_Timer();
        // The clock tick writes the scripted clock's time as yyyy/MM/dd HH:mm:ss.
        QCOMPARE(f->elaTime->Caption(), m_ui->clock.toString("yyyy/MM/dd HH:mm:ss"));
    }
};

// Creates the application and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_fmKWEN)
#include "tst_fmKWEN.moc"
