// The one exception that ends an action without a message: the user cancelled, or the box that
// explains the failure has already been shown. The programs' catch points swallow it.
#pragma once

#include <exception>

namespace vek::common {

class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "operation aborted"; }
};

} // namespace vek::common
