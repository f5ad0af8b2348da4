#pragma once
// Common ground of the port documents' tests: the receipt-printer form's test environment, the
// ports mapped to devices in the test's folder, the golden files, a pseudo-terminal pair and the
// roll printer's reading of a document's bytes into printed rows.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "SlipTest.h"
#include "base/fdHX6.h"
#include "platform/AnsiCodec.h"
#include "platform/PortSink.h"
#include "support/GoldenBytes.h"
#include "support/MemorySink.h"

namespace porttest {

inline QByteArray golden(const QString& name) {
    return testsupport::GoldenFile(QStringLiteral(HX_SOURCE_DIR "/tests/receipt_printing/golden/") + name);
}

inline int openFds() {
    return static_cast<int>(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// The form's environment with an operating date, a clock and ports of the test's own. Every port
// a test uses is mapped: the default device paths may exist on the test machine.
struct PortEnv : sliptest::Env {
    testsupport::MemorySink sink;

    PortEnv() {
        fdHX6::settings().gsOPDate = "2026/12/13";
        folder.ui.clock = QDateTime(QDate(2026, 12, 13), QTime(19, 45, 0));
        platform::PortSink::clearDevices();
    }
    ~PortEnv() {
        platform::PortSink::clearDevices();
        platform::PortSink::setWriteTimeoutMs();
    }
    // Maps the port to a new empty plain file in the folder and gives its path.
    QString plainPort(const QString& port) {
        const QString path = folder.path(port + ".out");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        platform::PortSink::setDevice(port, path);
        return path;
    }
    // The form's port documents go to the memory sink (emptied by the test) instead of their port.
    void toMemory(frmTM88II& form) { form.SetPortSink(&sink); }
    QByteArray bytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A pseudo-terminal pair: the test reads the master, the slave is the port's device. The fixture
// keeps a slave open of its own, as a site's stty leaves the settings on the line.
struct Pty {
    int master = -1;
    int slave = -1;
    QString path;
    termios settings{};

    explicit Pty(bool raw) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        path = QString::fromLocal8Bit(::ptsname(master));
        slave = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        ::tcgetattr(slave, &settings);
        if (raw) {
            ::cfmakeraw(&settings);
            ::tcsetattr(slave, TCSANOW, &settings);
            ::tcgetattr(slave, &settings);
        }
    }
    ~Pty() {
        ::close(slave);
        ::close(master);
    }
    // What the master reads until n bytes came or nothing more comes for a while.
    QByteArray read(qsizetype n) const {
        QByteArray got;
        char buf[512];
        while (got.size() < n) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            const ssize_t k = ::read(master, buf, sizeof buf);
            if (k <= 0) break;
            got.append(buf, k);
        }
        return got;
    }
    bool settingsKept() const {
        termios now{};
        ::tcgetattr(slave, &now);
        return now.c_iflag == settings.c_iflag && now.c_oflag == settings.c_oflag &&
               now.c_cflag == settings.c_cflag && now.c_lflag == settings.c_lflag &&
               std::memcmp(now.c_cc, settings.c_cc, sizeof now.c_cc) == 0 &&
               ::cfgetospeed(&now) == ::cfgetospeed(&settings);
    }
};

// ---- what the roll printer prints

// A row of text on the paper, and the written line (ended by LF) it belongs to; wrapped: begun by
// the printer because the line did not fit the row before.
struct PrintedRow {
    QString text;
    int line = 0;
    bool wrapped = false;
};

// The rows a roll printer of the port documents prints from their bytes. Its print line is 512
// dots; a single-byte character of its font is 12 dots and the right-side spacing (ESC SP) behind
// it, a double-byte character 24 dots and the Chinese spacing (FS S) on its two sides; each twice
// as wide in double width (ESC ! 20h for single-byte characters, FS ! 04h for double-byte ones).
// A character that does not fit the row begins the next one. The commands are those of the
// documents' vocabulary: any other escape fails the reading.
inline std::vector<PrintedRow> PrintedRows(const QByteArray& b) {
    constexpr int kLineDots = 512;
    std::vector<PrintedRow> rows;
    bool wideSingle = false, wideDouble = false;
    int right = 0, cjkLeft = 0, cjkRight = 0, dots = 0, line = 0;
    PrintedRow row;
    const auto endRow = [&](bool lineEnd) {
        rows.push_back(row);
        if (lineEnd) ++line;
        row = PrintedRow{QString(), line, !lineEnd};
        dots = 0;
    };
    const auto put = [&](const QString& c, int w) {
        if (dots + w > kLineDots) endRow(false);
        row.text += c;
        dots += w;
    };
    const auto at = [&](qsizetype i) {
        if (i >= b.size()) throw std::runtime_error("a command cut short");
        return static_cast<unsigned char>(b[i]);
    };
    for (qsizetype i = 0; i < b.size();) {
        const unsigned char c = at(i);
        if (c == 0x1B) {
            switch (at(i + 1)) {
                case '@':
                    wideSingle = wideDouble = false;
                    right = cjkLeft = cjkRight = 0;
                    i += 2;
                    break;
                case 'i':  // the cut; the 01 behind it is no text
                    i += 2;
                    break;
                case '!':
                    wideSingle = at(i + 2) & 0x20;
                    i += 3;
                    break;
                case ' ':
                    right = at(i + 2);
                    i += 3;
                    break;
                case 'd':  // print and feed
                    if (!row.text.isEmpty()) endRow(true);
                    i += 3;
                    break;
                case 'a':
                case '3':
                    i += 3;
                    break;
                default:
                    throw std::runtime_error("an escape outside the vocabulary");
            }
        } else if (c == 0x1C) {
            if (at(i + 1) == '!') {
                wideDouble = at(i + 2) & 0x04;
                i += 3;
            } else if (at(i + 1) == 'S') {
                cjkLeft = at(i + 2);
                cjkRight = at(i + 3);
                i += 4;
            } else {
                throw std::runtime_error("an escape outside the vocabulary");
            }
        } else if (c == 0x1D) {
            if (at(i + 1) != 'B') throw std::runtime_error("an escape outside the vocabulary");
            i += 3;
        } else if (c == 0x0A) {
            endRow(true);
            ++i;
        } else if (c < 0x20) {
            ++i;  // CR
        } else if (platform::AnsiCodec::isLeadByte(c) && i + 1 < b.size()) {
            put(platform::AnsiCodec::decode(b.mid(i, 2)), (cjkLeft + 24 + cjkRight) * (wideDouble ? 2 : 1));
            i += 2;
        } else {
            put(QString(QChar(c)), (12 + right) * (wideSingle ? 2 : 1));
            ++i;
        }
    }
    if (!row.text.isEmpty()) rows.push_back(row);
    return rows;
}

// How often a figure stands whole in the rows: not as a part of a longer figure (no digit, point
// or comma before it, nor a minus sign before its first digit, no digit, point or comma behind
// it unless it ends in its wide unit, nor a letter beside a figure that begins or ends with one).
inline int WholeCount(const std::vector<PrintedRow>& rows, const QString& figure) {
    const auto latinLetter = [](QChar c) { return c.isLetter() && c.unicode() < 0x80; };
    const auto figureChar = [&](QChar c, bool letters) {
        return c.isDigit() || c == '.' || c == ',' || (letters && latinLetter(c));
    };
    int n = 0;
    for (const PrintedRow& r : rows)
        for (qsizetype at = r.text.indexOf(figure); at >= 0; at = r.text.indexOf(figure, at + 1)) {
            const QChar before = at > 0 ? r.text[at - 1] : QChar(' ');
            const qsizetype end = at + figure.size();
            const QChar after = end < r.text.size() ? r.text[end] : QChar(' ');
            if (figureChar(before, latinLetter(figure[0])) || (before == '-' && figure[0].isDigit()))
                continue;
            // a figure that ends in its wide unit ends there: the next number is a figure of its own
            if (figure.back().unicode() < 0x1100 && figureChar(after, latinLetter(figure.back()))) continue;
            ++n;
        }
    return n;
}

// Faults of the rows of a document: a row that the printer wrapped with text on it (a line longer
// than the paper's), and a figure broken over two rows (a row that ends in a digit or in the "x"
// of a quantity and a next row that goes on with a digit, a point, a comma or "元"), but where
// the next row goes on with a text that may begin with a figure (continues).
inline QStringList RowFaults(const std::vector<PrintedRow>& rows,
                             const std::function<bool(const QString&)>& continues = {}) {
    QStringList faults;
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString text = rows[i].text;
        if (rows[i].wrapped && !text.trimmed().isEmpty())
            faults << QStringLiteral("line passes the paper: \"%1\" goes on as \"%2\"")
                          .arg(rows[i - 1].text, text);
        if (i == 0 || text.isEmpty()) continue;
        const QString before = rows[i - 1].text;
        const QChar last = before.isEmpty() ? QChar(' ') : before.back();
        const QChar first = text.front();
        // the mark of a quantity stands behind a blank; in a word it is a letter of the word
        const bool quantityMark =
            (last == 'x' || last == 'X') && (before.size() == 1 || before[before.size() - 2] == ' ');
        if ((last.isDigit() || quantityMark) && !(continues && continues(text)) &&
            (first.isDigit() || first == '.' || first == ',' || first == QChar(0x5143)))
            faults << QStringLiteral("figure broken: \"%1\" / \"%2\"").arg(before, text);
    }
    return faults;
}

}  // namespace porttest

#define QCOMPARE_BYTES(got, want)                                      \
    do {                                                               \
        const QByteArray g_ = (got), w_ = (want);                      \
        QVERIFY2(g_ == w_, qPrintable(testsupport::ByteDiff(g_, w_))); \
    } while (0)
