#pragma once
// Another process of the test's own, as another program or another console: a fork that runs
// work, in which work may tell the test that it has reached its point and stay there (Hold) until
// the test lets it go or kills it. Hold is safe inside a signal handler.
#include <sys/types.h>

#include <functional>

namespace testsupport {

class HeldProcess {
  public:
    // Returns once work has reached its Hold, or has ended (the process then waited for).
    explicit HeldProcess(const std::function<void()>& work);
    // Lets it go and waits for its end.
    ~HeldProcess();
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;

    // In the process's work: tells the test, and stays until let go.
    static void Hold();
    // It holds now.
    bool held() const { return m_held; }
    // How it ended when it ended before any Hold (waitpid's status).
    int status() const { return m_status; }
    // Ends it at once (the system drops whatever it held).
    void kill();

  private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_held = false;
    int m_status = 0;
};

}  // namespace testsupport
