/*
 * Tests the message editor fmMsgEdit. The static LoadText and SaveText read and write ANSI text
 * files through AnsiCodec. The shown dialog's load, save, OK and cancel buttons work with the last
 * message kept in SettingsStore. initTestCase swaps the dialog's file chooser CommonDialog1 for a
 * lambda that hands out queued answers from fileAnswers, so each chooser opening uses up one
 * answer, and nullopt acts as a cancelled chooser. Error messages arrive as ScriptedUi boxes, and
 * the tests compare their texts in the order they were raised.
 */
#include <QDir>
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
#include "support/DiskFaults.h"

using dialogs::fmMsgEdit;

class TestMsgEdit : public QObject {
    Q_OBJECT
    platform::ScriptedUi ui;
    QTemporaryDir dir;
    // Answers for the replaced file chooser, used in order. When the queue is empty the chooser
    // also answers nullopt, as if cancelled.
    std::deque<std::optional<QString>> fileAnswers;

    QString path(const QString& name) const { return dir.filePath(name); }
    // A failing QVERIFY here returns only from this helper, not from the calling test, so the test
    // carries on with whatever the file holds.
    void writeBytes(const QString& name, const QByteArray& b) {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // The message kept for the next edit, read from the HX60 / application title / SendMsg
    // setting.
    QString stored() const { return platform::SettingsStore::get("HX60", basBase::gsAppTitle, "SendMsg"); }

  private slots:
    void initTestCase() {
        platform::setUi(&ui);
        // The settings root lies inside the temporary folder, so every save below stays there and
        // confirmedTextKeptWhenNotStored can make it read-only.
        platform::SettingsStore::setRoot(dir.filePath("settings"));
        // The chooser's arguments are ignored; only the queue decides the answer.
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
        // Three round trips: saving adds one CR LF at the end and loading removes one. "abc\r\n"
        // is saved as "abc\r\n\r\n" and reads back as "abc\r\n".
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
        // A lone CR is taken as a line end and comes back as CR LF; the final line end is dropped,
        // as in the other rows.
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << "a\r\nb";
        // LF on its own is not a line end here, so the text stays one line and keeps its LF
        // characters.
        QTest::newRow("LF only: one line, LF kept") << QByteArray("a\nb\n") << "a\nb\n";
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << "a\r\nb";
        QTest::newRow("Big5") << platform::AnsiCodec::encode("訊息\r\n") << "訊息";
        QTest::newRow("UTF-8 with mark")
            << QByteArray("\xEF\xBB\xBF") + QString("訊息\r\n").toUtf8() << "訊息";
        // The load succeeds even though a character is lost; refusedFiles shows that saving after
        // such a load is then refused.
        QTest::newRow("a user-defined character") << QByteArray("A\x81\x40") << "A?@";
        // An empty file still loads: true is returned and "old" is replaced by an empty text.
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

    // A file in a form the program's text reader does not read is refused with its name and form,
    // not shown garbled; 存檔 never writes over it, nor over a file read with characters lost.
    void refusedFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("likelyForm");  // empty: read, with a character lost
        // Builds a UTF-16 file: the byte-order mark followed by the raw code units of the text.
        QByteArray utf16("\xFF\xFE");
        const QString text = QStringLiteral("今晚包廂全滿\r\n");
        utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        QTest::newRow("UTF-8 without the mark") << text.toUtf8() << "UTF-8 (無 BOM)";
        QTest::newRow("UTF-16") << utf16 << "UTF-16";
        // The length is given explicitly because the literal contains a NUL, which would otherwise
        // end it.
        QTest::newRow("a NUL") << QByteArray("ab\0cd\r\n", 7) << "含有 NUL 位元組的資料";
        QTest::newRow("bytes that are no Big5") << QByteArray("A\xFF\xFF") << "Big5 以外的編碼";
        QTest::newRow("a user-defined character") << QByteArray("A\x81\x40\r\n") << "";
    }
    void refusedFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, likelyForm);
        fmMsgEdit& f = fmMsgEdit::instance();
        writeBytes("in.txt", bytes);
        const QString name = QDir::toNativeSeparators(path("in.txt"));
        QStringList texts;
        QString shown;
        dlgtest::whenShown(&f, [&] {
            const size_t boxes = ui.boxes.size();
            f.setText(QStringLiteral("原來的訊息"));
            // Two answers on the same path, one for the load and one for the save that follows.
            fileAnswers = {path("in.txt"), path("in.txt")};
            f.cmdLoad->click();
            // The editor text after the load: the old message when the file is refused, the lossy
            // text when it was read with a character lost.
            shown = f.text();
            f.cmdSave->click();
            for (size_t i = boxes; i < ui.boxes.size(); ++i) texts << ui.boxes[i].text;
            f.cmdCancel->click();
        });
        QString msg;
        QVERIFY(!f.ShowForm(msg));
        QStringList expected;
        // A refused form gives a read refusal, an open failure, a save refusal and then the save
        // failure. A lossy read gives only the save refusal and the failure. In every case the
        // file's bytes are left untouched.
        if (!likelyForm.isEmpty()) {
            QCOMPARE(shown, QStringLiteral("原來的訊息"));
            expected << name + " 不是 Big5 文字檔(看來是 " + likelyForm +
                            "), 無法讀取; 請另存為 Big5 或含 BOM 的 UTF-8"
                     << "無法開啟SQL指令檔";
            expected << name + " 無法讀取(看來是 " + likelyForm + "), 存檔會蓋掉它, 無法存檔";
        } else {
            QCOMPARE(shown, QStringLiteral("A?@"));
            expected << name + " 含有無法辨識的字元(如造字), 存檔會失去這些字元, 無法存檔";
        }
        expected << "SQL指令存檔失敗";
        QCOMPARE(texts, expected);
        QFile in(path("in.txt"));
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), bytes);
    }

    void loadSaveRefusals() {
        QString t = "kept";
        QVERIFY(!fmMsgEdit::LoadText(path("missing.txt"), t));
        // A folder path is refused like a missing file, and t is not changed.
        QVERIFY(!fmMsgEdit::LoadText(dir.path(), t));  // a folder is no file
        QCOMPARE(t, QStringLiteral("kept"));
        // Saving an empty text fails and creates no file.
        QVERIFY(!fmMsgEdit::SaveText(path("empty.txt"), QString()));
        QVERIFY(!QFile::exists(path("empty.txt")));
        QVERIFY(!fmMsgEdit::SaveText(QString(), "x"));
        // A path inside a missing folder fails and raises a box naming SaveText.
        QVERIFY(!fmMsgEdit::SaveText(path("no/such/folder/x.txt"), "x"));
        QVERIFY(ui.boxes.back().text.contains("fmMsgEdit_SaveText"));
    }

    void largeFile() {
        QByteArray big;
        // Each line is 48 copies of one character plus CR LF, which is 50 characters.
        const QByteArray line = platform::AnsiCodec::encode(QString(48, QChar(0x8A0A)) + "\r\n");  // 98 bytes
        while (big.size() < 1024 * 1024) big += line;
        writeBytes("big.txt", big);
        QString t;
        QVERIFY(fmMsgEdit::LoadText(path("big.txt"), t));
        // 10700 lines are needed to reach 1 MiB (10700 × 98 bytes). They give 10700 × 50
        // characters minus the 2 of the last CR LF, which loading drops: 534998.
        QCOMPARE(t.size(), (big.size() / line.size()) * 50 - 2);
    }

    // Confirm returns (and stores) the first 512 characters; cancel and the close box store the
    // edited text and return false.
    void showForm() {
        fmMsgEdit& f = fmMsgEdit::instance();
        platform::SettingsStore::save("HX60", basBase::gsAppTitle, "SendMsg", "上次的訊息");
        QString shown, msg = "caller";
        // 300 + 2 + 300 = 602 characters, so keeping 512 cuts the result inside the run of b.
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

        // Cancel and the close box both store the edited text but never write msg.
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

    // A text that cannot be stored for the next edit (the per-user settings read-only) is
    // reported, naming the setting; the confirmed text still goes to the caller.
    void confirmedTextKeptWhenNotStored() {
        fmMsgEdit& f = fmMsgEdit::instance();
        platform::SettingsStore::save("HX60", basBase::gsAppTitle, "SendMsg", "上次的訊息");
        QString msg = "caller";
        // The boxes are cleared so that the count below holds only this slot's boxes.
        ui.boxes.clear();
        {
            // readOnly exists only inside this block. Its empty error() confirms the folder could
            // be made read-only; otherwise the test would prove nothing.
            testsupport::ReadOnly readOnly(dir.filePath("settings"));
            QVERIFY2(readOnly.error().isEmpty(), qPrintable(readOnly.error()));
            dlgtest::whenShown(&f, [&] {
                f.setText("今晚包廂全滿");
                f.cmdOK->click();
            });
            QVERIFY(f.ShowForm(msg));
        }
        QCOMPARE(msg, QStringLiteral("今晚包廂全滿"));
        QCOMPARE(ui.boxes.size(), size_t(1));
        const QString text = ui.boxes[0].text;
        QVERIFY2(text.contains("fmMsgEdit_ShowForm") &&
                     text.contains("HX60\\" + basBase::gsAppTitle + "\\SendMsg"),
                 qPrintable(text));
        // The failed save leaves the earlier stored message in place.
        QCOMPARE(stored(), QStringLiteral("上次的訊息"));
    }

    void buttons() {
        fmMsgEdit& f = fmMsgEdit::instance();
        writeBytes("m.txt", platform::AnsiCodec::encode("分店請注意\r\n"));
        QString msg;
        size_t boxes = 0;
        QString afterLoad, afterCancelledOpen;
        dlgtest::whenShown(&f, [&] {
            boxes = ui.boxes.size();
            // The four chooser openings, in order: load m.txt, a cancelled load, a load of a
            // missing file, a cancelled save. Each save after that gets its own answer.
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
            f.setText(QString("開店") + QChar(0));
            fileAnswers = {path("nul.txt")};
            f.cmdSave->click();  // a NUL: the file would not read back
            f.cmdCancel->click();
        });
        QVERIFY(!f.ShowForm(msg));
        QCOMPARE(afterLoad, QStringLiteral("分店請注意"));
        QCOMPARE(afterCancelledOpen, QStringLiteral("分店請注意"));
        QStringList texts;
        for (size_t i = boxes; i < ui.boxes.size(); ++i) {
            texts << ui.boxes[i].text;
            // Every box raised here uses the critical style.
            QCOMPARE(ui.boxes[i].style, int(platform::vbCritical));
        }
        // One box per failing step, in click order: the cancelled load, the missing file, the
        // cancelled save, the empty text, the emoji and the NUL.
        QCOMPARE(texts, (QStringList{"未指定檔名", "無法開啟SQL指令檔", "未指定檔名", "SQL指令存檔失敗",
                                     "訊息含有分店無法保存的字元(如表情符號或罕用字), 無法存檔",
                                     "訊息含有不可使用的字元, 無法存檔"}));
        QVERIFY(!QFile::exists(path("out.txt")));
        QVERIFY(!QFile::exists(path("emoji.txt")));
        QVERIFY(!QFile::exists(path("nul.txt")));
    }
};

QTEST_MAIN(TestMsgEdit)
#include "tst_msgedit.moc"
