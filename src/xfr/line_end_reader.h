// Reads a local text file for an ASCII upload. The host wants CR LF line ends; libcurl turns every
// LF of an ASCII upload into CR LF, so this reader hands it LF-only lines: a CR LF pair becomes LF
// (it would otherwise go out as CR CR LF), a lone CR or LF stays as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace vek::xfr {

class LineEndReader {
public:
    // Binary files pass through unchanged.
    LineEndReader(const std::filesystem::path& path, bool text);

    bool IsOpen() const { return file_ != nullptr; }
    bool Failed() const { return failed_; }
    // The system's error number of a failed open or read.
    int Error() const { return error_; }
    // The file's size when it was opened; 0 when it has none (a device, a pipe).
    std::uint64_t Size() const { return size_; }
    // The bytes of the file handed on by Read() so far.
    std::uint64_t Consumed() const { return consumed_; }

    // Reads up to `size` bytes of the file ahead, for Read() to hand on later: a file that opens
    // but cannot be read fails here, before anything depends on it. False when the read failed.
    bool ReadAhead(std::size_t size);
    // Fills up to `size` bytes; 0 at the end of the file (or after a read error, see Failed()).
    std::size_t Read(char* out, std::size_t size);

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    // The next byte of the file (EOF at its end or on an error), what was read ahead first.
    int Next();
    // Raw bytes of the file, what was read ahead first.
    std::size_t Take(char* out, std::size_t size);

    std::unique_ptr<std::FILE, Closer> file_;
    bool text_;
    bool failed_ = false;
    int error_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t consumed_ = 0;
    std::vector<char> ahead_; // read ahead, not handed on yet from aheadFrom_
    std::size_t aheadFrom_ = 0;
    int pushedBack_ = EOF;   // a byte read too far, handed on next
    bool pendingCr_ = false; // a CR read last, not yet known to start a CR LF pair
};

} // namespace vek::xfr
