// storesim: serves simulated stores over the store link so the console can be tried by hand.
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <QTimer>

#include "platform/AnsiCodec.h"

#include "support/StoreSim.h"

namespace {

// Printed to the standard output for --help, and after the error message on the error output for a
// missing value or an unknown option.
const char* kUsage =
    "Usage: storesim [options]\n"
    "Serves simulated stores on the console's store link, one store per loopback address\n"
    "(127.0.0.2, 127.0.0.3, ...), all on one port, until stopped with Ctrl-C.\n"
    "\n"
    "Options:\n"
    "  --port N            TCP port of every store (default 3501, the console's PORTNO default)\n"
    "  --fixtures DIR      serve the three stores of DIR (store1, store2, store3; default: the\n"
    "                      project's own, tests/fixtures/stores)\n"
    "  --store NAME=DIR    serve the store database in DIR (schema.sql + one CSV per table);\n"
    "                      may be repeated; replaces the default three stores\n"
    "  --password PWD      the connection password of every store (default 1234)\n"
    "  --dbtype TEXT       the database type of the login answer of --store stores (default SQL)\n"
    "  --fault NAME=KIND   the store NAME misbehaves after its login: stall (answers no query),\n"
    "                      close or reset (ends the connection at the first request), twice\n"
    "                      (writes each answer once more, in front of the next); or, for each\n"
    "                      statement that asks a SumAmt: repeat (writes its answer once more, in\n"
    "                      front of the next), etx (a Chr(3) inside its value), huge (its value\n"
    "                      led by zeros past 8 MiB, in two writes), refused (refuses it), overflow\n"
    "                      (its value a number of nines past a double's range, just inside 8 MiB),\n"
    "                      largest (its value the largest number a double holds: two such stores\n"
    "                      add past the range in the totals of the all-stores page);\n"
    "                      or late (takes 10 ms a statement, and writes the first SumAmt answer\n"
    "                      once more, on its own, when the next request arrives); may be repeated\n"
    "  --help              this text\n"
    "\n"
    "The default stores answer logins as SQL_1 (store1), SQL (store2) and JET_1 (store3).\n"
    "In the console's store list, give each store its address (127.0.0.2 ...) and the password;\n"
    "set PORTNO in the settings file when the port is not 3501.\n"
    "Every frame received is printed, passwords masked.\n";

}  // namespace

// Options are read in order, the stores and their faults are set up, the simulator is started, and
// a timer prints what each store receives until the event loop is stopped.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    quint16 port = 3501;
    // HX_FIXTURES_DIR is a compile-time string that is joined with "/stores".
    QString fixtures = QStringLiteral(HX_FIXTURES_DIR "/stores");
    QString password = QStringLiteral("1234"), dbType = QStringLiteral("SQL");
    // Name and value pairs, kept in the order they were given.
    QList<QPair<QString, QString>> stores, faults;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        // Takes the next argument as the option's value and advances i, so the loop skips it. A
        // missing value ends the program with code 2 through std::exit, because the lambda cannot
        // return from main.
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) {
                err << "storesim: " << a << " needs a value\n" << kUsage;
                err.flush();
                std::exit(2);
            }
            return args[++i];
        };
        // Help ends the program at once with code 0, even when other options came before it.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << kUsage;
            return 0;
        } else if (a == QLatin1String("--port")) {
            bool ok = false;
            const int p = value().toInt(&ok);
            // Anything that is not a number, and port 0, is rejected; so is 70000, which would not
            // fit in quint16.
            if (!ok || p < 1 || p > 65535) {
                err << "storesim: bad port\n";
                return 2;
            }
            port = static_cast<quint16>(p);
        } else if (a == QLatin1String("--fixtures")) {
            fixtures = value();
        } else if (a == QLatin1String("--store")) {
            const QString v = value();
            const qsizetype eq = v.indexOf('=');
            // eq is -1 when there is no '=' and 0 when the name is empty, for example "=dir"; both
            // are rejected. The split is at the first '=', so "a=b=c" gives the name a and the
            // folder b=c.
            if (eq <= 0) {
                err << "storesim: --store needs NAME=DIR\n";
                return 2;
            }
            stores.append({v.left(eq), v.mid(eq + 1)});
        } else if (a == QLatin1String("--password")) {
            password = value();
        } else if (a == QLatin1String("--dbtype")) {
            dbType = value();
        } else if (a == QLatin1String("--fault")) {
            const QString v = value();
            // The text between the first and the second '='; "store2=stall" gives "stall".
            const QString kind = v.section('=', 1);
            if (!v.contains('=') || !QStringList{"stall", "close", "reset", "twice", "repeat", "etx", "huge",
                                                 "refused", "overflow", "largest", "late"}
                                         .contains(kind)) {
                err << "storesim: --fault needs NAME=stall, close, reset, twice, repeat, etx, huge, refused, "
                       "overflow, largest or late\n";
                return 2;
            }
            faults.append({v.section('=', 0, 0), kind});
        } else {
            err << "storesim: unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }

    // Every store is added before start is called.
    storesim::StoreSimulator sim;
    // A large store takes a while to load: say what is loading, as it goes.
    sim.setProgress([](const QString& line) {
        QTextStream progress(stdout);
        progress << "storesim: " << line << "\n";
        progress.flush();
    });
    if (stores.isEmpty()) {
        // Without --store, the fixture stores are served; --dbtype applies only to --store stores.
        sim.addFixtureStores(fixtures, password);
    } else {
        for (const auto& s : stores) {
            storesim::StoreConfig c;
            c.name = s.first;
            c.fixtureDir = s.second;
            c.password = password;
            c.dbType = dbType;
            sim.addStore(c);
        }
    }
    // Faults are matched to stores by name; when two stores share a name, the last one gets the
    // fault.
    for (const auto& [name, kind] : faults) {
        int store = -1;
        for (int i = 0; i < sim.storeCount(); ++i)
            if (sim.name(i) == name) store = i;
        if (store < 0) {
            err << "storesim: --fault names no store: " << name << "\n";
            return 2;
        }
        storesim::Faults f;
        // Each kind sets a single field of a fresh Faults value; the kinds that work per statement
        // all aim at statements that ask a SumAmt.
        f.closeAfterLogin = kind == QLatin1String("close");
        f.resetAfterLogin = kind == QLatin1String("reset");
        f.answerTwice = kind == QLatin1String("twice");
        const QString sumAmt = QStringLiteral("SumAmt");
        if (kind == QLatin1String("repeat")) f.repeatAnswerOf = sumAmt;
        if (kind == QLatin1String("etx")) f.endMarkInValueOf = sumAmt;
        if (kind == QLatin1String("huge")) f.oversizeAnswerOf = sumAmt;
        if (kind == QLatin1String("refused")) f.refuseStatementOf = sumAmt;
        if (kind == QLatin1String("overflow")) f.overflowValueOf = sumAmt;
        if (kind == QLatin1String("largest")) f.largestValueOf = sumAmt;
        // late is the only kind that also sets a delay, 10 ms per statement.
        if (kind == QLatin1String("late")) {
            f.lateCopyOf = sumAmt;
            f.delayMs = 10;
        }
        sim.setFaults(store, f);
        // stall has no Faults field; it goes through scriptRaw, with SELECT and empty arguments
        // after it.
        if (kind == QLatin1String("stall"))
            sim.scriptRaw(store, QStringLiteral("SELECT"), QString(), QByteArray());
    }
    // A start failure exits with 1, while bad options exit with 2.
    if (!sim.start(port)) {
        err << "storesim: " << sim.lastError() << "\n";
        return 1;
    }
    out << "storesim: listening on port " << sim.port() << " until Ctrl-C:\n";
    // Default stores are listed as store1, store2 and so on by index; --store stores are listed by
    // the names given, in the same order.
    for (int i = 0; i < sim.storeCount(); ++i)
        out << sim.address(i) << ":" << sim.port() << "  "
            << (stores.isEmpty() ? QStringLiteral("store%1").arg(i + 1) : stores[i].first) << "\n";
    out.flush();

    // Print what the stores receive, with the payload of logins and password changes masked.
    std::vector<int> seen(sim.storeCount(), 0);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (int i = 0; i < sim.storeCount(); ++i) {
            const QList<QByteArray> frames = sim.received(i);
            for (int k = seen[i]; k < frames.size(); ++k) {
                QByteArray f = frames[k];
                // Bytes 4 to 9 hold the command. For a frame that begins "HX60SELECT00", mid(4, 6)
                // gives SELECT.
                const QByteArray cmd = f.mid(4, 6);
                // Login and password-change frames are cut to their first 12 bytes and get "***"
                // and the end mark, so no password reaches the output.
                if (cmd == "TCPCNT" || cmd == "UPDPWD") f = f.left(12) + "***\x03";
                QString shown = platform::AnsiCodec::decode(f);
                // The end mark, CR and LF are written out as visible text, so each frame stays on
                // one output line.
                shown.replace(QChar(3), QStringLiteral("<ETX>"))
                    .replace('\r', QStringLiteral("\\r"))
                    .replace('\n', QStringLiteral("\\n"));
                out << sim.address(i) << " <- " << shown << "\n";
            }
            // Set after printing, so the next poll starts after the last frame shown.
            seen[i] = static_cast<int>(frames.size());
        }
        out.flush();
    });
    // Polls every 200 ms; the event loop runs until the process is stopped.
    poll.start(200);
    return app.exec();
}
