// The receipt-printer form's frame: the load values from the registry and the store parameters,
// when the form loads and unloads, the printers and the preview of the documents, the modal show.
#include "SlipTest.h"
#include "platform/StatusPanel.h"

using namespace sliptest;

class tst_frmTM88II : public QObject {
    Q_OBJECT
    std::unique_ptr<Env> env;

    // One batch of an open order, ordered for the kitchen (PK) and the bar (PB).
    void order() {
        env->db->header("A1-1")
            .item("A1-1", "12:30:05", "牛肉麵")
            .item("A1-1", "12:30:05", "啤酒", {{"KPort", "PB"}});
    }

  private slots:
    void init() { env = std::make_unique<Env>(); }
    void cleanup() { env.reset(); }

    void leftOrigin_data() {
        QTest::addColumn<QVariant>("tmxlt");  // a null QVariant: no such key
        QTest::addColumn<double>("leftX");
        QTest::newRow("absent") << QVariant() << 90.0;
        QTest::newRow("empty") << QVariant("") << 90.0;
        QTest::newRow("300") << QVariant("300") << 300.0;
        QTest::newRow("301") << QVariant("301") << 90.0;
        QTest::newRow("-1") << QVariant("-1") << 90.0;
        QTest::newRow("12.5") << QVariant("12.5") << 12.5;
        QTest::newRow("no leading number") << QVariant("abc") << 0.0;
        QTest::newRow("leading number") << QVariant(" 150px") << 150.0;
    }
    void leftOrigin() {
        QFETCH(QVariant, tmxlt);
        QFETCH(double, leftX);
        if (!tmxlt.isNull()) platform::SettingsStore::save("HX6", "TM", "TMXLT", tmxlt.toString());
        frmTM88II form;
        QVERIFY(form.IsPrinterInstalled("A4"));
        QCOMPARE(form.loadValues().fvLeftX, leftX);
        QCOMPARE(form.vsp->marginLeft(), leftX);
        // the rest of the print control's load state
        QCOMPARE(form.vsp->fontName(), "細明體");
        QVERIFY(!form.vsp->preview());
        QCOMPARE(form.vsp->tableBorderCode(), 10);
        QCOMPARE(form.vsp->marginTop() + form.vsp->marginRight() + form.vsp->marginBottom(), 0.0);
        QCOMPARE(form.vsp->orientation(), 0);
        QCOMPARE(form.loadValues().fvTopY, 100.0);
        QCOMPARE(form.loadValues().fvLineWidth, 3680.0);
        QCOMPARE(form.loadValues().fvPageHeight, 8000.0);
    }

    // Each switch of the load: its source (registry KP key or store parameter), the value stored
    // there (a null QVariant: none) and what the load makes of it.
    void switches_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("TaxCap absent") << "KP"
                                       << "TaxCap" << QVariant() << "代小加計";
        QTest::newRow("TaxCap blank") << "KP"
                                      << "TaxCap" << QVariant(" ") << " ";
        QTest::newRow("TaxCap") << "KP"
                                << "TaxCap" << QVariant("服務費") << "服務費";
        QTest::newRow("chkPrintVIPName y") << "KP"
                                           << "chkPrintVIPName" << QVariant("y") << "";
        QTest::newRow("chkPrintVIPName Y") << "KP"
                                           << "chkPrintVIPName" << QVariant("Y") << "Y";
        QTest::newRow("chkCheckInvNo Y") << "KP"
                                         << "chkCheckInvNo" << QVariant("Y") << "Y";
        QTest::newRow("chkCheckInvNo Yes") << "KP"
                                           << "chkCheckInvNo" << QVariant("Yes") << "";
        QTest::newRow("chkPrintOrderListAll Y") << "KP"
                                                << "chkPrintOrderListAll" << QVariant("Y") << "Y";
        QTest::newRow("TakeOutNS y") << "PARAM"
                                     << "TakeOutNS" << QVariant("y") << "Y";
        QTest::newRow("TakeOutNS missing") << "PARAM"
                                           << "TakeOutNS" << QVariant() << "N";
        QTest::newRow("PackSumKPTYPE empty") << "PARAM"
                                             << "PackSumKPTYPE" << QVariant("") << "N";
        QTest::newRow("PrintCheckSkip other") << "PARAM"
                                              << "PrintCheckSkip" << QVariant("x") << "X";
        QTest::newRow("HideTimeMark Y") << "PARAM"
                                        << "HideTimeMark" << QVariant("Y") << "Y";
        QTest::newRow("PrintCheckEnterTime null")
            << "PARAM"
            << "PrintCheckEnterTime" << QVariant(QMetaType(QMetaType::QString)) << "N";
    }
    void switches() {
        QFETCH(QString, source);
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        if (source == "KP" && !stored.isNull()) Env::kp(key, stored.toString());
        if (source == "PARAM" && stored.isValid()) env->db->param(key, stored);
        frmTM88II form;
        form.Load();
        const frmTM88II::LoadValues& v = form.loadValues();
        const QHash<QString, QString> got{{"TaxCap", v.fvTaxCap},
                                          {"chkPrintVIPName", v.fvPrintVIPName},
                                          {"chkCheckInvNo", v.fvCheckInvNo},
                                          {"chkPrintOrderListAll", v.fvPrintOrderListAll},
                                          {"TakeOutNS", v.fvTakeOutNS},
                                          {"PackSumKPTYPE", v.fvPackSumKPTYPE},
                                          {"PrintCheckSkip", v.fvPrintCheckSkip},
                                          {"HideTimeMark", v.fvHideTimeMark},
                                          {"PrintCheckEnterTime", v.fvPrintCheckEnterTime}};
        QCOMPARE(got.value(key), expected);
        QVERIFY(env->folder.ui.boxes.empty());
    }

    // The first document method or IsPrinterInstalled loads the form, without showing it;
    // OpenDrawer loads nothing. A load reads the settings afresh; the object's own variables
    // survive the unload.
    void loading() {
        order();
        frmTM88II form;
        form.OpenDrawer(QVariant(7));
        QVERIFY(!form.IsLoaded());
        QVERIFY(!form.vsp);
        QVERIFY(form.PrintKB("A1-1", "12:30:05", "PK", false));
        QVERIFY(form.IsLoaded());
        QVERIFY(!form.isVisible());
        form.OpenDrawer(QVariant());
        QVERIFY(form.IsLoaded());
        const QVariant title = form.objectValues().fvSlipTitle;
        QCOMPARE(title.toString(), "PK出菜單-0001");

        Env::kp("TaxCap", "小費");
        form.vsp->setPreview(true);
        QCOMPARE(form.loadValues().fvTaxCap, "代小加計");  // read at the load only
        form.Unload();
        QVERIFY(!form.IsLoaded() && !form.vsp);
        QVERIFY(form.IsPrinterInstalled("KitchenPrinter"));
        QCOMPARE(form.loadValues().fvTaxCap, "小費");
        QVERIFY(!form.vsp->preview());  // a fresh print control
        QCOMPARE(form.objectValues().fvSlipTitle, title);
        QCOMPARE(env->folder.ui.boxes.size(), size_t(0));
    }

    // A run-time error in the load (a left origin too large to hold) skips the steps after it:
    // the print control keeps its own defaults and the later switches stay as they were.
    void loadErrorSkipsTheRest() {
        platform::SettingsStore::save("HX6", "TM", "TMXLT", "1E400");
        Env::kp("chkCheckInvNo", "Y");
        env->db->param("TakeOutNS", "Y").param("PrintCheckSkip", "Y");
        frmTM88II form;
        form.Load();
        QCOMPARE(env->folder.ui.boxes.size(), size_t(1));
        QVERIFY(env->boxes()[0].contains("Form_Load"));
        QVERIFY(env->boxes()[0].contains("Overflow"));
        QCOMPARE(form.loadValues().fvCheckInvNo, "Y");  // steps before the error ran
        QCOMPARE(form.loadValues().fvTakeOutNS, "Y");
        QCOMPARE(form.loadValues().fvLeftX, 0.0);
        QCOMPARE(form.loadValues().fvPrintCheckSkip, QString());  // the later switches not read
        QVERIFY(form.vsp->fontName() != "細明體");                // the slip font not set
        QCOMPARE(form.vsp->marginLeft(), platform::PrintControl::kDefaultMargin);
    }

    // With no store database the parameter switches are "N", silently.
    void loadWithClosedConnection() {
        env->db.reset();
        frmTM88II form;
        form.Load();
        QCOMPARE(form.loadValues().fvTakeOutNS, "N");
        QCOMPARE(form.loadValues().fvHideTimeMark, "N");
        QVERIFY(env->folder.ui.boxes.empty());
    }

    void printerInstalled() {
        frmTM88II form;
        QVERIFY(form.IsPrinterInstalled("OrderPrinter"));
        QVERIFY(!form.IsPrinterInstalled("orderprinter"));
        QVERIFY(!form.IsPrinterInstalled(""));
        env->catalog.printers.push_back({""});
        QVERIFY(form.IsPrinterInstalled(""));
        env->catalog.printers.clear();
        QVERIFY(!form.IsPrinterInstalled("OrderPrinter"));
    }

    // Method × printer setting × pvPreview: the box, the result, the preview and the device
    // afterwards, the pages printed and whether the form was shown.
    void printers_data() {
        QTest::addColumn<QString>("method");  // PrintOrder, or PrintKB and its station
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("box");  // a text the box holds; "" no box
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("previewAfter");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<bool>("shown");
        const QString lost = "未設定點單印表機, 無法列印";
        QTest::newRow("order empty") << "PrintOrder"
                                     << "OPrinter"
                                     << "" << false << lost << false << false << 0 << false;
        QTest::newRow("order empty preview") << "PrintOrder"
                                             << "OPrinter"
                                             << "" << true << lost << false << true << 0 << false;
        QTest::newRow("order unlisted")
            << "PrintOrder"
            << "OPrinter"
            << "orderprinter" << false << "處理程序: (frmTM88II_PrintOrder)" << false << false << 0 << false;
        QTest::newRow("order unlisted preview")
            << "PrintOrder"
            << "OPrinter"
            << "Ghost" << true << "執行錯誤, 代碼: 482" << false << true << 0 << false;
        QTest::newRow("order listed") << "PrintOrder"
                                      << "OPrinter"
                                      << "OrderPrinter" << false << "" << true << false << 1 << false;
        QTest::newRow("order listed preview") << "PrintOrder"
                                              << "OPrinter"
                                              << "OrderPrinter" << true << "" << true << false << 0 << true;
        QTest::newRow("kitchen empty")
            << "PrintKB PK"
            << "KPrinter"
            << "" << false << "未設定廚房印表機, 無法列印" << false << false << 0 << false;
        QTest::newRow("bar empty preview")
            << "PrintKB PB"
            << "BPrinter"
            << "" << true << "未設定吧檯印表機, 無法列印" << false << true << 0 << false;
        QTest::newRow("kitchen unlisted")
            << "PrintKB PK"
            << "KPrinter"
            << "Ghost" << false << "處理程序: (frmTM88II_PrintKB)" << false << false << 0 << false;
        QTest::newRow("bar listed") << "PrintKB PB"
                                    << "BPrinter"
                                    << "BarPrinter" << false << "" << true << false << 1 << false;
        QTest::newRow("kitchen listed preview")
            << "PrintKB PK"
            << "KPrinter"
            << "KitchenPrinter" << true << "" << true << false << 0 << true;
    }
    void printers() {
        QFETCH(QString, method);
        QFETCH(QString, key);
        QFETCH(QString, printer);
        QFETCH(bool, preview);
        QFETCH(QString, box);
        QFETCH(bool, result);
        QFETCH(bool, previewAfter);
        QFETCH(int, jobs);
        QFETCH(bool, shown);
        order();
        Env::kp(key, printer);
        frmTM88II form;
        bool wasShown = false;
        QString status;
        if (shown)
            whenShown(form, [&] {
                wasShown = form.isVisible() && form.isModal();
                status = form.elaMsg->Caption();
            });
        const bool got = method == "PrintOrder" ? form.PrintOrder("A1-1", "12:30:05", preview)
                                                : form.PrintKB("A1-1", "12:30:05", method.right(2), preview);
        QCOMPARE(got, result);
        QCOMPARE(wasShown, shown);
        if (shown)
            QCOMPARE(status, method == "PrintOrder" ? "印表完成.." : "PrintKB_OK");  // no message text stored
        QCOMPARE(env->boxes().size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) QVERIFY2(env->boxes()[0].contains(box), qPrintable(env->boxes()[0]));
        QCOMPARE(int(env->catalog.jobs.size()), jobs);
        if (jobs) QCOMPARE(env->catalog.jobs[0].printer, printer);
        QVERIFY(form.IsLoaded());
        QCOMPARE(form.vsp->preview(), previewAfter);
        QCOMPARE(form.vsp->device(), "A4");  // set back after a document, untouched before one
        QVERIFY(!form.isVisible());
    }

    // A failed check leaves the preview its call asked for; the next call that asks for none prints.
    void previewOfAFailedCallDoesNotStay() {
        order();
        Env::kp("OPrinter", "");
        frmTM88II form;
        QVERIFY(!form.PrintOrder("A1-1", "12:30:05", true));
        QVERIFY(form.vsp->preview());
        QVERIFY(form.PrintKB("A1-1", "12:30:05", "PK", false));
        QCOMPARE(int(env->catalog.jobs.size()), 1);
        QVERIFY(!form.isVisible());
    }

    // The device the control had before is set back after a document that was printed.
    void deviceSetBack() {
        order();
        frmTM88II form;
        form.Load();
        form.vsp->setDevice("BarPrinter");
        QVERIFY(form.PrintOrder("A1-1", "12:30:05", false));
        QCOMPARE(env->catalog.jobs.back().printer, "OrderPrinter");
        QCOMPARE(form.vsp->device(), "BarPrinter");
        QVERIFY(!form.PrintOrder("A1-9", "12:30:05", false));  // no such order: left on OPrinter
        QCOMPARE(form.vsp->device(), "OrderPrinter");
    }

    // The modal window: caption, place and size, its controls; closing it unloads the form.
    void modalWindow() {
        order();
        env->db->msg("PrintKB_OK", "出菜單列印完成");
        frmTM88II form;
        bool checked = false;
        whenShown(form, [&] {
            QCOMPARE(form.windowTitle(), "TM88列印預覽視窗");
            QCOMPARE(form.size(), QSize(446, 566));  // 6690 × 8490 twips
            QCOMPARE(form.pos(), QPoint(293, 32));   // (4395, 480) twips
            QCOMPARE(form.palette().color(QPalette::Window), QColor(0, 0, 128));
            QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
            QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
            QCOMPARE(form.findChild<platform::PrintControl*>("vsp")->geometry(), QRect(0, 0, 446, 535));
            auto* msg = form.findChild<platform::StatusPanel*>("elaMsg");
            QCOMPARE(msg->parentWidget()->objectName(), "elaSBar");
            QCOMPARE(msg->Caption(), "出菜單列印完成");
            QCOMPARE(form.vsp->pageCount(), 1);
            checked = true;
        });
        QVERIFY(form.PrintKB("A1-1", "12:30:05", "PK", true));
        QVERIFY(checked);
        QCOMPARE(env->folder.ui.beeps, 2);
        QVERIFY(!form.isVisible());
        // closed: unloaded, and loaded afresh to set the device back (preview off again)
        QVERIFY(form.IsLoaded());
        QVERIFY(!form.vsp->preview());
        QVERIFY(env->catalog.jobs.empty());
    }
};

QTEST_MAIN(tst_frmTM88II)
#include "tst_frmTM88II.moc"
