#pragma once
// Host names for the store socket's tests, put in place of the system's look-up while a
// HostNames lives: names answered at once with a numeric address of the test's, and names whose
// look-up hangs until released (a resolver that does not answer). The look-up threads share the
// names with it, so a look-up still hanging when it is gone (or when the program ends) is safe.
#include <QString>
#include <memory>

namespace testsupport {

class HostNames {
  public:
    HostNames();
    // Releases every hanging look-up and puts the system's look-up back.
    ~HostNames();
    HostNames(const HostNames&) = delete;
    HostNames& operator=(const HostNames&) = delete;

    // name resolves to address (a numeric IPv4 or IPv6 address), also for a look-up released.
    void answer(const QString& name, const QString& address);
    // A look-up of name hangs until release(); then it answers as answer() says, else "no such name".
    void hang(const QString& name);
    void release();
    // How often name was looked up, and how many look-ups hang now.
    int calls(const QString& name) const;
    int hanging() const;

    struct Names;

  private:
    std::shared_ptr<Names> m_names;
};

}  // namespace testsupport
