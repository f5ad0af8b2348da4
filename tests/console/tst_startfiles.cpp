// The starting files a new installation gets (examples/HX60KW.INI and examples/ip.txt, copied into
// the program folder by scripts/run.sh when missing), read and written through the console's own
// readers and writers: Big5 text with CR LF line ends, every key read as its comment says, no key
// hidden in a comment, the six store list headings kept through a save.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtTest>
#include <functional>
#include <memory>

#include "base/basBase.h"
#include "console/fmKWEN.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/SettingsStore.h"
#include "platform/StatusPanel.h"
#include "platform/WholeFile.h"
#include "support/BaseFixture.h"
#include "support/HeldProcess.h"

namespace {

QByteArray shipped(const QString& name) {
    QFile f(QStringLiteral(HX_SOURCE_DIR "/examples/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QStringList kHeadings = {"分店名", "IP位址", "密碼", "備註1", "備註2", "備註3"};

QStringList headings(const platform::Grid* g) {
    QStringList out;
    for (int c = 0; c < g->Cols(); ++c) out << g->TextMatrix(0, c);
    return out;
}

// The entries of a folder, hidden ones included.
QStringList entriesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A save made in a process of its own that the disk stops half way (the file-size limit): killed
// there (the program stopped between its copy and the rename), or, with hold, kept there as a
// running save until the test kills it.
std::unique_ptr<testsupport::HeldProcess> stoppedSave(const std::function<void()>& save, bool hold) {
    return std::make_unique<testsupport::HeldProcess>([&] {
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        if (hold) {
            struct sigaction wait {};
            wait.sa_handler = [](int) { testsupport::HeldProcess::Hold(); };
            ::sigaction(SIGXFSZ, &wait, nullptr);
        } else {
            ::signal(SIGXFSZ, SIG_DFL);
        }
        save();
    });
}

}  // namespace

class tst_startfiles : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_pf;

    // A program folder holding the two shipped files as they are.
    void install() {
        m_pf = std::make_unique<testsupport::ProgramFolder>();
        m_pf->writeFile("ip.txt", shipped("ip.txt"));
        m_pf->init(shipped("HX60KW.INI"));
    }
    QString ini() const { return m_pf->path("HX60KW.INI"); }

  private slots:
    void cleanup() { m_pf.reset(); }

    // Both files are Big5 that reads back byte for byte, with CR LF after every line.
    void bytes_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("settings") << "HX60KW.INI";
        QTest::newRow("store list") << "ip.txt";
    }
    void bytes() {
        QFETCH(QString, name);
        const QByteArray b = shipped(name);
        QVERIFY(!b.isEmpty());
        QVERIFY(!b.startsWith("\xEF\xBB\xBF"));
        QVERIFY(b.endsWith("\r\n"));
        QCOMPARE(b.count('\n'), b.count("\r\n"));
        QCOMPARE(b.count('\r'), b.count("\r\n"));
        const QString text = platform::AnsiCodec::decode(b);
        QVERIFY(!text.contains(QChar(0xFFFD)) && !text.contains('?'));
        QCOMPARE(platform::AnsiCodec::encode(text), b);
    }

    // Every key of the example reads as written; the keys named only in comments read empty.
    void settingsRead_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        for (const auto& [k, v] :
             std::initializer_list<std::pair<const char*, const char*>>{{"ScrambleKey", ""},
                                                                        {"PORTNO", "3501"},
                                                                        {"APID", "HX60"},
                                                                        {"ConnectTimeOut", "60"},
                                                                        {"FontSize", "14"},
                                                                        {"DefUserID", ""},
                                                                        {"CustName", ""},
                                                                        {"LocalDB", ""},
                                                                        {"MsgDB", ""},
                                                                        {"DefaultStorePWD", ""},
                                                                        {"VNCViewer", "xtigervncviewer"},
                                                                        {"VNCViewerArgs", "{IP}::{PORT}"},
                                                                        {"TCP_VNC_PWD", ""}})
            QTest::newRow(k) << k << v;
    }
    void settingsRead() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        install();
        QCOMPARE(basBase::ReadINI(ini(), "PARAM", key), value);
    }

    // The placeholder key leaves the key unset (not a shared default key), and the console says
    // so; once the site's key is put in, the console's own writes keep every comment line.
    void keyPlaceholder() {
        install();
        QVERIFY(!basBase::ScrambleKeyReady());
        QVERIFY(basBase::ScrambleKeyMessage().contains(QStringLiteral("未設定")));

        basBase::WriteINI(ini(), "PARAM", "ScrambleKey", "k3Y#9z");
        basBase::WriteINI(ini(), "PARAM", "TCP_VNC_PWD", "x");
        m_pf->init();
        QVERIFY(basBase::ScrambleKeyReady());
        const QStringList before = platform::AnsiCodec::decode(shipped("HX60KW.INI")).split("\r\n");
        const QStringList after = platform::AnsiCodec::decode(m_pf->readFile("HX60KW.INI")).split("\r\n");
        for (const QString& line : before)
            if (line.startsWith(';')) QVERIFY2(after.contains(line), qPrintable(line));
        QCOMPARE(basBase::ReadINI(ini(), "PARAM", "TCP_VNC_PWD"), QString("x"));
        QCOMPARE(basBase::ReadINI(ini(), "PARAM", "PORTNO"), QString("3501"));
    }

    // The console starts on the shipped files without a message box: the store list shows the
    // six headings and no store, and its first save writes them back unchanged.
    void storeList() {
        install();
        basBase::WriteINI(ini(), "PARAM", "ScrambleKey", "k3Y#9z");
        m_pf->init();
        auto f = std::make_unique<fmKWEN>();
        f->show();
        QVERIFY(m_pf->ui.boxes.empty());
        QCOMPARE(f->fgIP->Rows(), 1);
        QCOMPARE(headings(f->fgIP), kHeadings);
        QCOMPARE(f->elaStoreName[0]->property("Tag").toString(), QString());

        f->cmdAddStore->click();
        f->fgIP->setTextMatrix(1, 0, QStringLiteral("栗霧小館 汐鈴店"));
        f->fgIP->setTextMatrix(1, 1, QStringLiteral("127.0.0.2"));
        f->fgIP->setTextMatrix(1, 2, QStringLiteral("1234"));
        f->cmdSave->click();
        QVERIFY(m_pf->ui.boxes.empty());
        const QByteArray saved = m_pf->readFile("ip.txt");
        QVERIFY2(saved.startsWith(shipped("ip.txt")), saved.constData());
        QVERIFY(saved.mid(shipped("ip.txt").size())
                    .startsWith(platform::AnsiCodec::encode("栗霧小館 汐鈴店,127.0.0.2,@PWD:")));
        QCOMPARE(headings(f->fgStore), kHeadings);
        QCOMPARE(f->fgStore->TextMatrix(1, 2), QString("1234"));
    }

    // A save stopped before its rename leaves its temporary copy beside the file: the start
    // removes those of the settings file, the store list and the per-user settings, and nothing
    // else, however a person named a copy (the copies of an earlier version included, which no
    // name can tell from a person's).
    void leftoversRemovedAtStart() {
        install();
        basBase::WriteINI(ini(), "PARAM", "ScrambleKey", "k3Y#9z");
        const QByteArray iniBefore = m_pf->readFile("HX60KW.INI");
        const QString settings = m_pf->path("settings/HX60.conf");
        QDir().mkpath(m_pf->path("settings"));
        m_pf->writeFile("settings/HX60.conf", "[HX60KW]\nTrySec=7\n");
        const QStringList kept = {"ip.txt.BackUp",
                                  "ip.txt.myCopy",
                                  "ip.txt.Ab12Cd",
                                  "HX60KW.INI.OldOne",
                                  "HX60KW.INI.aBcDeF",
                                  "ip.txt.backup",
                                  "ip.txt.aBcDeF",
                                  "ip.txt.tmp",
                                  "ip.txt.~hx-Ab12C.tmp",
                                  "ip.txt.~hx-Ab12Cd",
                                  "ip.txt.~hx-Ab-2Cd.tmp",
                                  "other.txt.~hx-Ab12Cd.tmp",
                                  "settings/HX60.conf.Ab12Cd"};
        for (const QString& name : kept) m_pf->writeFile(name, "x");
        // Real copies: a writer stopped half way through each file (the file-size limit kills it).
        QStringList copies;
        for (const QString& file : {m_pf->path("ip.txt"), ini(), settings}) {
            const QStringList before = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files);
            const auto killed =
                stoppedSave([&] { platform::WholeFile::write(file, QByteArray(1 << 20, 'x')); }, false);
            QVERIFY(WIFSIGNALED(killed->status()) && WTERMSIG(killed->status()) == SIGXFSZ);
            QStringList added = QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files);
            for (const QString& name : before) added.removeOne(name);
            QCOMPARE(added.size(), 1);
            copies << QFileInfo(file).absolutePath() + "/" + added[0];
        }
        m_pf->init();
        auto f = std::make_unique<fmKWEN>();
        f->show();
        for (const QString& copy : copies) QVERIFY2(!QFile::exists(copy), qPrintable(copy));
        for (const QString& name : kept) QVERIFY2(QFile::exists(m_pf->path(name)), qPrintable(name));
        QCOMPARE(m_pf->readFile("ip.txt"), shipped("ip.txt"));
        QCOMPARE(m_pf->readFile("HX60KW.INI"), iniBefore);
        QCOMPARE(m_pf->readFile("settings/HX60.conf"), QByteArray("[HX60KW]\nTrySec=7\n"));
    }

    // The files of a save: the store list, the settings file and the per-user settings, each
    // written through a symbolic link to a file elsewhere, and the per-user settings' scratch
    // folder among the system's temporary files.
    void savesWhereTheirCopiesAreMade_data() {
        QTest::addColumn<QString>("file");  // the file saved; "" the scratch folder
        QTest::newRow("linked store list") << "ip.txt";
        QTest::newRow("linked settings file") << "HX60KW.INI";
        QTest::newRow("linked per-user settings") << "settings/HX60.conf";
        QTest::newRow("per-user settings' scratch folder") << "";
    }
    // Saves stopped before their rename leave their copies where the copies are made: beside the
    // file a link names, or in the system's temporary files; the start removes every one of them
    // and nothing a person made there. A save still running in another console (the same user's,
    // from another program folder) keeps its copy through that start, until its program ends.
    void savesWhereTheirCopiesAreMade() {
        QFETCH(QString, file);
        install();
        basBase::WriteINI(ini(), "PARAM", "ScrambleKey", "k3Y#9z");
        const QString elsewhere = m_pf->path("elsewhere");
        const QString temp = m_pf->path("tmp");
        QDir().mkpath(elsewhere);
        QDir().mkpath(temp);
        QDir().mkpath(m_pf->path("settings"));
        const QByteArray tempBefore = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temp));
        // The per-user settings: large enough that its scratch copy meets the limit.
        m_pf->writeFile("settings/HX60.conf", "[HX60KW]\nTrySec=7\nSendMsg=" + QByteArray(8192, 'x') + "\n");
        // Where the copies go, with files a person made there.
        QString where = temp;
        std::function<void()> save = [] { platform::SettingsStore::save("HX60", "HX60KW", "TrySec", "9"); };
        if (!file.isEmpty()) {
            const QString target = elsewhere + "/target-" + QFileInfo(file).fileName();
            QVERIFY(QFile::rename(m_pf->path(file), target));
            QVERIFY(QFile::link(target, m_pf->path(file)));
            where = elsewhere;
            const QString link = m_pf->path(file);
            save = [link] { platform::WholeFile::write(link, QByteArray(1 << 20, 'x')); };
        }
        const QStringList people = {"target-ip.txt.BackUp", "target-HX60KW.INI.~hx-Ab12C.tmp",
                                    "HX60.conf.~hx-Ab12Cd.tmp", "other.~hx-Ab12Cd.tmp"};
        for (const QString& name : people)
            m_pf->writeFile(QDir(m_pf->dir.path()).relativeFilePath(where) + "/" + name, "x");
        QVERIFY(QDir(where).mkdir("HX60.conf.~hx-Ab1.tmp"));  // a person's folder
        const QStringList before = entriesIn(where);
        const auto start = [&] {
            m_pf->init();
            auto f = std::make_unique<fmKWEN>();
            f->show();
        };
        const auto added = [&] {
            QStringList now = entriesIn(where);
            for (const QString& name : before) now.removeOne(name);
            return now;
        };

        // Killed half way: the next start removes what it left.
        const auto killed = stoppedSave(save, false);
        QVERIFY(WIFSIGNALED(killed->status()) && WTERMSIG(killed->status()) == SIGXFSZ);
        QCOMPARE(added().size(), 1);
        start();
        QCOMPARE(entriesIn(where), before);

        // Running: a start leaves its copy; once its program has ended, the next start removes it.
        const auto running = stoppedSave(save, true);
        QVERIFY(running->held());
        const QStringList copy = added();
        QCOMPARE(copy.size(), 1);
        start();
        QCOMPARE(added(), copy);
        running->kill();
        start();
        QCOMPARE(entriesIn(where), before);
        qputenv("TMPDIR", tempBefore);
        if (tempBefore.isNull()) qunsetenv("TMPDIR");
    }
};

QTEST_MAIN(tst_startfiles)
#include "tst_startfiles.moc"
