// Start-up: from exec to the first map of the program's main window, and to its first finished
// picture, watched from outside the program by an X client of its own on one Xvfb server, for the
// console and for a bare Qt window with one label (bare_window.cpp, built the same way). The
// programs run in turn, round by round with the order rotated, so that the machine's load falls on
// them alike; the figures are the medians of the rounds and the ratios of the console's medians to
// the bare window's.
//
// The finished picture: every drawing into the window is seen as it reaches the server (DAMAGE,
// with its bounding box). A drawing over more than a tenth of the window changes the picture; a
// smaller one (the status line's clock, a caret: a line across the window is a fortieth of it)
// does not. The picture is finished at the last drawing that
// changes it, once none has come for a while; drawings that changed it before (a window filled
// with its background before its controls are drawn) count as unfinished pictures shown. A
// drawing that leaves the picture as it was (the same picture put on the screen again, as after an
// expose) does not change it: the window's picture is read as each drawing is seen and compared
// with the one before, and trusted only when no later drawing into the window came before the
// read.
//
// A drawing is timed by the server's clock, so a watcher that reads its events late does not
// count its own delay. Beside the wall times, each run's CPU time up to the map and up to the
// finished picture (all of the program's threads, from /proc/PID/task/*/schedstat, read every
// 2 ms and taken between the readings around the moment) is reported: it does not count the
// time spent waiting for a CPU, so its ratio holds up on a loaded machine; the work a program
// does after its picture is not counted either.
//
// Settings (environment, as every benchmark program takes the same arguments):
//   HX_STARTUP_ROUNDS  rounds measured (default 31), after two rounds not counted
//   HX_STARTUP_OTHER   another build's HX60KW (e.g. main's) run in the same rounds, for a
//                      before-and-after in one run
//   HX_STARTUP_FRAMES  a folder: after the rounds, one more start of each program writes every
//                      picture that changed its window into it (PNG, named by program and ms)
// Each console runs from a program folder of its own: a copy of the program, the example
// settings with a scrambler key, a store list of three stores and the local database (made by
// the first round).
#include <benchmark/benchmark.h>

#ifdef HX_STARTUP_NO_XCB
namespace {
void BM_StartUpToPicture(benchmark::State& state) {
    state.SkipWithError("built without XCB (packages libxcb1-dev, libxcb-damage0-dev)");
}
BENCHMARK(BM_StartUpToPicture)->Iterations(1);
}  // namespace
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/AnsiCodec.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A picture is finished when no drawing has changed it for this long. Shorter than the second
// after which the console's clock first changes, longer than any pause between the drawings of
// one start.
constexpr int kQuietMs = 600;

struct Program {
    std::string label;
    std::string path;                  // the executable that runs
    std::vector<double> wallMs;        // exec to the map of its window
    std::vector<double> cpuMs;         // CPU time of all its threads up to the map
    std::vector<double> pictureMs;     // exec to its finished picture
    std::vector<double> pictureCpuMs;  // CPU time up to the finished picture
    std::vector<double> unfinishedMs;  // how long an unfinished picture was shown (0: none)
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

// One start watched: when its window was mapped and when its picture was finished, the drawings
// that changed the picture, and the program's CPU time sampled as it went.
struct Start {
    Clock::time_point mapped;
    Clock::time_point finished;
    int pictures = 0;                                        // paints that changed the picture
    Clock::time_point firstPicture;                          // the first of them
    std::vector<std::pair<Clock::time_point, double> > cpu;  // (when, CPU ms so far)

    // The CPU time used up to moment t, between the samples around it.
    double cpuAt(Clock::time_point t) const {
        auto after = std::find_if(cpu.begin(), cpu.end(), [&](const auto& c) { return c.first >= t; });
        if (after == cpu.end()) return cpu.empty() ? 0 : cpu.back().second;
        if (after == cpu.begin()) return after->second;
        const auto before = after - 1;
        const double span = std::chrono::duration<double>(after->first - before->first).count();
        const double part = span > 0 ? std::chrono::duration<double>(t - before->first).count() / span : 1;
        return before->second + part * (after->second - before->second);
    }
};

// Drawings this close to each other are the pieces of one paint.
constexpr auto kOnePaint = std::chrono::milliseconds(5);

// How often the program's CPU time is read while it starts.
constexpr auto kCpuSample = std::chrono::milliseconds(2);

// Watches the root window for windows being created and mapped, tells whose they are
// (_NET_WM_PID), and follows every drawing into them (DAMAGE).
class ScreenWatcher {
  public:
    explicit ScreenWatcher(const std::string& display) {
        m_conn = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(m_conn)) return;
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_intern_atom_reply_t* a =
            xcb_intern_atom_reply(m_conn, xcb_intern_atom(m_conn, 0, 11, "_NET_WM_PID"), nullptr);
        if (a) m_pidAtom = a->atom;
        free(a);
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_conn, &xcb_damage_id);
        if (!damage || !damage->present) return;
        m_damageEvent = static_cast<uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
        free(xcb_damage_query_version_reply(m_conn, xcb_damage_query_version(m_conn, 1, 1), nullptr));
        xcb_flush(m_conn);
        m_ok = m_pidAtom != XCB_NONE;
    }
    ~ScreenWatcher() {
        for (xcb_generic_event_t* e : m_ahead) free(e);
        xcb_disconnect(m_conn);
    }
    bool ok() const { return m_ok; }

    // Follows the start of process pid until its picture is finished: its window mapped, drawn
    // into, then kQuietMs without a drawing that changes the picture; nullopt when that does not
    // come within timeoutMs. With frames, every picture that changed is written there as well.
    std::optional<Start> follow(pid_t pid, Clock::time_point spawned, int timeoutMs, const QString& frames) {
        const Clock::time_point end = spawned + std::chrono::milliseconds(timeoutMs);
        const auto quiet = std::chrono::milliseconds(kQuietMs);
        Start s;
        s.cpu.emplace_back(spawned, 0.0);
        xcb_window_t window = XCB_NONE;
        QByteArray shown;  // the window's picture at the last drawing that changed it
        for (;;) {
            while (xcb_generic_event_t* e = nextEvent()) {
                const uint8_t type = e->response_type & 0x7F;
                if (type == XCB_CREATE_NOTIFY) {
                    // Followed from its creation, so that no drawing into it goes unseen.
                    const xcb_window_t w = reinterpret_cast<xcb_create_notify_event_t*>(e)->window;
                    xcb_damage_create(m_conn, xcb_generate_id(m_conn), w,
                                      XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
                    xcb_flush(m_conn);
                } else if (type == XCB_MAP_NOTIFY && window == XCB_NONE) {
                    const xcb_window_t w = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
                    if (ownerOf(w) == pid) {
                        window = w;
                        s.mapped = Clock::now();
                    }
                } else if (type == m_damageEvent) {
                    const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
                    // Emptied at once: the next drawing is reported with its own box.
                    xcb_damage_subtract(m_conn, d->damage, XCB_NONE, XCB_NONE);
                    xcb_flush(m_conn);
                    const double area = double(d->area.width) * d->area.height;
                    const double whole = double(d->geometry.width) * d->geometry.height;
                    if (d->drawable == window && area * 10 > whole) {
                        const Clock::time_point at = drawnAt(d->timestamp);
                        const QByteArray picture = pictureOf(window, d->geometry);
                        if (!picture.isEmpty() && picture == shown && !drawnSince(window)) {
                            free(e);
                            continue;
                        }
                        shown = picture;
                        if (s.pictures == 0) s.firstPicture = at;
                        // One paint put on the screen in pieces is one picture.
                        if (s.pictures == 0 || at - s.finished > kOnePaint) ++s.pictures;
                        s.finished = at;
                        if (!frames.isEmpty()) saveFrame(picture, d->geometry, frames, at - spawned);
                    }
                }
                free(e);  // errors too: a window gone before its drawings could be followed
            }
            const Clock::time_point now = Clock::now();
            if (now - s.cpu.back().first >= kCpuSample) s.cpu.emplace_back(now, cpuMsOf(pid));
            if (s.pictures > 0 && now - s.finished >= quiet) return s;
            if (now >= end) return std::nullopt;
            const Clock::time_point until = std::min(end, s.cpu.back().first + kCpuSample);
            const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
            pollfd p{xcb_get_file_descriptor(m_conn), POLLIN, 0};
            poll(&p, 1, static_cast<int>(std::max(1LL, left)));
        }
    }

  private:
    // The next event: one read ahead by drawnSince first, then the connection's.
    xcb_generic_event_t* nextEvent() {
        if (m_ahead.empty()) return xcb_poll_for_event(m_conn);
        xcb_generic_event_t* e = m_ahead.front();
        m_ahead.pop_front();
        return e;
    }

    // Whether a drawing into window came after the one being handled: the events the server sent
    // before the answer to the last request are all read by now (kept for nextEvent).
    bool drawnSince(xcb_window_t window) {
        while (xcb_generic_event_t* e = xcb_poll_for_queued_event(m_conn)) m_ahead.push_back(e);
        return std::any_of(m_ahead.begin(), m_ahead.end(), [&](xcb_generic_event_t* e) {
            return (e->response_type & 0x7F) == m_damageEvent &&
                   reinterpret_cast<xcb_damage_notify_event_t*>(e)->drawable == window;
        });
    }

    // The window's picture as the server holds it now (32-bit pixels, row by row); empty when it
    // cannot be read.
    QByteArray pictureOf(xcb_window_t window, const xcb_rectangle_t& g) {
        xcb_get_image_reply_t* r = xcb_get_image_reply(
            m_conn, xcb_get_image(m_conn, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, g.width, g.height, ~0u),
            nullptr);
        QByteArray picture;
        if (r && r->depth == 24 && xcb_get_image_data_length(r) >= int(g.width) * g.height * 4)
            picture =
                QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(r)), int(g.width) * g.height * 4);
        free(r);
        return picture;
    }

    // The moment the server drew, from the event's server time: milliseconds of the monotonic
    // clock, as this program's clock counts them, so that a watcher that reads its events late
    // (a loaded machine) still notes when the picture came. A time not of that clock: now.
    static Clock::time_point drawnAt(xcb_timestamp_t serverMs) {
        const Clock::time_point now = Clock::now();
        const auto nowMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
        const uint32_t ago = static_cast<uint32_t>(nowMs) - serverMs;
        return ago < 10000 ? now - std::chrono::milliseconds(ago) : now;
    }

    pid_t ownerOf(xcb_window_t window) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            m_conn, xcb_get_property(m_conn, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        pid_t pid = 0;
        if (r && xcb_get_property_value_length(r) == 4)
            pid = *static_cast<uint32_t*>(xcb_get_property_value(r));
        free(r);
        return pid;
    }

    // A picture of the window as FOLDER/<ms since exec>.png.
    static void saveFrame(const QByteArray& picture, const xcb_rectangle_t& g, const QString& folder,
                          Clock::duration since) {
        if (picture.isEmpty()) return;
        const double ms = std::chrono::duration<double, std::milli>(since).count();
        QImage(reinterpret_cast<const uchar*>(picture.constData()), g.width, g.height, g.width * 4,
               QImage::Format_RGB32)
            .save(QStringLiteral("%1/%2.png").arg(folder).arg(ms, 7, 'f', 1, QChar('0')));
    }

    xcb_connection_t* m_conn = nullptr;
    xcb_atom_t m_pidAtom = XCB_NONE;
    uint8_t m_damageEvent = 0;
    std::deque<xcb_generic_event_t*> m_ahead;  // read by drawnSince, not handled yet
    bool m_ok = false;
};

// One start of program p: exec to its finished picture, noted in p unless frames names a folder
// for its pictures. False when no finished picture came.
bool runOnce(Program& p, ScreenWatcher& watcher, const std::vector<std::string>& env,
             const QString& frames = {}) {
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
    const std::optional<Start> s = watcher.follow(pid, start, 30000, frames);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!s) return false;
    if (!frames.isEmpty()) return true;
    auto ms = [&](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - start).count();
    };
    p.wallMs.push_back(ms(s->mapped));
    p.cpuMs.push_back(s->cpuAt(s->mapped));
    p.pictureMs.push_back(ms(s->finished));
    p.pictureCpuMs.push_back(s->cpuAt(s->finished));
    p.unfinishedMs.push_back(s->pictures > 1 ? ms(s->finished) - ms(s->firstPicture) : 0);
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

void BM_StartUpToPicture(benchmark::State& state) {
    QTemporaryDir root;
    Xvfb xvfb;
    if (xvfb.display().empty()) return state.SkipWithError("Xvfb did not start");
    ScreenWatcher watcher(xvfb.display());
    if (!watcher.ok()) return state.SkipWithError("no connection to Xvfb, or no DAMAGE extension");

    std::vector<Program> programs;
    programs.push_back({"bare window", HX_STARTUP_BARE, {}, {}, {}, {}, {}});
    const std::optional<std::string> console = consoleFolder(root, "console", HX_STARTUP_APP);
    if (!console) return state.SkipWithError("the console's program folder could not be made");
    programs.push_back({"HX60KW", *console, {}, {}, {}, {}, {}});
    const QString other = qEnvironmentVariable("HX_STARTUP_OTHER");
    if (!other.isEmpty()) {
        const std::optional<std::string> o = consoleFolder(root, "other", other);
        if (!o) return state.SkipWithError("HX_STARTUP_OTHER: the program folder could not be made");
        programs.push_back({"HX60KW (HX_STARTUP_OTHER)", *o, {}, {}, {}, {}, {}});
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
                    return state.SkipWithError(("no finished picture of " + p.label).c_str());
                if (r < kWarmUp) {
                    for (std::vector<double>* v :
                         {&p.wallMs, &p.cpuMs, &p.pictureMs, &p.pictureCpuMs, &p.unfinishedMs})
                        v->resize(before);
                }
            }
        }
        state.SetIterationTime(quantile(programs[1].pictureMs, 0.5) / 1000);
    }

    const Program& bare = programs[0];
    auto table = [&](const char* title, std::vector<double> Program::*wall,
                     std::vector<double> Program::*cpu) {
        std::printf("%-28s %10s %19s %10s %9s %9s\n", title, "median", "quartiles", "CPU median", "ratio",
                    "CPU ratio");
        for (const Program& p : programs) {
            const double w = quantile(p.*wall, 0.5), c = quantile(p.*cpu, 0.5);
            std::printf("%-28s %10.1f %9.1f-%-9.1f %10.1f %8.2fx %8.2fx\n", p.label.c_str(), w,
                        quantile(p.*wall, 0.25), quantile(p.*wall, 0.75), c, w / quantile(bare.*wall, 0.5),
                        c / quantile(bare.*cpu, 0.5));
        }
    };
    table("start to map, ms", &Program::wallMs, &Program::cpuMs);
    table("start to finished picture", &Program::pictureMs, &Program::pictureCpuMs);
    std::printf("%-28s %10s %10s\n", "unfinished picture shown", "starts", "median ms");
    for (const Program& p : programs) {
        std::vector<double> shown;
        for (double ms : p.unfinishedMs)
            if (ms > 0) shown.push_back(ms);
        std::printf("%-28s %6zu/%-3zu %10.1f\n", p.label.c_str(), shown.size(), p.unfinishedMs.size(),
                    quantile(shown, 0.5));
    }
    std::printf("%d rounds, programs alternated; load average at the end: ", rounds);
    if (double load[3]; getloadavg(load, 3) == 3) std::printf("%.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::fflush(stdout);

    // One more start of each program with its pictures written, to be looked at.
    if (const QString frames = qEnvironmentVariable("HX_STARTUP_FRAMES"); !frames.isEmpty()) {
        for (size_t k = 0; k < programs.size(); ++k) {
            const QString folder = QStringLiteral("%1/%2").arg(frames).arg(k);
            QDir().mkpath(folder);
            if (!runOnce(programs[k], watcher, env, folder))
                return state.SkipWithError(("no finished picture of " + programs[k].label).c_str());
            std::printf("pictures of %s: %s\n", programs[k].label.c_str(), qPrintable(folder));
        }
    }

    auto median = [](const std::vector<double>& v) { return quantile(v, 0.5); };
    const Program& con = programs[1];
    state.counters["bare_map_ms"] = median(bare.wallMs);
    state.counters["map_ratio"] = median(con.wallMs) / median(bare.wallMs);
    state.counters["bare_picture_ms"] = median(bare.pictureMs);
    state.counters["picture_ms"] = median(con.pictureMs);
    state.counters["picture_ratio"] = median(con.pictureMs) / median(bare.pictureMs);
    state.counters["picture_cpu_ratio"] = median(con.pictureCpuMs) / median(bare.pictureCpuMs);
    if (programs.size() > 2) {
        const Program& o = programs[2];
        state.counters["other_picture_ms"] = median(o.pictureMs);
        state.counters["other_picture_ratio"] = median(o.pictureMs) / median(bare.pictureMs);
        state.counters["other_picture_cpu_ratio"] = median(o.pictureCpuMs) / median(bare.pictureCpuMs);
    }
}
BENCHMARK(BM_StartUpToPicture)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
#endif
