// The set-up page: adding, deleting and saving stores, Enter in the store list, the ping address
// test, the remote-viewer launch and the query-date pick. Outside programs are small scripts that
// record how they were started.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>
#include <map>
#include <memory>

#include "admin/StoreAdmin.h"
#include "base/basBase.h"
#include "console/StoreListFile.h"
#include "console/fmKWEN.h"
#include "dialogs/DialogTest.h"
#include "dialogs/frmFgDate.h"
#include "platform/AnsiCodec.h"
#include "platform/StatusPanel.h"
#include "platform/TabStrip.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/BaseFixture.h"
#include "support/Shots.h"

namespace {

const char* const kKey = "k3Y#9z";
const QString kHeading = QStringLiteral("店名,IP,密碼,a,b,c");

QByteArray cp950(const QString& s) {
    return platform::AnsiCodec::encode(s);
}

// A store list file: the heading line and the given lines.
QByteArray listFile(const QStringList& stores) {
    QString t = kHeading + "\r\n";
    for (const QString& s : stores) t += s + "\r\n";
    return cp950(t);
}

const QStringList kThreeStores = {"台北店,127.0.0.2,pw1,,,", "台中店,127.0.0.3,pw2,,,",
                                  "高雄店,127.0.0.4,pw3,,,"};

// An X server of the test's own (Xvfb); it picks a free display and says which. A key held down
// repeats after kRepeatDelayMs.
constexpr int kRepeatDelayMs = 200;
class Xvfb {
  public:
    Xvfb() {
        m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp",
                                "-ardelay", QString::number(kRepeatDelayMs), "-arinterval", "20"});
        if (!m_server.waitForStarted(30000)) return;
        while (!m_server.canReadLine() && m_server.waitForReadyRead(30000)) {
        }
        const QByteArray number = m_server.readLine().trimmed();
        if (!number.isEmpty()) m_display = ":" + number;
    }
    ~Xvfb() {
        m_server.terminate();
        m_server.waitForFinished(30000);
    }
    QByteArray display() const { return m_display; }

  private:
    QProcess m_server;
    QByteArray m_display;
};

// A store's viewer port: it greets with the remote-desktop protocol's version and, once the
// viewer has sent its own, offers the kinds of security given.
class ViewerPortServer : public QObject {
  public:
    ViewerPortServer(const QByteArray& version, const QByteArray& security) {
        m_server.listen(QHostAddress(QStringLiteral("127.0.0.3")), 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this, version, security] {
            QTcpSocket* c = m_server.nextPendingConnection();
            ++connections;
            c->write(version);
            connect(c, &QTcpSocket::readyRead, c, [c, security] {
                if (c->bytesAvailable() < 12 || c->property("answered").toBool()) return;
                c->readAll();
                c->write(security);
                c->setProperty("answered", true);
            });
        });
    }
    QString port() const { return QString::number(m_server.serverPort()); }
    int connections = 0;

  private:
    QTcpServer m_server;
};

// A port of 127.0.0.3 where nothing listens.
QString closedPort() {
    QTcpServer s;
    s.listen(QHostAddress(QStringLiteral("127.0.0.3")), 0);
    return QString::number(s.serverPort());
}

}  // namespace

class tst_storelist : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_pf;
    std::unique_ptr<fmKWEN> m_form;
    QByteArray m_path;

    platform::ScriptedUi& ui() { return m_pf->ui; }
    QString file(const QString& name) const { return m_pf->path(name); }

    // A started main form on a fresh program folder with the given INI keys (the scrambler key
    // always) and store list file.
    fmKWEN* start(const QByteArray& ipText, std::map<QString, QString> ini = {}) {
        m_pf = std::make_unique<testsupport::ProgramFolder>();
        ini["ScrambleKey"] = kKey;
        for (const auto& [k, v] : ini) basBase::WriteINI(m_pf->path("HX60KW.INI"), "PARAM", k, v);
        m_pf->init();
        m_pf->writeFile("ip.txt", ipText);
        QDir(m_pf->dir.path()).mkdir("bin");
        m_form = std::make_unique<fmKWEN>();
        m_form->show();
        m_form->elaMsg->setCaption("-");
        return m_form.get();
    }

    // An executable shell script in the program folder's bin folder; "@DIR@" stands for that folder.
    QString script(const QString& name, QString body) {
        const QString bin = file("bin");
        const QString p = bin + "/" + name;
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(("#!/bin/sh\n" + body.replace("@DIR@", bin)).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
        return p;
    }
    QString readBin(const QString& name) const { return QString::fromUtf8(m_pf->readFile("bin/" + name)); }

    // The fake programs find their folder first on PATH; only the folder when alone.
    void pathFirst(bool alone = false) {
        qputenv("PATH",
                (file("bin") + (alone ? QString() : ":" + QString::fromLocal8Bit(m_path))).toLocal8Bit());
    }

    QStringList boxTexts() {
        QStringList t;
        for (const auto& b : ui().boxes) t << b.text;
        return t;
    }

  private slots:
    void initTestCase() { m_path = qgetenv("PATH"); }
    void cleanup() {
        qputenv("PATH", m_path);
        m_form.reset();
        m_pf.reset();
    }

    // ---- add, delete, save

    void addDeleteSave_data() {
        QTest::addColumn<QString>("defaultPwd");  // INI DefaultStorePWD; "@" protects the value
        QTest::addColumn<QString>("expectedPwd");
        QTest::newRow("not set") << ""
                                 << "";
        QTest::newRow("plain") << "1234"
                               << "1234";
        QTest::newRow("protected") << "@5678"
                                   << "5678";
    }
    void addDeleteSave() {
        QFETCH(QString, defaultPwd);
        QFETCH(QString, expectedPwd);
        basBase::gsScrambleKey = kKey;
        if (defaultPwd.startsWith('@')) defaultPwd = *StoreListFile::ProtectPWD(defaultPwd.mid(1));
        fmKWEN* f = start(listFile(kThreeStores), {{"DefaultStorePWD", defaultPwd}});

        f->cmdAddStore->click();
        QCOMPARE(f->fgIP->Rows(), 5);
        QCOMPARE(f->fgIP->Row(), 4);
        QCOMPARE(f->fgIP->Col(), 0);
        QCOMPARE(f->fgIP->rowCells(4).mid(0, 6).join(','), ",," + expectedPwd + ",,,");
        f->fgIP->setTextMatrix(4, 0, "新竹店");
        f->fgIP->setTextMatrix(4, 1, "127.0.0.5");
        f->fgIP->setTextMatrix(1, 2, "abc123");

        f->fgIP->setRow(2);
        f->cmdDelStore->click();
        QCOMPARE(f->fgIP->Rows(), 4);
        QCOMPARE(f->fgIP->TextMatrix(2, 0), QString("高雄店"));
        // Nothing reaches the file or the store picker before the save.
        QCOMPARE(f->fgStore->Rows(), 4);

        f->cmdSave->click();
        const QStringList lines = platform::AnsiCodec::decode(m_pf->readFile("ip.txt")).split("\r\n");
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], kHeading);
        QVERIFY(lines[1].startsWith("台北店,127.0.0.2,@PWD:"));
        QVERIFY(lines[3].startsWith("新竹店,127.0.0.5,@PWD:"));
        QVERIFY(lines[3].endsWith(",,,"));
        QCOMPARE(lines[4], QString());
        QCOMPARE(f->fgStore->Rows(), 4);
        QCOMPARE(f->fgStore->TextMatrix(2, 0), QString("高雄店"));
        QCOMPARE(f->fgStore->TextMatrix(3, 2), expectedPwd);
        QCOMPARE(f->fgStore->TextMatrix(1, 2), QString("abc123"));
        QCOMPARE(f->fgStore->TextMatrix(2, 2), QString("pw3"));
        QVERIFY(f->fgStore->ColHidden(1));
        QVERIFY(ui().boxes.empty());
    }

    void emptyList() {
        fmKWEN* f = start(listFile({}));
        // Heading row current: nothing to delete.
        f->fgIP->setRow(0);
        f->cmdDelStore->click();
        QCOMPARE(f->fgIP->Rows(), 1);

        f->cmdSave->click();
        QCOMPARE(m_pf->readFile("ip.txt"), cp950(kHeading + "\r\n"));
        QCOMPARE(f->fgStore->Rows(), 1);

        f->cmdAddStore->click();
        QCOMPARE(f->fgIP->Rows(), 2);
        QCOMPARE(f->fgIP->Row(), 1);
        QCOMPARE(f->fgIP->Col(), 0);
    }

    // Quotes in the list are text: each line is its own store in the list, the picker and the
    // live page, with its own address and password, and a save writes the names back unchanged.
    void quotedNamesKeepTheirStores() {
        const QStringList stores = {"\"好記\"小吃,127.0.0.2,pw1,,,", "\"台中,127.0.0.3,pw2,,,",
                                    "高雄\"店,127.0.0.4,\"pw3\",,,"};
        const QStringList names = {"\"好記\"小吃", "\"台中", "高雄\"店"};
        fmKWEN* f = start(listFile(stores));
        auto check = [&](platform::Grid* g) {
            QCOMPARE(g->Rows(), 4);
            for (int k = 1; k <= 3; ++k) {
                QCOMPARE(g->TextMatrix(k, 0), names[k - 1]);
                QCOMPARE(g->TextMatrix(k, 1), QString("127.0.0.%1").arg(k + 1));
            }
            QCOMPARE(g->TextMatrix(3, 2), QString("\"pw3\""));
        };
        check(f->fgIP);
        check(f->fgStore);
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(f->elaStoreName[size_t(k)]->Caption(), names[k]);
            QCOMPARE(f->elaStoreName[size_t(k)]->property("Tag").toString(),
                     QString("127.0.0.%1").arg(k + 2));
        }

        f->cmdSave->click();
        QVERIFY(ui().boxes.empty());
        const QStringList lines = platform::AnsiCodec::decode(m_pf->readFile("ip.txt")).split("\r\n");
        QCOMPARE(lines.size(), 5);
        for (int k = 1; k <= 3; ++k) QVERIFY(lines[k].startsWith(names[k - 1] + ",127.0.0."));
        check(f->fgStore);  // reloaded from the saved file
    }

    // A refused save names the row and the column, keeps the old file byte for byte and the old
    // store picker.
    void refusedSave_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("box");
        const QString parted = "含有逗號或控制字元(如 Tab、換行), 無法存檔";
        const QString unusablePwd =
            "第 1 列第 3 欄(密碼)含有不可使用的字元(如 Tab、換行等控制字元), 無法存檔";
        QTest::newRow("comma in a name") << 0 << "台中,西區"
                                         << "第 1 列第 1 欄(店名)" + parted;
        // A NUL would make the next start take the list for UTF-16 and refuse it.
        QTest::newRow("NUL in a name") << 0 << QString("台中") + QChar(0) + "店"
                                       << "第 1 列第 1 欄(店名)" + parted;
        QTest::newRow("NUL in a note") << 4 << QString(QChar(0)) << "第 1 列第 5 欄(b)" + parted;
        QTest::newRow("escape in an address") << 1 << "127.0.0.3\x1b"
                                              << "第 1 列第 2 欄(IP)" + parted;
        QTest::newRow("Tab in a password") << 2 << "pw\t2" << unusablePwd;
        QTest::newRow("line end in a password") << 2 << "pw\r\n" << unusablePwd;
        QTest::newRow("password that cannot be protected")
            << 2 << "密功"
            << "第 1 列第 3 欄(密碼)含有無法加密的字元, 無法存檔";
        // The login frame is CP950: the store would get "?".
        QTest::newRow("password outside Big5")
            << 2 << "pw😀"
            << "第 1 列第 3 欄(密碼)含有分店無法保存的字元(如表情符號或罕用字), 無法存檔";
        QTest::newRow("end mark in a password") << 2 << QString("pw") + QChar(3) << unusablePwd;
        QTest::newRow("NUL in a password") << 2 << QString("pw") + QChar(0) << unusablePwd;
        // The file is CP950: these would come back as "?".
        const QString unkept = "含有檔案無法保存的字元(如表情符號或罕用字), 無法存檔";
        QTest::newRow("emoji in a name") << 0 << "店😀"
                                         << "第 1 列第 1 欄(店名)" + unkept;
        QTest::newRow("CJK outside Big5 in a name") << 0 << "㐀記"
                                                    << "第 1 列第 1 欄(店名)" + unkept;
        QTest::newRow("emoji in an address") << 1 << "127.0.0.3😀"
                                             << "第 1 列第 2 欄(IP)" + unkept;
    }
    void refusedSave() {
        QFETCH(int, col);
        QFETCH(QString, cell);
        QFETCH(QString, box);
        fmKWEN* f = start(listFile(kThreeStores));
        const QByteArray before = m_pf->readFile("ip.txt");
        f->fgIP->setTextMatrix(1, 0, "台北,東區");
        f->cmdDelStore->click();  // row 1 is current: 台北,東區 goes, 台中店 follows
        f->fgIP->setTextMatrix(1, col, cell);
        f->cmdSave->click();
        QCOMPARE(m_pf->readFile("ip.txt"), before);
        QCOMPARE(f->fgStore->Rows(), 4);
        QCOMPARE(f->fgStore->TextMatrix(1, 0), QString("台北店"));
        QCOMPARE(boxTexts(), QStringList{box});
    }

    // One rule for every password typed, over the characters: the store list's password cell, the
    // common connection password and an operator's password refuse alike exactly a control
    // character or one that Big5 lacks, whatever else each then asks. Every control character and
    // a seeded sample of the rest go through the list's save; the whole plane through the others.
    void everyTypedPasswordOneRule() {
        fmKWEN* f = start(listFile(kThreeStores));
        const auto ruleRefusal = [](const QString& text) {
            return text.contains("不可使用的字元") || text.contains("分店無法保存的字元");
        };
        const auto stores = [](const QString& pw) {
            bool control = false;
            for (QChar c : pw) control = control || c.category() == QChar::Other_Control;
            return !control && platform::AnsiCodec::holds(pw);
        };
        QList<char16_t> sample;
        for (char16_t u = 0; u <= 0xA0; ++u)
            if (QChar(u).category() == QChar::Other_Control) sample << u;
        QRandomGenerator rng(59);
        while (sample.size() < 400) {
            const auto u = char16_t(rng.bounded(0x20, 0x10000));
            if (!QChar(u).isSurrogate()) sample << u;
        }
        for (char16_t u : sample) {
            const QString pw = QString("p") + QChar(u);
            ui().boxes.clear();
            f->fgIP->setTextMatrix(1, 2, pw);
            f->cmdSave->click();
            QVERIFY2(ruleRefusal(boxTexts().join('|')) == !stores(pw), qPrintable(QString::number(u, 16)));
        }
        for (uint u = 0; u < 0x10000; ++u) {
            if (QChar(char16_t(u)).isSurrogate()) continue;
            const QString pw = QString("p") + QChar(char16_t(u));
            const bool refused = !stores(pw);
            QVERIFY2(ruleRefusal(admin::ScramblePassword(pw).refusal) == refused,
                     qPrintable(QString::number(u, 16)));
            QVERIFY2(ruleRefusal(admin::OperatorPasswordHex(pw).refusal) == refused,
                     qPrintable(QString::number(u, 16)));
        }
    }

    // The same list as Big5, as UTF-8 with and without the byte-order mark, and as UTF-16: a form
    // that is read is kept by the save; one that is not is refused at load with the file and its
    // form named, and the save then never replaces it. Big5 with a character the code page's table
    // lacks (a user-defined one) is read with "?", and the save is refused, so it is not lost.
    void listFileForms_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("likelyForm");  // empty: read
        QTest::addColumn<bool>("saves");
        const QString text = kHeading + "\r\n" + kThreeStores.join("\r\n") + "\r\n";
        QByteArray utf16("\xFF\xFE");
        utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        QByteArray userDefined = cp950(text);
        userDefined.insert(userDefined.indexOf("127.0.0.3") - 1, "\x81\x40");  // 台中店 + a user-defined one
        QTest::newRow("Big5") << cp950(text) << "" << true;
        QTest::newRow("UTF-8 with the mark") << "\xEF\xBB\xBF" + text.toUtf8() << "" << true;
        QTest::newRow("UTF-8 without the mark") << text.toUtf8() << "UTF-8 (無 BOM)" << false;
        QTest::newRow("UTF-16") << utf16 << "UTF-16" << false;
        QTest::newRow("Big5 with a user-defined character") << userDefined << "" << false;
        QByteArray nulInName = cp950(text);
        nulInName.insert(nulInName.indexOf("127.0.0.3") - 3, '\0');  // between 中 and 店 of 台中店
        QTest::newRow("Big5 with a NUL in a name") << nulInName << "含有 NUL 位元組的資料" << false;
        QTest::newRow("UTF-16 without the mark")
            << QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2) << "UTF-16" << false;
    }
    void listFileForms() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, likelyForm);
        QFETCH(bool, saves);
        fmKWEN* f = start(bytes);
        const QString path = QDir::toNativeSeparators(file("ip.txt"));
        if (likelyForm.isEmpty()) {
            QCOMPARE(f->fgIP->Rows(), 4);
            QCOMPARE(f->fgIP->TextMatrix(0, 0), QString("店名"));
            QCOMPARE(f->fgStore->TextMatrix(3, 0), QString("高雄店"));
            QVERIFY(ui().boxes.empty());
        } else {
            QCOMPARE(f->fgIP->Rows(), 1);
            QCOMPARE(f->fgStore->Rows(), 1);
            QCOMPARE(boxTexts().value(0), path + " 不是 Big5 文字檔(看來是 " + likelyForm +
                                              "), 無法讀取; 請另存為 Big5 或含 BOM 的 UTF-8");
            f->cmdAddStore->click();
        }
        ui().boxes.clear();
        f->fgIP->setTextMatrix(1, 0, "新北店");
        f->cmdSave->click();
        if (!saves) {
            QCOMPARE(m_pf->readFile("ip.txt"), bytes);
            QCOMPARE(boxTexts().size(), 1);
            QVERIFY2(boxTexts()[0].startsWith(path) && boxTexts()[0].endsWith("無法存檔"),
                     qPrintable(boxTexts()[0]));
            return;
        }
        QVERIFY(ui().boxes.empty());
        const QByteArray saved = m_pf->readFile("ip.txt");
        const bool utf8 = bytes.startsWith("\xEF\xBB\xBF");
        QCOMPARE(saved.startsWith("\xEF\xBB\xBF"), utf8);
        const QString back = utf8 ? QString::fromUtf8(saved.mid(3)) : platform::AnsiCodec::decode(saved);
        QVERIFY(back.startsWith(kHeading + "\r\n新北店,127.0.0.2,@PWD:"));
        QVERIFY(back.contains("\r\n高雄店,127.0.0.4,@PWD:"));
        QCOMPARE(f->fgStore->TextMatrix(1, 0), QString("新北店"));
    }

    // ---- Enter in the list

    void typeAndEnter() {
        fmKWEN* f = start(listFile(kThreeStores));
        QVERIFY(f->tabPage->setCurrTab(fmKWEN::kSettingsPage));
        f->MgtSet("OPEN");
        f->activateWindow();
        QApplication::setActiveWindow(f);
        QTableView* body = dlgtest::gridView(f->fgIP, false);
        QVERIFY(body);
        f->fgIP->Select(1, 0);
        body->setFocus();
        QCoreApplication::processEvents();

        // Typing replaces the cell; Enter keeps the typed text and moves on like Tab, as it does
        // outside the typing; the last column moves on to the next row.
        QTest::keyClicks(body, "L");
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != body);
        QTest::keyClicks(editor, "in");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(f->fgIP->TextMatrix(1, 0), QString("Lin"));
        QCOMPARE(f->fgIP->Row(), 1);
        QCOMPARE(f->fgIP->Col(), 1);
        QTest::keyClick(body, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(f->fgIP->Col(), 2);
        f->fgIP->Select(1, 5);
        QTest::keyClick(body, Qt::Key_Enter, Qt::KeypadModifier);
        QCoreApplication::processEvents();
        QCOMPARE(f->fgIP->Row(), 2);
        QCOMPARE(f->fgIP->Col(), 0);
    }

    // ---- the address test and the viewer: their checks in order

    void checks_data() {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("ip");  // replaces the current row's address unless null
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("pingMsg");  // null: no message
        QTest::addColumn<QString>("vncMsg");
        const QByteArray three = listFile(kThreeStores);
        const QString noIP = QStringLiteral("沒有設定客戶的IP");
        QTest::newRow("no store") << listFile({}) << 0 << QString() << "5901"
                                  << "客戶列表內無客戶"
                                  << "客戶列表內無客戶";
        QTest::newRow("heading row") << three << 0 << QString() << ""
                                     << "請選擇一個客戶"
                                     << "請選擇一個客戶";
        QTest::newRow("port blanks, before the address") << three << 1 << ""
                                                         << "   " << QString() << "請輸入連接埠號碼";
        QTest::newRow("port as option") << three << 1 << ""
                                        << "-listen" << QString() << "請輸入連接埠號碼";
        QTest::newRow("address empty") << three << 1 << ""
                                       << "5901" << QString() << noIP;
        QTest::newRow("address blanks") << three << 1 << "   "
                                        << "5901" << noIP << noIP;
        QTest::newRow("address as option") << three << 2 << "-f"
                                           << "5901" << noIP << noIP;
        QTest::newRow("address with options after") << three << 2 << "127.0.0.1 -s 65000"
                                                    << "5901" << noIP << noIP;
        QTest::newRow("address with tab") << three << 2 << "127.0.0.1\t-c"
                                          << "5901" << noIP << noIP;
    }
    void checks() {
        QFETCH(QByteArray, list);
        QFETCH(int, row);
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(QString, pingMsg);
        QFETCH(QString, vncMsg);
        fmKWEN* f = start(list);
        basBase::WriteINI(file("HX60KW.INI"), "PARAM", "VNCViewer", file("bin/viewer"));
        script("ping", "echo ran > @DIR@/ping.ran\n");
        script("viewer", "echo ran > @DIR@/viewer.ran\n");
        pathFirst();
        f->fgIP->setRow(row);
        if (!ip.isNull()) f->fgIP->setTextMatrix(row, 1, ip);
        f->txtVNC_Port->setText(port);
        QApplication::clipboard()->setText("before");

        f->cmdECHO->click();
        QCOMPARE(f->elaMsg->Caption(), pingMsg.isNull() ? QString("-") : pingMsg);
        f->elaMsg->setCaption("-");
        f->cmdVNC->click();
        QCOMPARE(f->elaMsg->Caption(), vncMsg);

        QVERIFY(!QFile::exists(file("bin/ping.ran")));
        QVERIFY(!QFile::exists(file("bin/viewer.ran")));
        QCOMPARE(QApplication::clipboard()->text(), QString("before"));
        QVERIFY(f->frmPingOutput == nullptr || f->frmPingOutput->isHidden());
        QVERIFY(ui().boxes.empty());
    }

    // ---- the address test runs ping with an argument list

    void pingRuns() {
        fmKWEN* f = start(listFile(kThreeStores));
        script("ping",
               "printf '%s\\n' \"$@\" > @DIR@/ping.args\n"
               "echo \"PING $5: 56 data bytes\"\n"
               "echo \"64 bytes from $5: icmp_seq=0 ttl=64\"\n");
        pathFirst();
        f->fgIP->setRow(2);
        f->fgIP->setTextMatrix(2, 1, " 127.0.0.3 ");

        // Seen from an event that runs while ping runs.
        bool sawDuring = false, enabledDuring = true, windowDuring = false;
        QTimer::singleShot(0, f, [&] {
            sawDuring = true;
            enabledDuring = f->cmdECHO->isEnabled();
            windowDuring = f->frmPingOutput && f->frmPingOutput->isVisible();
        });
        f->cmdECHO->click();

        QCOMPARE(readBin("ping.args"), QString("-c\n4\n-W\n3\n127.0.0.3\n"));
        QVERIFY(sawDuring);
        QVERIFY(!enabledDuring);
        QVERIFY(windowDuring);
        QVERIFY(f->cmdECHO->isEnabled());
        QVERIFY(f->txtPingOutput->isReadOnly());
        QCOMPARE(f->txtPingOutput->toPlainText(),
                 QString("PING 127.0.0.3: 56 data bytes\n64 bytes from 127.0.0.3: icmp_seq=0 ttl=64\n"));
        QVERIFY(ui().boxes.empty());

        // Without a ping program: the error is reported under the handler's name, the button comes back.
        pathFirst(true);
        QFile::remove(file("bin/ping"));
        f->cmdECHO->click();
        QCOMPARE(ui().boxes.size(), size_t(1));
        QVERIFY(ui().boxes[0].text.contains("cmdECHO_Click"));
        QVERIFY(f->cmdECHO->isEnabled());
    }

    // ---- the remote viewer

    // The viewer starts with the address and the port; then, unless the user answers the prompt,
    // the port goes into the viewer's password prompt, found by its title among the viewer's
    // windows every quarter of a second for two seconds. What answers at the store's port is
    // looked at before the viewer starts; when no prompt comes the status line says why: no
    // xdotool, another viewer's prompt already up, nothing answering at the store, a store that
    // asks no password, or else that the prompt did not come.
    void viewerStarts_data() {
        QTest::addColumn<QString>("argsForm");     // INI VNCViewerArgs; empty: the default
        QTest::addColumn<bool>("askPwd");          // 遠端監控時詢問密碼
        QTest::addColumn<QByteArray>("version");   // the store port's greeting; null: nothing listens
        QTest::addColumn<QByteArray>("security");  // the kinds of security it offers
        QTest::addColumn<QString>("windows");      // the viewer's prompt windows; null: no xdotool
        QTest::addColumn<QString>("others");       // prompt windows of every process
        QTest::addColumn<QString>("expectedArgs");
        QTest::addColumn<QString>("message");  // "": typed; "@" stands for the port
        const QByteArray v38("RFB 003.008\n"), password("\x02\x01\x02", 3), none("\x01\x01", 2);
        const QString untyped = "未出現密碼視窗, 請在遠端監控視窗輸入 @ 後按 Enter";
        QTest::newRow("default form, typed into the viewer's window")
            << "" << false << v38 << password << "4242"
            << "4242"
            << "127.0.0.3::@\n"
            << "";
        QTest::newRow("configured form, option checked")
            << "-Shared \"-passwd x\" {ip}:{PORT}" << true << v38 << password << "4242"
            << "4242"
            << "-Shared\n-passwd x\n127.0.0.3:@\n"
            << "";
        QTest::newRow("no window of the viewer, the store asks a password")
            << "{IP}::{PORT}" << false << v38 << password << ""
            << ""
            << "127.0.0.3::@\n"
            << untyped;
        QTest::newRow("an older store's server asking a password")
            << "{IP}::{PORT}" << false << QByteArray("RFB 003.003\n") << QByteArray("\0\0\0\x02", 4) << ""
            << ""
            << "127.0.0.3::@\n"
            << untyped;
        QTest::newRow("the store asks no password") << "{IP}::{PORT}" << false << v38 << none << ""
                                                    << ""
                                                    << "127.0.0.3::@\n"
                                                    << "分店 127.0.0.3 的遠端監控不需要密碼, 未輸入密碼";
        QTest::newRow("an older store's server asking no password")
            << "{IP}::{PORT}" << false << QByteArray("RFB 003.003\n") << QByteArray("\0\0\0\x01", 4) << ""
            << ""
            << "127.0.0.3::@\n"
            << "分店 127.0.0.3 的遠端監控不需要密碼, 未輸入密碼";
        QTest::newRow("nothing listens at the store")
            << "{IP}::{PORT}" << false << QByteArray() << QByteArray() << ""
            << ""
            << "127.0.0.3::@\n"
            << "分店 127.0.0.3:@ 沒有回應, 請確認分店的遠端監控已啟動";
        QTest::newRow("another viewer's prompt is up")
            << "{IP}::{PORT}" << false << v38 << password << ""
            << "777"
            << "127.0.0.3::@\n"
            << "已有另一個遠端監控的密碼視窗開著, 請先輸入密碼或關閉它";
        QTest::newRow("no xdotool") << "{IP}::{PORT}" << false << v38 << password << QString() << QString()
                                    << "127.0.0.3::@\n"
                                    << "找不到 xdotool, 請在遠端監控視窗輸入 @ 後按 Enter";
    }
    void viewerStarts() {
        QFETCH(QString, argsForm);
        QFETCH(bool, askPwd);
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, security);
        QFETCH(QString, windows);
        QFETCH(QString, others);
        QFETCH(QString, expectedArgs);
        QFETCH(QString, message);
        fmKWEN* f = start(listFile(kThreeStores));
        ui().realTimeScale = 1.0;  // the store's port answers on the loopback as it comes
        std::unique_ptr<ViewerPortServer> store;
        if (!version.isNull()) store = std::make_unique<ViewerPortServer>(version, security);
        const QString port = store ? store->port() : closedPort();
        expectedArgs.replace("@", port);
        message.replace("@", port);
        basBase::WriteINI(file("HX60KW.INI"), "PARAM", "VNCViewer", file("bin/viewer"));
        if (!argsForm.isEmpty()) basBase::WriteINI(file("HX60KW.INI"), "PARAM", "VNCViewerArgs", argsForm);
        script("viewer", "printf '%s\\n' \"$$\" \"$@\" end > @DIR@/viewer.args\n");
        if (!windows.isNull())
            script("xdotool",
                   "printf '%s|' \"$@\" >> @DIR@/xdotool.log\necho >> @DIR@/xdotool.log\n"
                   "if [ \"$1\" = search ]; then case \"$*\" in *--pid*) echo '" +
                       windows + "';; *) echo '" + others +
                       "';; esac; fi\n"
                       "if [ \"$1\" = getwindowfocus ]; then echo '" +
                       windows +
                       "'; fi\n"
                       // Enter closes the viewer's prompt: the tool then fails on the key's release.
                       "case \"$*\" in *Return*) exit 1;; esac\n");
        pathFirst(true);
        f->chkInputVNCPwd->setChecked(askPwd);
        f->fgIP->setRow(2);
        f->txtVNC_Port->setText(port);
        const int slept = ui().sleptMs;

        f->cmdVNC->click();

        QCOMPARE(QApplication::clipboard()->text(), port);
        QTRY_VERIFY_WITH_TIMEOUT(readBin("viewer.args").endsWith("end\n"), 30000);
        const QString got = readBin("viewer.args");
        const QString pid = got.section('\n', 0, 0);
        QCOMPARE(got.section('\n', 1), expectedArgs + "end\n");
        QVERIFY(ui().boxes.empty());
        // The store's port is looked at once, only when the console is to type the password.
        if (store) QCOMPARE(store->connections, askPwd || windows.isNull() ? 0 : 1);

        const QString log = readBin("xdotool.log");
        const QString search = "search|--all|--onlyvisible|--pid|" + pid + "|--name|^VNC authentication|\n";
        if (askPwd) {
            // The user answers the prompt and is given two seconds for it to come up.
            QCOMPARE(log, QString());
            QVERIFY(ui().sleptMs - slept >= 2000);
            QCOMPARE(f->elaMsg->Caption(), QString("-"));
        } else if (message.isEmpty()) {
            // Each key pressed to the prompt, released at once through the display's keyboard
            // and then to the prompt.
            QString keys;
            for (QChar c : port + '\r')
                keys += QString("keydown|--window|4242|%1|keyup|%1|keyup|--window|4242|%1|")
                            .arg(c == '\r' ? QString("Return")
                                           : QString("U%1").arg(c.unicode(), 4, 16, QChar('0')));
            QCOMPARE(log, search + "windowfocus|4242|\ngetwindowfocus|\n" + keys + "\n");
            QVERIFY(ui().sleptMs - slept < 2000);  // the prompt was there at once
            QCOMPARE(f->elaMsg->Caption(), QString("-"));
        } else {
            QVERIFY(!log.contains("keydown"));
            if (!windows.isNull()) QVERIFY(log.startsWith(search.repeated(9)));
            QCOMPARE(ui().sleptMs - slept >= 2000, !windows.isNull());  // no tool: nothing to wait for
            QCOMPARE(f->elaMsg->Caption(), message);
            testsupport::SaveShot(f, QString("vnc_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
            // The hint stands while the viewer waits for the user: the end of the live page's start
            // delay and the clears of the replies that come meanwhile leave it; another text
            // replaces it.
            f->fvStartTicks = 9;
            f->TimerStart_Timer();
            f->Timer2->stop();
            QCOMPARE(f->elaMsg->Caption(), message);
            f->elaMsg->setCaption(QString());
            QCOMPARE(f->elaMsg->Caption(), message);
            QCOMPARE(f->elaMsg->toolTip(), message);  // the whole line, where the panel cuts it
            // The user's click on the line takes it away.
            QTest::mouseClick(f->elaMsg, Qt::LeftButton);
            QCOMPARE(f->elaMsg->Caption(), QString());
            f->elaMsg->setStandingCaption(message);
            f->elaMsg->setCaption("請先選取要連接的分店..");
            f->elaMsg->setCaption(QString());
            QCOMPARE(f->elaMsg->Caption(), QString());
        }
    }

    // On a real X display, with the real xdotool and a stand-in viewer that makes its own window
    // the active one: the port and Enter go into the password prompt only, which is given the focus
    // first; a viewer that asks whether to connect again instead gets no key, and the status line
    // says the prompt did not come. The prompt closes on the press of Enter, as the viewer's does:
    // afterwards no key is held down on the display and no Return reaches the viewer's window.
    void viewerPromptOnADisplay_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("password prompt") << "prompt";
        QTest::newRow("asks to connect again") << "reconnect";
    }
    void viewerPromptOnADisplay() {
        QFETCH(QString, mode);
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
            QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("Xvfb and xdotool are needed");
        Xvfb x;
        QVERIFY(!x.display().isEmpty());
        const QByteArray display = qgetenv("DISPLAY");
        qputenv("DISPLAY", x.display());
        fmKWEN* f = start(listFile(kThreeStores));
        const QString report = file("viewer.report");
        basBase::WriteINI(file("HX60KW.INI"), "PARAM", "VNCViewer", HX_BIN_DIR "/viewer_standin");
        basBase::WriteINI(file("HX60KW.INI"), "PARAM", "VNCViewerArgs",
                          "--mode " + mode + " --report \"" + report + "\" {IP}::{PORT}");
        f->chkInputVNCPwd->setChecked(false);
        f->fgIP->setRow(2);
        f->txtVNC_Port->setText("5901");
        // The console's first pause for the prompt lasts until the stand-in's windows are up
        // (however long that takes the machine), so the prompt is there when next looked for. It
        // comes after the console's look at the store's port, which moves the clock 1.5 s at most.
        auto readReport = [&] {
            QFile r(report);
            return r.open(QIODevice::ReadOnly) ? QString::fromUtf8(r.readAll()) : QString();
        };
        ui().after(1501, [&] {
            QElapsedTimer t;
            t.start();
            while (!readReport().contains("ready") && t.elapsed() < 60000) QThread::msleep(20);
        });

        f->cmdVNC->click();

        QTRY_VERIFY_WITH_TIMEOUT(readReport().startsWith("ready "), 30000);
        const QString ready = readReport().section('\n', 0, 0);
        if (mode == "prompt") {
            QTRY_VERIFY_WITH_TIMEOUT(readReport().contains("prompt:"), 30000);
            QVERIFY2(readReport().contains("\nprompt:5901\n"), qPrintable(readReport()));
            QCOMPARE(f->elaMsg->Caption(), QString("-"));
        } else {
            // Nothing listens at the store's port here: the viewer asks to connect again.
            QCOMPARE(f->elaMsg->Caption(),
                     QString("分店 127.0.0.3:5901 沒有回應, 請確認分店的遠端監控已啟動"));
        }
        if (mode == "prompt") QTRY_VERIFY_WITH_TIMEOUT(readReport().contains("\nactive\n"), 30000);
        QProcess keys;
        keys.start(HX_BIN_DIR "/viewer_standin", {"--keys-down"});
        QVERIFY(keys.waitForFinished(30000));
        QCOMPARE(keys.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(keys.readAllStandardOutput()), QString());  // no key held down
        // A key left down would have repeated by now.
        QTest::qWait(2 * kRepeatDelayMs);
        QVERIFY2(!readReport().contains(" - viewer:"),
                 qPrintable(readReport()));  // the viewer's window got no key
        QVERIFY2(!readReport().contains("Connection failed:"), qPrintable(readReport()));
        QProcess::execute("kill", {ready.section(' ', 1)});
        if (display.isNull())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", display);
    }

    void viewerMissing() {
        fmKWEN* f = start(listFile(kThreeStores), {{"VNCViewer", "no-such-viewer"}});
        pathFirst(true);
        f->fgIP->setRow(1);
        f->txtVNC_Port->setText("5901");
        f->cmdVNC->click();
        QCOMPARE(ui().boxes.size(), size_t(1));
        QVERIFY(ui().boxes[0].text.contains("fmHX60KW_cmdVNC_Click"));
        QVERIFY(ui().sleptMs < 2000);  // no wait for a viewer that never started
    }

    // ---- the query-date pick

    void datePick() {
        fmKWEN* f = start(listFile(kThreeStores));
        dialogs::frmFgDate& cal = dialogs::frmFgDate::instance();
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);

        // A day picked: the box shows it in the display format.
        dlgtest::whenShown(&cal, [&] {
            for (int r = 1; r < cal.fgCal->Rows(); ++r)
                for (int c = 0; c < cal.fgCal->Cols(); ++c)
                    if (cal.fgCal->TextMatrix(r, c).trimmed() == "25")
                        return dlgtest::clickCell(cal.fgCal, r, c);
        });
        QCoreApplication::sendEvent(f->txtOPDate, &dbl);
        dlgtest::drain();
        QCOMPARE(f->txtOPDate->text(), QString("2026/12/25"));

        // Cancelled: the box keeps its text.
        f->txtOPDate->setText("2026/01/02");
        dlgtest::whenShown(&cal, [&] { cal.cmdExit->click(); });
        f->txtOPDate_DblClick();
        dlgtest::drain();
        QCOMPARE(f->txtOPDate->text(), QString("2026/01/02"));
        QVERIFY(ui().boxes.empty());
    }
};

QTEST_MAIN(tst_storelist)
#include "tst_storelist.moc"
