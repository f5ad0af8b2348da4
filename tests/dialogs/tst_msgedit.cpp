#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "DialogTest.h"
#include "base/basBase.h"
#include "dialogs/fmMsgEdit.h"
#include "platform/AnsiCodec.h"
#include "platform/SettingsStore.h"
#include "platform/doubles/ScriptedUi.h"

using dialogs::fmMsgEdit;

class TestMsgEdit : public QObject {
    Q_OBJECT
    platform::ScriptedUi ui;
    QTemporaryDir dir;
    std::deque<std::optional<QString>> fileAnswers;

    QString path(const QString& name) const { return dir.filePath(name); }
    void writeBytes(const QString& name, const QByteArray& b) {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    QString stored() const { return platform::SettingsStore::get("HX60", basBase::gsAppTitle, "SendMsg"); }

  private slots:
    void initTestCase() {
        platform::setUi(&ui);
        platform::SettingsStore::setRoot(dir.filePath("settings"));
        fmMsgEdit::instance().CommonDialog1 = [this](bool, const QString&, const QString&, const QString&) {
            std::optional<QString> a;
            if (!fileAnswers.empty()) {
                a = fileAnswers.front();
                fileAnswers.pop_front();
            }
            return a;
        };
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("one line") << "今晚包廂全滿";
        QTest::newRow("two lines") << "第一行\r\n第二行";
        QTest::newRow("ends with a line end") << "abc\r\n";
        QTest::newRow("blank lines") << "\r\n\r\nx\r\n\r\n";
    }
    // What is saved reads back unchanged, however often it goes round.
    void roundTrip() {
        QFETCH(QString, text);
        const QString file = path("round.txt");
        QString t = text;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(fmMsgEdit::SaveText(file, t));
            QVERIFY(fmMsgEdit::LoadText(file, t));
        }
        QCOMPARE(t, text);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), platform::AnsiCodec::encode(text + "\r\n"));  // ANSI, one CR LF at the end
    }

    void loadForms_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << "a\r\nb";
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << "a\r\nb";
        QTest::newRow("LF only: one line, LF kept") << QByteArray("a\nb\n") << "a\nb\n";
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << "a\r\nb";
        QTest::newRow("Big5") << platform::AnsiCodec::encode("訊息\r\n") << "訊息";
        QTest::newRow("UTF-8 with mark")
            << QByteArray("\xEF\xBB\xBF") + QString("訊息\r\n").toUtf8() << "訊息";
        QTest::newRow("bytes that are no Big5") << QByteArray("A\xFF\xFF") << "A??";
        QTest::newRow("empty file") << QByteArray() << "";
    }
    void loadForms() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        writeBytes("in.txt", bytes);
        QString t = "old";
        QVERIFY(fmMsgEdit::LoadText(path("in.txt"), t));
        QCOMPARE(t, text);
    }

    void loadSaveRefusals() {
        QString t = "kept";
        QVERIFY(!fmMsgEdit::LoadText(path("missing.txt"), t));
        QVERIFY(!fmMsgEdit::LoadText(dir.path(), t));  // a folder is no file
        QCOMPARE(t, QStringLiteral("kept"));
        QVERIFY(!fmMsgEdit::SaveText(path("empty.txt"), QString()));
        QVERIFY(!QFile::exists(path("empty.txt")));
        QVERIFY(!fmMsgEdit::SaveText(QString(), "x"));
        QVERIFY(!fmMsgEdit::SaveText(path("no/such/folder/x.txt"), "x"));
        QVERIFY(ui.boxes.back().text.contains("fmMsgEdit_SaveText"));
    }

    void largeFile() {
        QByteArray big;
        const QByteArray line = platform::AnsiCodec::encode(QString(48, QChar(0x8A0A)) + "\r\n");  // 98 bytes
        while (big.size() < 1024 * 1024) big += line;
        writeBytes("big.txt", big);
        QString t;
        QVERIFY(fmMsgEdit::LoadText(path("big.txt"), t));
        QCOMPARE(t.size(), (big.size() / line.size()) * 50 - 2);
    }

    // Confirm returns (and stores) the first 512 characters; cancel and the close box store the
    // edited text and return false.
    void showForm() {
        fmMsgEdit& f = fmMsgEdit::instance();
        platform::SettingsStore::save("HX60", basBase::gsAppTitle, "SendMsg", "上次的訊息");
        QString shown, msg = "caller";
        const QString longText = QString(300, 'a') + "\r\n" + QString(300, 'b');
        dlgtest::whenShown(&f, [&] {
            shown = f.text();
            f.setText(longText);
            f.cmdOK->click();
        });
        QVERIFY(f.ShowForm(msg));
        QCOMPARE(shown, QStringLiteral("上次的訊息"));
        QCOMPARE(msg, longText.left(512));
        QCOMPARE(stored(), longText.left(512));

        for (bool closeBox : {false, true}) {
            msg = "caller";
            dlgtest::whenShown(&f, [&] {
                f.setText(closeBox ? "關閉" : "取消後");
                if (closeBox)
                    f.close();
                else
                    f.cmdCancel->click();
            });
            QVERIFY(!f.ShowForm(msg));
            QCOMPARE(msg, QStringLiteral("caller"));
            QCOMPARE(stored(), closeBox ? QStringLiteral("關閉") : QStringLiteral("取消後"));
        }
    }

    void buttons() {
        fmMsgEdit& f = fmMsgEdit::instance();
        writeBytes("m.txt", platform::AnsiCodec::encode("分店請注意\r\n"));
        QString msg;
        size_t boxes = 0;
        QString afterLoad, afterCancelledOpen;
        dlgtest::whenShown(&f, [&] {
            boxes = ui.boxes.size();
            fileAnswers = {path("m.txt"), std::nullopt, path("missing.txt"), std::nullopt};
            f.cmdLoad->click();
            afterLoad = f.text();
            f.cmdLoad->click();  // cancelled: 未指定檔名, text kept
            afterCancelledOpen = f.text();
            f.cmdLoad->click();  // no such file
            f.cmdSave->click();  // cancelled save
            f.setText(QString());
            fileAnswers = {path("out.txt")};
            f.cmdSave->click();  // empty text: 存檔失敗, no file
            f.setText(QStringLiteral("開店😀"));
            fileAnswers = {path("emoji.txt")};
            f.cmdSave->click();  // a character the ANSI file cannot hold: refused, no file
            f.cmdCancel->click();
        });
        QVERIFY(!f.ShowForm(msg));
        QCOMPARE(afterLoad, QStringLiteral("分店請注意"));
        QCOMPARE(afterCancelledOpen, QStringLiteral("分店請注意"));
        QStringList texts;
        for (size_t i = boxes; i < ui.boxes.size(); ++i) {
            texts << ui.boxes[i].text;
            QCOMPARE(ui.boxes[i].style, int(platform::vbCritical));
        }
        QCOMPARE(texts, (QStringList{"未指定檔名", "無法開啟SQL指令檔", "未指定檔名", "SQL指令存檔失敗",
                                     "訊息含有檔案無法保存的字元(如表情符號或罕用字), 無法存檔"}));
        QVERIFY(!QFile::exists(path("out.txt")));
        QVERIFY(!QFile::exists(path("emoji.txt")));
    }
};

QTEST_MAIN(TestMsgEdit)
#include "tst_msgedit.moc"
