// Start-up: from exec to the first map of the program's main window, watched from outside the
// program by an X client of its own on one Xvfb server, for the console and for a bare Qt window
// with one label (bare_window.cpp, built the same way). The programs run in turn, round by round
// with the order rotated, so that the machine's load falls on them alike; the figures are the
// medians of the rounds and the ratio of the console's median to the bare window's.
//
// Beside the wall time, each run's CPU time up to the map (all of the program's threads, from
// /proc/PID/task/*/schedstat) is reported: it does not count the time spent waiting for a CPU,
// so its ratio holds up on a loaded machine.
//
// Settings (environment, as every benchmark program takes the same arguments):
//   HX_STARTUP_ROUNDS  rounds measured (default 31), after two rounds not counted
//   HX_STARTUP_OTHER   another build's HX60KW (e.g. main's) run in the same rounds, for a
//                      before-and-after in one run
// Each console runs from a program folder of its own: a copy of the program, the example
// settings with a scrambler key, a store list of three stores and the local database (made by
// the first round).
#include <benchmark/benchmark.h>

#ifdef HX_STARTUP_NO_XCB
namespace {
void BM_StartUpToMap(benchmark::State& state) {
    state.SkipWithError("built without XCB (package libxcb1-dev)");
}
BENCHMARK(BM_StartUpToMap)->Iterations(1);
}  // namespace
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/AnsiCodec.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    std::string label;
    std::string path;            // the executable that runs
    std::vector<double> wallMs;  // exec to the map of its window
    std::vector<double> cpuMs;   // CPU time of all its threads up to the map
};

// An Xvfb server of the benchmark's own; it picks a free display and says which.
class Xvfb {
  public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb",         "-displayfd", fd,    "-screen", "0",
                                         "1280x1024x24", "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_pid, "Xvfb", &fa, nullptr, argv.data(), environ) != 0) m_pid = 0;
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        std::string number;
        char c;
        pollfd p{fds[0], POLLIN, 0};
        while (m_pid && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~Xvfb() {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return m_display; }

  private:
    pid_t m_pid = 0;
    std::string m_display;
};

// Watches the root window for windows being mapped and tells whose they are (_NET_WM_PID).
class MapWatcher {
  public:
    explicit MapWatcher(const std::string& display) {
        m_conn = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_conn)) return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_intern_atom_reply_t* a =
            xcb_intern_atom_reply(m_conn, xcb_intern_atom(m_conn, 0, 11, "_NET_WM_PID"), nullptr);
        if (a) m_pidAtom = a->atom;
        free(a);
        xcb_flush(m_conn);
        m_ok = m_pidAtom != XCB_NONE;
    }
    ~MapWatcher() { xcb_disconnect(m_conn); }
    bool ok() const { return m_ok; }

    // The moment a window of process pid is mapped; nullopt after timeoutMs without one.
    std::optional<Clock::time_point> waitForMap(pid_t pid, int timeoutMs) {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(m_conn)) {
                const Clock::time_point at = Clock::now();
                const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
                free(e);
                if (mapped && ownerOf(window) == pid) return at;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) return std::nullopt;
            pollfd p{xcb_get_file_descriptor(m_conn), POLLIN, 0};
            poll(&p, 1, static_cast<int>(left));
        }
    }

  private:
    pid_t ownerOf(xcb_window_t window) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_conn, xcb_get_property(m_conn, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = 0;
        if (r && xcb_get_property_value_length(r) == 4)
            pid = *static_cast<uint32_t*>(xcb_get_property_value(r));
        free(r);
        return pid;
    }

    xcb_connection_t* m_conn = nullptr;
    xcb_atom_t m_pidAtom = XCB_NONE;
    bool m_ok = false;
};

// CPU time so far of every thread of process pid, in milliseconds.
double cpuMsOf(pid_t pid) {
    double ns = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& t : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks + "/" + t + "/schedstat");
        if (f.open(QIODevice::ReadOnly)) ns += f.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

// One start of the program: exec to the map of its window. False when no window came.
bool runOnce(Program& p, MapWatcher& watcher, const std::vector<std::string>& env) {
    std::vector<char*> envp;
    std::vector<std::string> envCopy = env;
    for (std::string& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = p.path;
    char* argv[] = {path.data(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int rc = posix_spawn(&pid, path.c_str(), &fa, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    const std::optional<Clock::time_point> mapped = watcher.waitForMap(pid, 30000);
    const double cpu = cpuMsOf(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!mapped) return false;
    p.wallMs.push_back(std::chrono::duration<double, std::milli>(*mapped - start).count());
    p.cpuMs.push_back(cpu);
    return true;
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double pos = q * static_cast<double>(v.size() - 1);
    const size_t i = static_cast<size_t>(pos);
    const double f = pos - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

// A program folder for a copy of the console at exe: the program, its settings and store list.
std::optional<std::string> consoleFolder(const QTemporaryDir& root, const QString& name, const QString& exe) {
    const QString dir = root.filePath(name);
    QDir().mkpath(dir);
    const QString program = dir + "/HX60KW";
    if (!QFile::copy(exe, program)) return std::nullopt;
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile example(QStringLiteral(HX_EXAMPLES_DIR "/HX60KW.INI"));
    if (!example.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray ini = example.readAll();
    ini.replace("\nScrambleKey=\r\n", "\nScrambleKey=Bm4#k2\r\n");
    QFile iniFile(dir + "/HX60KW.INI");
    if (!iniFile.open(QIODevice::WriteOnly) || iniFile.write(ini) != ini.size()) return std::nullopt;
    const QString stores = QStringLiteral(
        "分店名,IP位址,密碼,備註1,備註2,備註3\r\n台北店,127.0.0.2,,,,\r\n台中店,127.0.0.3,,,,\r\n"
        "高雄店,127.0.0.4,,,,\r\n");
    QFile ip(dir + "/ip.txt");
    const QByteArray bytes = platform::AnsiCodec::encode(stores);
    if (!ip.open(QIODevice::WriteOnly) || ip.write(bytes) != bytes.size()) return std::nullopt;
    return program.toStdString();
}

void BM_StartUpToMap(benchmark::State& state) {
    QTemporaryDir root;
    Xvfb xvfb;
    if (xvfb.display().empty()) return state.SkipWithError("Xvfb did not start");
    MapWatcher watcher(xvfb.display());
    if (!watcher.ok()) return state.SkipWithError("no connection to Xvfb");

    std::vector<Program> programs;
    programs.push_back({"bare window", HX_STARTUP_BARE, {}, {}});
    const std::optional<std::string> console = consoleFolder(root, "console", HX_STARTUP_APP);
    if (!console) return state.SkipWithError("the console's program folder could not be made");
    programs.push_back({"HX60KW", *console, {}, {}});
    const QString other = qEnvironmentVariable("HX_STARTUP_OTHER");
    if (!other.isEmpty()) {
        const std::optional<std::string> o = consoleFolder(root, "other", other);
        if (!o) return state.SkipWithError("HX_STARTUP_OTHER: the program folder could not be made");
        programs.push_back({"HX60KW (HX_STARTUP_OTHER)", *o, {}, {}});
    }

    // The programs' environment: the benchmark's own display, the X platform, per-user settings
    // and run-time files in the benchmark's folder.
    const std::string runtime = root.filePath("runtime").toStdString();
    QDir().mkpath(QString::fromStdString(runtime));
    QFile::setPermissions(QString::fromStdString(runtime),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    std::vector<std::string> env;
    const std::vector<std::string> replaced = {
        "DISPLAY=", "QT_QPA_PLATFORM=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "WAYLAND_DISPLAY="};
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (std::none_of(replaced.begin(), replaced.end(),
                         [&](const std::string& r) { return s.rfind(r, 0) == 0; }))
            env.push_back(s);
    }
    env.push_back("DISPLAY=" + xvfb.display());
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("XDG_CONFIG_HOME=" + root.filePath("config").toStdString());
    env.push_back("XDG_RUNTIME_DIR=" + runtime);

    const int rounds = std::max(1, qEnvironmentVariableIntValue("HX_STARTUP_ROUNDS") > 0
                                       ? qEnvironmentVariableIntValue("HX_STARTUP_ROUNDS")
                                       : 31);
    constexpr int kWarmUp = 2;
    for (auto _ : state) {
        for (int r = 0; r < kWarmUp + rounds; ++r) {
            for (size_t k = 0; k < programs.size(); ++k) {
                Program& p = programs[(k + static_cast<size_t>(r)) % programs.size()];
                const size_t before = p.wallMs.size();
                if (!runOnce(p, watcher, env))
                    return state.SkipWithError(("no window of " + p.label + " was mapped").c_str());
                if (r < kWarmUp) {
                    p.wallMs.resize(before);
                    p.cpuMs.resize(before);
                }
            }
        }
        state.SetIterationTime(quantile(programs[1].wallMs, 0.5) / 1000);
    }

    const double bareWall = quantile(programs[0].wallMs, 0.5);
    const double bareCpu = quantile(programs[0].cpuMs, 0.5);
    std::printf("%-28s %10s %19s %10s %9s %9s\n", "start to map, ms", "median", "quartiles", "CPU median",
                "ratio", "CPU ratio");
    for (size_t k = 0; k < programs.size(); ++k) {
        const Program& p = programs[k];
        const double wall = quantile(p.wallMs, 0.5);
        const double cpu = quantile(p.cpuMs, 0.5);
        std::printf("%-28s %10.1f %9.1f-%-9.1f %10.1f %8.2fx %8.2fx\n", p.label.c_str(), wall,
                    quantile(p.wallMs, 0.25), quantile(p.wallMs, 0.75), cpu, wall / bareWall, cpu / bareCpu);
    }
    std::printf("%d rounds, programs alternated; load average at the end: ", rounds);
    if (double load[3]; getloadavg(load, 3) == 3) std::printf("%.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::fflush(stdout);

    state.counters["bare_ms"] = bareWall;
    state.counters["console_ms"] = quantile(programs[1].wallMs, 0.5);
    state.counters["ratio"] = quantile(programs[1].wallMs, 0.5) / bareWall;
    state.counters["cpu_ratio"] = quantile(programs[1].cpuMs, 0.5) / bareCpu;
    if (programs.size() > 2) {
        state.counters["other_ms"] = quantile(programs[2].wallMs, 0.5);
        state.counters["other_ratio"] = quantile(programs[2].wallMs, 0.5) / bareWall;
        state.counters["other_cpu_ratio"] = quantile(programs[2].cpuMs, 0.5) / bareCpu;
    }
}
BENCHMARK(BM_StartUpToMap)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
#endif
