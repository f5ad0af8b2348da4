// Files that two programs may write (the per-user settings, two consoles of one user; HX60KW.INI,
// two programs on one program folder): changes made at the same moment all stay, a save that
// cannot wait for the other writer says why, and every cause of a failed write is said in the
// user's words.
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

#include "base/basBase.h"
#include "platform/AnsiCodec.h"
#include "platform/ProfileFile.h"
#include "platform/SettingsStore.h"
#include "platform/WholeFile.h"
#include "support/BaseFixture.h"
#include "support/DiskFaults.h"

namespace {

enum Target { PerUser, IniFile };

// One save of key=value into the target; ok or why not.
platform::FileWrite saveOne(Target target, const QString& ini, const QString& key, const QString& value) {
    if (target == PerUser) return platform::SettingsStore::save("HX60", "HX60KW", key, value);
    return platform::ProfileFile::writeRaw(ini, "PARAM", key, platform::AnsiCodec::encode(value));
}
QString readOne(Target target, const QString& ini, const QString& key) {
    if (target == PerUser) return platform::SettingsStore::get("HX60", "HX60KW", key);
    return basBase::ReadINI(ini, "PARAM", key);
}

// True when the text says its cause in the user's words: a character of the CJK ranges before
// any text of the system's (which stands, if at all, in brackets beside it).
bool inUsersWords(const QString& cause) {
    const qsizetype bracket = cause.indexOf('(');
    const QString own = bracket < 0 ? cause : cause.left(bracket);
    for (QChar c : own)
        if (c.unicode() >= 0x2E80) return true;
    return false;
}

}  // namespace

class tst_TwoWriters : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { platform::FileLock::setWaitLimit(5000); }

    // Two writers, two processes, save 100 keys each into one file at the same moment, with and
    // without pauses between their saves: every save is reported done, and all 200 keys are in
    // the file with their values.
    void twoWritersKeepEverySave_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("maxPauseUs");
        QTest::newRow("per-user settings") << int(PerUser) << 0;
        QTest::newRow("per-user settings, pauses") << int(PerUser) << 3000;
        QTest::newRow("HX60KW.INI") << int(IniFile) << 0;
        QTest::newRow("HX60KW.INI, pauses") << int(IniFile) << 3000;
    }
    void twoWritersKeepEverySave() {
        QFETCH(int, target);
        QFETCH(int, maxPauseUs);
        // In memory where there is room: every save syncs its file, and 400 syncs on a busy disk
        // take seconds; the writers meet as often either way.
        const QByteArray tmpBefore = qgetenv("TMPDIR");
        if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) qputenv("TMPDIR", "/dev/shm");
        const auto restoreTmp = qScopeGuard([&] {
            if (tmpBefore.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmpBefore);
        });
        testsupport::ProgramFolder pf;
        pf.writeFile("HX60KW.INI", platform::AnsiCodec::encode("[PARAM]\r\nCustName=許記餐廳\r\n"));
        const QString ini = pf.path("HX60KW.INI");
        constexpr int kEach = 100;
        // Saves kEach keys of writer w; the reasons of the saves that failed.
        auto writer = [&](int w) {
            QStringList reasons;
            std::mt19937 rng(4242 + w);
            std::uniform_int_distribution<int> pause(0, maxPauseUs);
            for (int i = 0; i < kEach; ++i) {
                const QString key = QStringLiteral("W%1K%2").arg(w).arg(i, 3, 10, QChar('0'));
                if (const platform::FileWrite saved =
                        saveOne(Target(target), ini, key, QStringLiteral("值%1").arg(i));
                    !saved)
                    reasons << saved.error;
                if (maxPauseUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
            }
            return reasons;
        };
        // The other writer is another process (another console, another program), this one the
        // test's.
        const pid_t other = ::fork();
        QVERIFY(other >= 0);
        if (other == 0) {
            const QStringList reasons = writer(1);
            for (const QString& r : reasons) std::fprintf(stderr, "other writer: %s\n", qPrintable(r));
            ::_exit(reasons.isEmpty() ? 0 : 1);
        }
        const QStringList reasons = writer(2);
        int status = -1;
        ::waitpid(other, &status, 0);
        QVERIFY2(reasons.isEmpty(), qPrintable(reasons.join('\n')));
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        int kept = 0;
        for (int w = 1; w <= 2; ++w)
            for (int i = 0; i < kEach; ++i)
                if (readOne(Target(target), ini, QStringLiteral("W%1K%2").arg(w).arg(i, 3, 10, QChar('0'))) ==
                    QStringLiteral("值%1").arg(i))
                    ++kept;
        QCOMPARE(kept, 2 * kEach);
        if (target == IniFile) QCOMPARE(basBase::ReadINI(ini, "PARAM", "CustName"), QString("許記餐廳"));
        // Nothing is left beside the file: no copy, no lock.
        const QString folder = target == PerUser ? platform::SettingsStore::root() : pf.dir.path();
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            QVERIFY2(!name.contains(".~hx-"), qPrintable(name));
    }

    // Another writer holds the file past the wait: the save fails, saying so and naming the file,
    // and the file keeps what it had; once the other lets go the same save goes through. A lock
    // file left by a writer that ended holds nothing: the next save takes it over and removes it.
    void busyFileSaysWhy_data() {
        QTest::addColumn<int>("target");
        QTest::newRow("per-user settings") << int(PerUser);
        QTest::newRow("HX60KW.INI") << int(IniFile);
    }
    void busyFileSaysWhy() {
        QFETCH(int, target);
        testsupport::ProgramFolder pf;
        pf.writeFile("HX60KW.INI", "[PARAM]\r\nCustName=old\r\n");
        const QString ini = pf.path("HX60KW.INI");
        QVERIFY(saveOne(Target(target), ini, "CustName", "old"));
        const QString file = target == PerUser ? platform::SettingsStore::root() + "/HX60.conf" : ini;
        const QByteArray before = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        platform::FileLock::setWaitLimit(50);
        {
            const platform::FileLock other(file);
            QVERIFY(other.held());
            const platform::FileWrite saved = saveOne(Target(target), ini, "CustName", "new");
            QVERIFY(!saved);
            QCOMPARE(saved.error, "無法寫入 " + QDir::toNativeSeparators(file) +
                                      ": 另一個程式正在寫入這個檔案, 等候 0.05 秒仍未寫完");
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
        QVERIFY(saveOne(Target(target), ini, "CustName", "new"));
        QCOMPARE(readOne(Target(target), ini, "CustName"), QString("new"));
        // A lock file of a program that ended.
        QFile left(file + ".~hx-lock");
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.close();
        QVERIFY(saveOne(Target(target), ini, "CustName", "newer"));
        QCOMPARE(readOne(Target(target), ini, "CustName"), QString("newer"));
        QVERIFY(!QFileInfo::exists(file + ".~hx-lock"));
    }

    // Every cause the system can give for a failed write or read is said in the user's words,
    // the system's own text at most beside it.
    void everyCauseInUsersWords() {
        QTemporaryDir dir;
        const QString path = dir.filePath("HX60KW.INI");
        for (int err = 1; err < 134; ++err) {
            const QString write = platform::WriteFailureText(path, err);
            const QString read = platform::ReadFailureText(path, err);
            QVERIFY2(write.startsWith("無法寫入 " + QDir::toNativeSeparators(path) + ": "),
                     qPrintable(write));
            QVERIFY2(read.startsWith("無法讀取 " + QDir::toNativeSeparators(path) + ": "), qPrintable(read));
            QVERIFY2(inUsersWords(platform::WriteFailureCause(path, err)), qPrintable(write));
            QVERIFY2(inUsersWords(read.mid(read.indexOf(": ") + 2)), qPrintable(read));
        }
    }

    // Writes refused for a cause of the name itself, met for real by the writers: a name that is
    // a folder, a name too long, a loop of links.
    void refusedNamesSayWhy_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("cause");
        QTest::newRow("a folder") << "folder"
                                  << "這個名稱是資料夾, 不是檔案";
        QTest::newRow("a name too long") << "long"
                                         << "檔名或路徑太長";
        QTest::newRow("a loop of links") << "loop"
                                         << "符號連結繞成迴圈(或連結層數太多)";
    }
    void refusedNamesSayWhy() {
        QFETCH(QString, kind);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        QString path = dir.filePath("HX60KW.INI");
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == "long") {
            path = dir.filePath(QString(300, 'x') + ".INI");
        } else {
            QVERIFY(QFile::link(dir.filePath("other.INI"), path));
            QVERIFY(QFile::link(path, dir.filePath("other.INI")));
        }
        QCOMPARE(platform::WholeFile::write(path, "[PARAM]\r\n").error,
                 "無法寫入 " + QDir::toNativeSeparators(path) + ": " + cause);
        // The settings writer reads the file first: its read or its write is refused, with the
        // same cause.
        const QString ini = platform::ProfileFile::writeRaw(path, "PARAM", "CustName", "x").error;
        QVERIFY2(ini.contains(QDir::toNativeSeparators(path) + ": " + cause), qPrintable(ini));
        if (kind == "loop") {
            // The links stay links.
            QVERIFY(QFileInfo(path).isSymLink());
            QVERIFY(QFileInfo(dir.filePath("other.INI")).isSymLink());
        }
    }

    // A setting whose save fails at its scratch copy (the file-size limit cuts it) says so in the
    // user's words, naming the copy; the system's English is not the message.
    void scratchCopyFailureInUsersWords() {
        testsupport::ProgramFolder pf;
        QVERIFY(platform::SettingsStore::save("HX60", "HX60KW", "Note", QString(4000, 'n')));
        platform::FileWrite saved;
        {
            testsupport::FileSizeLimit limit(1000);
            saved = platform::SettingsStore::save("HX60", "HX60KW", "TrySec", "7");
        }
        QVERIFY(!saved);
        QVERIFY2(saved.error.contains("設定的暫存複本") &&
                     saved.error.endsWith("無法寫入(檔案超過系統允許的大小)"),
                 qPrintable(saved.error));
        QVERIFY2(!saved.error.contains("File too large"), qPrintable(saved.error));
        QCOMPARE(platform::SettingsStore::get("HX60", "HX60KW", "Note"), QString(4000, 'n'));
    }

    // A per-user settings folder that does not exist, under a parent that may not be written: the
    // save says the folder is missing and why it could not be made, not that a file is read-only.
    void missingSettingsFolderUnderReadOnlyParent() {
        testsupport::ProgramFolder pf;
        const QString parent = pf.path("config");
        QVERIFY(QDir().mkpath(parent));
        const QString root = parent + "/HX60KW-settings";
        platform::SettingsStore::setRoot(root);
        testsupport::ReadOnly readOnly(parent);
        QVERIFY2(readOnly.error().isEmpty(), qPrintable(readOnly.error()));
        const platform::FileWrite saved = platform::SettingsStore::save("HX60", "HX60KW", "TrySec", "7");
        QVERIFY(!saved);
        const QString start = "無法寫入 " + QDir::toNativeSeparators(root + "/HX60.conf") + ": 資料夾 " +
                              QDir::toNativeSeparators(root) + " 不存在, 也無法建立(資料夾 " +
                              QDir::toNativeSeparators(parent);
        QVERIFY2(saved.error.startsWith(start), qPrintable(saved.error));
        QVERIFY2(saved.error.endsWith(" 是唯讀的)") || saved.error.endsWith(" 沒有寫入權限)"),
                 qPrintable(saved.error));
        QVERIFY(!QFileInfo::exists(root));
    }
};

QTEST_MAIN(tst_TwoWriters)
#include "tst_TwoWriters.moc"
