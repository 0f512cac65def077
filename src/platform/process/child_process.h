// Running a helper program (mail composer, sendmail, xdg-mime) as a child: an argument vector,
// never a shell, found on PATH like execvp; optional standard input, bounded standard output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vek::platform {

struct ChildOptions {
    std::string_view input;            // written to the child's standard input, which then ends
    bool captureOutput = false;        // standard output kept in the result; else /dev/null
    std::size_t maxOutput = 64 * 1024; // bytes kept; the child may write more, the rest is dropped
    bool quietErrors = false;          // standard error to /dev/null instead of the caller's
};

struct ChildResult {
    enum class Status {
        Exited,     // `code` is the exit status
        Signalled,  // `code` is the signal that ended the child
        NotFound,   // the program is not on PATH (`code` is the errno)
        NotStarted, // it could not be started for another reason (`code` is the errno)
    };
    Status status = Status::NotStarted;
    int code = 0;
    std::string output;
    bool outputCut = false; // more output came than `maxOutput`

    bool Succeeded() const { return status == Status::Exited && code == 0; }
};

// Starts argv[0] (searched on PATH when it holds no '/') with the arguments as they stand and
// waits for it to end. The child's standard error is the caller's unless `quietErrors`. Input that
// the child does not read is dropped without a SIGPIPE. Never throws for a failing child; an empty
// argv gives NotStarted.
ChildResult RunChild(const std::vector<std::string>& argv, const ChildOptions& options = {});

// True when `program` names an executable regular file in a folder of PATH (or, holding a '/',
// is one itself).
bool IsOnPath(std::string_view program);

} // namespace vek::platform
