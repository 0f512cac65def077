// Reads a local text file for an ASCII upload. The host wants CR LF line ends; libcurl turns every
// LF of an ASCII upload into CR LF, so this reader hands it LF-only lines: a CR LF pair becomes LF
// (it would otherwise go out as CR CR LF), a lone CR or LF stays as it is.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace vek::xfr {

class LineEndReader {
public:
    // Binary files pass through unchanged.
    LineEndReader(const std::filesystem::path& path, bool text);

    bool isOpen() const { return file_ != nullptr; }
    bool failed() const { return failed_; }
    // The system's error number of a failed open or read.
    int error() const { return error_; }

    // Fills up to `size` bytes; 0 at the end of the file (or after a read error, see failed()).
    std::size_t read(char* out, std::size_t size);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    bool text_;
    bool failed_ = false;
    int error_ = 0;
    bool pendingCr_ = false; // a CR read last, not yet known to start a CR LF pair
};

} // namespace vek::xfr
