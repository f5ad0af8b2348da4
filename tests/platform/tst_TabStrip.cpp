// The tab strip: every change of page, by click, key or code, goes through the switch event,
// which can refuse it; unavailable pages cannot be chosen.
#include <QLabel>
#include <QTabBar>
#include <QtTest>

#include "platform/TabStrip.h"

using platform::TabStrip;

class tst_TabStrip : public QObject {
    Q_OBJECT

    struct Fixture {
        TabStrip strip;
        std::vector<std::pair<int, int>> events;
        int refuse = -1;  // the page whose switch is refused
        Fixture() {
            for (const char* c : {"A", "B", "C", "D"}) strip.addPage(new QLabel(c), c);
            QObject::connect(&strip, &TabStrip::Switch, [this](int o, int n, int& cancel) {
                events.emplace_back(o, n);
                if (n == refuse) cancel = 1;
            });
            strip.resize(400, 200);
            strip.show();
        }
        QTabBar* bar() { return strip.findChild<QTabBar*>(); }
        void click(int i) { QTest::mouseClick(bar(), Qt::LeftButton, {}, bar()->tabRect(i).center()); }
    };

  private slots:
    void codeChangeRaisesSwitch() {
        Fixture f;
        QCOMPARE(f.strip.CurrTab(), 0);
        QVERIFY(f.strip.setCurrTab(2));
        QCOMPARE(f.events, (std::vector<std::pair<int, int>>{{0, 2}}));
        QCOMPARE(f.strip.CurrTab(), 2);
        QCOMPARE(f.bar()->currentIndex(), 2);
        // choosing the current page in code raises it too
        QVERIFY(f.strip.setCurrTab(2));
        QCOMPARE(int(f.events.size()), 2);
    }

    void refusalKeepsPage_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("code") << "code";
        QTest::newRow("click") << "click";
        QTest::newRow("key") << "key";
    }
    void refusalKeepsPage() {
        QFETCH(QString, how);
        Fixture f;
        f.refuse = 1;
        if (how == "code")
            QVERIFY(!f.strip.setCurrTab(1));
        else if (how == "click")
            f.click(1);
        else
            QTest::keyClick(f.bar(), Qt::Key_Right);
        QCOMPARE(f.events, (std::vector<std::pair<int, int>>{{0, 1}}));
        QCOMPARE(f.strip.CurrTab(), 0);
        QCOMPARE(f.bar()->currentIndex(), 0);
        QVERIFY(f.strip.page(0)->isVisible());
        // accepted the second time
        f.refuse = -1;
        if (how == "click")
            f.click(1);
        else
            QVERIFY(f.strip.setCurrTab(1));
        QCOMPARE(f.strip.CurrTab(), 1);
        QVERIFY(f.strip.page(1)->isVisible());
    }

    void unavailablePages() {
        Fixture f;
        f.strip.setTabEnabled(1, false);
        f.strip.setTabEnabled(2, false);
        QCOMPARE(f.bar()->currentIndex(), 0);
        QVERIFY(!f.strip.setCurrTab(1));
        f.click(2);
        QVERIFY(f.events.empty());
        // keys skip the unavailable pages
        QTest::keyClick(f.bar(), Qt::Key_Right);
        QCOMPARE(f.strip.CurrTab(), 3);
        QCOMPARE(f.events, (std::vector<std::pair<int, int>>{{0, 3}}));
        QTest::keyClick(f.bar(), Qt::Key_Left);
        QCOMPARE(f.strip.CurrTab(), 0);
        // clicking the current tab is no change
        f.click(0);
        QCOMPARE(int(f.events.size()), 2);
    }

    // The caption sets one tab per "|"-separated part, without a switch event; the current tab
    // stays while it exists.
    void captionSetsTabs() {
        Fixture f;
        QVERIFY(f.strip.setCurrTab(1));
        f.events.clear();
        f.strip.setCaption("A1 | A2 ");
        QCOMPARE(f.strip.count(), 2);
        QCOMPARE(f.bar()->count(), 2);
        QCOMPARE(f.strip.TabCaption(1), QString(" A2 "));
        QCOMPARE(f.strip.Caption(), QString("A1 | A2 "));
        QCOMPARE(f.strip.CurrTab(), 1);
        f.strip.setCaption("X");
        QCOMPARE(f.strip.count(), 1);
        QCOMPARE(f.strip.CurrTab(), 0);
        QCOMPARE(f.bar()->currentIndex(), 0);
        f.strip.setCaption("a|b|c|d|e");
        QCOMPARE(f.strip.count(), 5);
        QVERIFY(f.events.empty());
        f.click(4);
        QCOMPARE(f.strip.CurrTab(), 4);
        QCOMPARE(f.events, (std::vector<std::pair<int, int>>{{0, 4}}));
    }
};

QTEST_MAIN(tst_TabStrip)
#include "tst_TabStrip.moc"
