// Watches the heap blocks the program frees for a secret: a block freed while it still holds
// the secret is a copy that a core or a memory read of the running program would find.
#pragma once

#include <cstddef>
#include <string_view>

namespace vek::test {

class FreedSecretWatch {
public:
    // Watches from now on; one watch at a time. The secret is kept masked, so the watch's own
    // copy never counts.
    explicit FreedSecretWatch(std::string_view secret);
    ~FreedSecretWatch();
    FreedSecretWatch(const FreedSecretWatch&) = delete;
    FreedSecretWatch& operator=(const FreedSecretWatch&) = delete;

    // Freed blocks that held the secret, from the start of the watch until now.
    int Found() const;
};

} // namespace vek::test
