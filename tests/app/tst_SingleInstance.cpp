#include <QtTest>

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
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        platform::SingleInstance running(exe);
        QVERIFY(running.acquire());

        QProcess second;
        second.start(exe, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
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
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
