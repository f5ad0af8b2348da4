// Every writer that puts a file in place, on a full disk, on a read-only file and in a read-only
// folder: it reports the failure, the old file stays byte for byte, and no temporary file is left
// beside it; once the fault is gone the same save goes through. As root the faults are real
// (a small tmpfs filled up, read-only mounts); see support/DiskFaults.h for the stand-ins.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "console/StoreListFile.h"
#include "dialogs/fmMsgEdit.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/SettingsStore.h"
#include "platform/WholeFile.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/DiskFaults.h"

namespace {

const QString kKey = QStringLiteral("k3Y#9z");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}
// The names in a folder, hidden ones included (a temporary file left behind shows here).
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A store list grid of one store.
void fillStores(platform::Grid& g, const QString& name) {
    g.setRows(0);
    g.setCols(6);
    g.AddItemCells({"店名", "IP", "密碼", "a", "b", "c"});
    g.AddItemCells({name, "127.0.0.2", "pw1", "", "", ""});
    g.setFixedRows(1);
}

// One writer: the file it puts in place (relative to the program folder), the old content put
// there first (none for a writer that only creates), whether it tells the user in a box, and the
// save itself (true: reported as written).
struct Writer {
    const char* name;
    QString file;
    std::optional<QByteArray> old;
    bool box;
    std::function<bool(const QString& folder)> save;
};

const std::vector<Writer>& writers() {
    static const std::vector<Writer> w = {
        {"settings file", "HX60KW.INI", QByteArray("[PARAM]\r\nScrambleKey=k3Y#9z\r\nCustName=old\r\n"),
         false,
         [](const QString&) { return basBase::WriteINI(basBase::gsIniFile, "PARAM", "CustName", "新名稱"); }},
        {"store list", "ip.txt",
         platform::AnsiCodec::encode("店名,IP,密碼,a,b,c\r\n舊店,127.0.0.9,pw,,,\r\n"), true,
         [](const QString&) {
             platform::Grid g;
             fillStores(g, "新店");
             return StoreListFile::SaveStoreList(&g);
         }},
        {"grid export", "HXKW_20250312帳單.CSV", QByteArray("old,export\r\n"), true,
         [](const QString& folder) {
             platform::Grid g;
             fillStores(g, "新店");
             return basBase::Guard("cmdSaveOCheck_Click", [&] {
                 basADOFG::SaveGridWithHeading(g, folder + "/HXKW_20250312帳單.CSV",
                                               platform::Grid::flexFileCommaText);
             });
         }},
        {"new comma file", "new.csv", std::nullopt, true,
         [](const QString& folder) {
             platform::Grid g;
             fillStores(g, "新店");
             return basADOFG::SaveFG2CSV(g, folder + "/new.csv");
         }},
        {"message text", "msg.txt", QByteArray("old message\r\n"), true,
         [](const QString& folder) {
             return dialogs::fmMsgEdit::SaveText(folder + "/msg.txt", "今晚包廂全滿");
         }},
        {"per-user settings", "settings/HX60.conf", QByteArray("[HX60KW]\nTrySec=7\nchkSelectStore=1\n"),
         true,
         [](const QString&) {
             return basBase::Guard("fmHX60KW_chkSelectStore_Click",
                                   [] { basBase::SaveSetting("HX60", "HX60KW", "chkSelectStore", "0"); });
         }},
    };
    return w;
}

enum Fault { DiskFull, FileReadOnly, FolderReadOnly };

}  // namespace

class tst_filesaves : public QObject {
    Q_OBJECT
    platform::ScriptedUi m_ui;

  private slots:
    void initTestCase() { platform::setUi(&m_ui); }
    void cleanupTestCase() { platform::SettingsStore::setRoot(QString()); }

    // Why a write failed, in the user's words, naming the folder where the folder is the cause: a
    // folder without the right to write (as a program folder installed for another user is), one
    // that is read-only or missing; the file itself when it is there in a folder that may be
    // written; the disk.
    void writeFailureNamesTheCause_data() {
        QTest::addColumn<QString>("name");  // in a temporary folder; "/" marks a missing folder
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("why");  // "@" stands for the folder
        QTest::newRow("folder without the right") << "ip.txt" << false << EACCES << "資料夾 @ 沒有寫入權限";
        QTest::newRow("folder not permitted") << "ip.txt" << false << EPERM << "資料夾 @ 沒有寫入權限";
        QTest::newRow("read-only folder") << "ip.txt" << false << EROFS << "資料夾 @ 是唯讀的";
        QTest::newRow("read-only file") << "ip.txt" << true << EACCES << "檔案是唯讀的(沒有寫入權限)";
        QTest::newRow("missing folder") << "no/ip.txt" << false << ENOENT << "資料夾 @ 不存在";
        QTest::newRow("full disk") << "ip.txt" << true << ENOSPC << "磁碟空間不足";
        QTest::newRow("device error") << "ip.txt" << true << EIO << "磁碟讀寫錯誤";
    }
    void writeFailureNamesTheCause() {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(int, err);
        QFETCH(QString, why);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (exists) writeAll(path, "x");
        why.replace("@", QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        QCOMPARE(platform::WriteFailureText(path, err),
                 "無法寫入 " + QDir::toNativeSeparators(path) + ": " + why);
    }

    void failedSaveKeepsTheOldFile_data() {
        QTest::addColumn<int>("writer");
        QTest::addColumn<int>("fault");
        for (int i = 0; i < static_cast<int>(writers().size()); ++i) {
            const Writer& w = writers()[i];
            QTest::addRow("%s on a full disk", w.name) << i << int(DiskFull);
            // A writer that only creates never writes over a file, read-only or not.
            if (w.old) QTest::addRow("%s, read-only file", w.name) << i << int(FileReadOnly);
            QTest::addRow("%s, read-only folder", w.name) << i << int(FolderReadOnly);
        }
    }
    void failedSaveKeepsTheOldFile() {
        QFETCH(int, writer);
        QFETCH(int, fault);
        const Writer& w = writers()[writer];
        testsupport::FullDisk disk;
        QVERIFY2(disk.error().isEmpty(), qPrintable(disk.error()));
        const QString folder = disk.path();
        const QString file = disk.path(w.file);
        platform::SettingsStore::setRoot(disk.path("settings"));
        writeAll(disk.path("HX60KW.INI"), "[PARAM]\r\nScrambleKey=" + kKey.toLatin1() + "\r\n");
        basBase::InitGlobal("HX60KW.INI", folder);
        basADODB::OpenLocalDB();
        // The loggers' files are there before: only what the writer leaves shows as new.
        writeAll(basBase::gsErrFile, "");
        writeAll(basBase::gsLogFile, "");
        if (w.old) writeAll(file, *w.old);
        QDir().mkpath(QFileInfo(file).absolutePath());
        const QStringList namesBefore = namesIn(QFileInfo(file).absolutePath());
        m_ui.boxes.clear();
        {
            std::unique_ptr<testsupport::ReadOnly> readOnly;
            if (fault == DiskFull)
                disk.fill();
            else
                readOnly = std::make_unique<testsupport::ReadOnly>(
                    fault == FileReadOnly ? file : QFileInfo(file).absolutePath());
            if (readOnly) QVERIFY2(readOnly->error().isEmpty(), qPrintable(readOnly->error()));

            QVERIFY(!w.save(folder));
            disk.drain();
        }
        if (w.old)
            QCOMPARE(readAll(file), *w.old);
        else
            QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(namesIn(QFileInfo(file).absolutePath()), namesBefore);
        if (w.box) {
            QCOMPARE(m_ui.boxes.size(), size_t(1));
            const QString box = m_ui.boxes[0].text;
            QVERIFY2(box.contains(QFileInfo(file).fileName()), qPrintable(box));
            // In the user's words, naming what to mend: the read-only file, or the folder; and
            // the error record the read-only program folder could not take is said to be missing.
            const QString dir = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
            const char* why = fault == DiskFull       ? "磁碟空間不足"
                              : fault == FileReadOnly ? "檔案是唯讀的"
                                                      : "是唯讀的";
            if (fault != DiskFull || disk.real())
                QVERIFY2(box.contains("無法寫入 ") && box.contains(why), qPrintable(box));
            if (fault == FolderReadOnly) {
                QVERIFY2(box.contains("資料夾 " + dir), qPrintable(box));
                // the error record is missing only where the ERR file lies in that folder
                const bool errHere =
                    QFileInfo(basBase::gsErrFile).absolutePath() == QFileInfo(file).absolutePath();
                QCOMPARE(box.contains("此錯誤未記入錯誤記錄檔: 無法寫入 " +
                                      QDir::toNativeSeparators(basBase::gsErrFile)),
                         errHere);
                if (!errHere) QVERIFY(!readAll(basBase::gsErrFile).isEmpty());
            }
            for (const char* english : {"Permission denied", "Read-only file system", "No space left"})
                QVERIFY2(!box.contains(english), qPrintable(box));
        }

        // The fault gone, the same save writes the file.
        QVERIFY(w.save(folder));
        QVERIFY(QFileInfo::exists(file));
        if (w.old) QVERIFY(readAll(file) != *w.old);
        QStringList namesAfter = namesBefore;
        if (!w.old) namesAfter << QFileInfo(file).fileName();
        namesAfter.sort();
        QCOMPARE(namesIn(QFileInfo(file).absolutePath()), namesAfter);
    }
};

QTEST_MAIN(tst_filesaves)
#include "tst_filesaves.moc"
