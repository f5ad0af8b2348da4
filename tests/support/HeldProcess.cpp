/*
 * Forks a child to run work, with two pipes. On one, the child says it has reached Hold; on the
 * other, Hold reads until the parent closes its end. Closing that end, in the destructor, is what
 * lets the child go.
 */
#include "support/HeldProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {
// The child's ends of its two pipes: one to tell the test, one to wait on.
int g_tell = -1, g_wait = -1;
}  // namespace

HeldProcess::HeldProcess(const std::function<void()>& work) {
    int tell[2], release[2];
    if (::pipe(tell) != 0 || ::pipe(release) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(tell[0]);
        ::close(release[1]);
        g_tell = tell[1];
        g_wait = release[0];
        work();
        ::_exit(0);
    }
    ::close(tell[1]);
    ::close(release[0]);
    m_release = release[1];
    char c = 0;
    // One byte means Hold was reached. End of file means work returned and the child exited, so
    // its status is reaped here.
    m_held = ::read(tell[0], &c, 1) == 1;
    ::close(tell[0]);
    if (!m_held) {
        ::waitpid(m_pid, &m_status, 0);
        m_pid = -1;
    }
}

HeldProcess::~HeldProcess() {
    if (m_release >= 0) ::close(m_release);
    if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
}

void HeldProcess::Hold() {
    char c = 1;
    if (::write(g_tell, &c, 1) != 1) return;
    // The parent never writes to this pipe, so the loop only ends on end of file or an error.
    while (::read(g_wait, &c, 1) > 0) {
    }
}

void HeldProcess::kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
    m_held = false;
}

}  // namespace testsupport
