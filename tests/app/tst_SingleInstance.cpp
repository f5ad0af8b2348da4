/*
 * Checks the single-instance lock kept per program file. A copied program started while its lock
 * is held exits normally with code 0 and adds nothing to its folder. Locks on the same path
 * exclude each other, while a lock in another folder is independent. A lock held by a process that
 * is killed is released, although its lock file is left behind.
 */
#include <QtTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/SingleInstance.h"

class tst_SingleInstance : public QObject {
    Q_OBJECT
  private slots:
    void secondCopyEndsAtOnceWithoutTouchingFiles() {
        // The program runs from a program folder of its own; the test holds the lock that a
        // running copy of that program file would hold.
        QTemporaryDir folder;
        const QString exe = folder.filePath("HX60KW");
        QVERIFY(QFile::copy(HX_BIN_DIR "/HX60KW", exe));
        // The copy must be executable by its owner, or QProcess cannot start it.
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        platform::SingleInstance running(exe);
        QVERIFY(running.acquire());

        QProcess second;
        second.start(exe, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // Only the program remains, so the second copy wrote nothing here, and the held lock's
        // file also lies outside the program folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"HX60KW"});
    }

    void lockIsPerProgramFile() {
        QTemporaryDir a, b;
        platform::SingleInstance first(a.filePath("HX60KW")), again(a.filePath("HX60KW")),
            other(b.filePath("HX60KW"));
        QVERIFY(first.acquire());
        QVERIFY(!again.acquire());
        QVERIFY(other.acquire());
    }

    void lockEndsWithTheCopyThatHeldIt() {
        // Another process holds the lock; killed, it leaves its lock file and no lock behind.
        QTemporaryDir folder;
        const QString exe = folder.filePath("HX60KW");
        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const pid_t child = ::fork();
        // The child takes the lock and reports y or n through the pipe, then waits until it is
        // killed. _exit skips the exit handlers and destructors that fork copied from the test
        // process.
        if (child == 0) {
            platform::SingleInstance held(exe);
            const char ok = held.acquire() ? 'y' : 'n';
            if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        QVERIFY(child > 0);
        char ok = 0;
        QCOMPARE(::read(ready[0], &ok, 1), ssize_t(1));
        QCOMPARE(ok, 'y');
        platform::SingleInstance second(exe);
        QVERIFY(!second.acquire());
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        QVERIFY(QFile::exists(second.lockPath()));
        // The lock file still exists, yet acquire succeeds, so the lock does not rest on the
        // file's existence.
        QVERIFY(second.acquire());
    }
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
