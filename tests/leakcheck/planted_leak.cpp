// Drops one block on purpose. In the sanitizer build the leak check at exit must report it; the
// CTest "leakcheck" fails when it does not, so the suite cannot pass with leak checking off or
// with a suppression that hides the console's own frames.
#include <cstdio>

namespace {
char* volatile held = nullptr;

[[gnu::noinline]] void dropBlock() {
    held = new char[64];
    held[0] = 1;
    held = nullptr;
}
}  // namespace

int main() {
    dropBlock();
    std::puts("one block dropped");
    return 0;
}
