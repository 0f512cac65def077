// Watches the heap for a secret: a block freed while it still holds the secret is a copy that a
// core or a memory read of the running program would find, and so is a block still in use that
// holds a copy nobody asked for.
#pragma once

#include <cstddef>
#include <string_view>

namespace vek::test {

class FreedSecretWatch {
public:
    // Watches from now on; one watch at a time. The secret is looked for as its bytes and, when
    // it is ASCII, as the UTF-16 of a QString too. It is kept masked, so the watch's own copy
    // never counts.
    explicit FreedSecretWatch(std::string_view secret);
    ~FreedSecretWatch();
    FreedSecretWatch(const FreedSecretWatch&) = delete;
    FreedSecretWatch& operator=(const FreedSecretWatch&) = delete;

    // Freed blocks that held the secret, from the start of the watch until now.
    int Found() const;
    // Blocks made since the start of the watch, still in use, that hold the secret now. Throws
    // when more blocks were in use at once than the watch can follow.
    int LiveFound() const;
};

} // namespace vek::test
