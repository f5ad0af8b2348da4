#include <QtTest>

class tst_SingleInstance : public QObject {
    Q_OBJECT
  private slots:
    void secondCopyEndsAtOnceWithoutTouchingFiles() {
        // Each copy runs from its own program folder; the copy there is the program itself.
        QTemporaryDir folder;
        const QString exe = folder.filePath("HX60KW");
        QVERIFY(QFile::copy(HX_BIN_DIR "/HX60KW", exe));
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcess first;
        first.start(exe, {});
        QVERIFY(first.waitForStarted());
        // the first copy writes its LOG line (no scrambler key set) once it has the lock
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath("HX60KW.LOG")), 10000);
        QFile::remove(folder.filePath("HX60KW.LOG"));
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);

        QProcess second;
        second.start(exe, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);

        first.kill();
        first.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
