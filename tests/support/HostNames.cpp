/*
 * Replaces the store socket's name look-up with a lambda that shares a Names block with this
 * object. The lambda counts every call, holds hung names on a condition variable until release(),
 * and answers from the map. Its own shared_ptr keeps the block alive for look-ups still waiting
 * after the object is gone.
 */
#include "support/HostNames.h"

#include <netdb.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/StoreSocket.h"

namespace testsupport {

struct HostNames::Names {
    mutable std::mutex m;
    std::condition_variable released;
    bool open = false;
    std::map<std::string, std::string> answers;
    std::set<std::string> hung;
    std::map<std::string, int> calls;
    int hanging = 0;
};

HostNames::HostNames() : m_names(std::make_shared<Names>()) {
    platform::StoreSocket::setLookUpFunction(
        [n = m_names](const char* host, const char* service, const addrinfo* /*hints*/, addrinfo** list) {
            std::unique_lock<std::mutex> lock(n->m);
            ++n->calls[host];
            if (n->hung.count(host)) {
                ++n->hanging;
                // open is never reset, so once release() has run, a name marked hung no longer
                // waits.
                n->released.wait(lock, [&] { return n->open; });
                --n->hanging;
            }
            const auto it = n->answers.find(host);
            if (it == n->answers.end()) return EAI_NONAME;
            // The answer is read after the wait, so an answer() given while a look-up hangs still
            // applies. The lock is dropped before getaddrinfo so that other look-ups and calls()
            // don't wait on it.
            const std::string address = it->second;
            lock.unlock();
            addrinfo numeric{};
            numeric.ai_family = AF_UNSPEC;
            numeric.ai_socktype = SOCK_STREAM;
            // AI_NUMERICHOST makes getaddrinfo only parse the address and never ask a resolver;
            // the caller's hints are ignored.
            numeric.ai_flags = AI_NUMERICHOST;
            return ::getaddrinfo(address.c_str(), service, &numeric, list);
        });
}

HostNames::~HostNames() {
    // The lock is released before the look-up is put back, so threads waiting inside it go on.
    release();
    platform::StoreSocket::setLookUpFunction({});
}

void HostNames::answer(const QString& name, const QString& address) {
    const std::lock_guard<std::mutex> lock(m_names->m);
    m_names->answers[name.toStdString()] = address.toStdString();
}

void HostNames::hang(const QString& name) {
    const std::lock_guard<std::mutex> lock(m_names->m);
    m_names->hung.insert(name.toStdString());
}

void HostNames::release() {
    {
        const std::lock_guard<std::mutex> lock(m_names->m);
        m_names->open = true;
    }
    m_names->released.notify_all();
}

int HostNames::calls(const QString& name) const {
    const std::lock_guard<std::mutex> lock(m_names->m);
    const auto it = m_names->calls.find(name.toStdString());
    return it == m_names->calls.end() ? 0 : it->second;
}

int HostNames::hanging() const {
    const std::lock_guard<std::mutex> lock(m_names->m);
    return m_names->hanging;
}

}  // namespace testsupport
