// Reading text files for ASCII uploads; see line_end_reader.h.
#include "xfr/line_end_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace vek::xfr {

LineEndReader::LineEndReader(const std::filesystem::path& path, bool text)
    : file_(std::fopen(path.c_str(), "rb")), text_(text)
{
    if (!file_) {
        // A failed open keeps the system error for Error(); size_ stays 0 and every Read() returns
        // 0.
        error_ = errno;
        return;
    }
    struct stat info {};
    // Only a regular file has a meaningful size; a device or pipe leaves it at 0, meaning not
    // known.
    if (::fstat(::fileno(file_.get()), &info) == 0 && S_ISREG(info.st_mode))
        size_ = static_cast<std::uint64_t>(info.st_size);
}

bool LineEndReader::ReadAhead(std::size_t size)
{
    // Nothing is read without a file or after a failure; the result then only repeats whether a
    // failure occurred.
    if (!file_ || failed_)
        return !failed_;
    // Bytes already handed on are dropped before the buffer grows. Example: 10 bytes ahead with
    // aheadFrom_ 4 keeps 6, then grows to 6 + size.
    const std::size_t kept = ahead_.size() - aheadFrom_;
    ahead_.erase(ahead_.begin(), ahead_.begin() + static_cast<std::ptrdiff_t>(aheadFrom_));
    aheadFrom_ = 0;
    ahead_.resize(kept + size);
    const std::size_t got = std::fread(ahead_.data() + kept, 1, size, file_.get());
    // A short read at the end of the file is no failure; only a set error flag marks the reader
    // failed.
    ahead_.resize(kept + got);
    if (got < size && std::ferror(file_.get())) {
        failed_ = true;
        error_ = errno;
    }
    return !failed_;
}

std::size_t LineEndReader::Take(char* out, std::size_t size)
{
    // Bytes read ahead go out first; only the rest is read from the file, straight into the
    // caller's buffer.
    std::size_t n = std::min(size, ahead_.size() - aheadFrom_);
    if (n > 0) {
        std::memcpy(out, ahead_.data() + aheadFrom_, n);
        aheadFrom_ += n;
    }
    if (n < size && !failed_) {
        const std::size_t got = std::fread(out + n, 1, size - n, file_.get());
        if (got == 0 && std::ferror(file_.get())) {
            failed_ = true;
            error_ = errno;
        }
        n += got;
    }
    // Bytes from the read-ahead and from the file both count as handed on.
    consumed_ += n;
    return n;
}

int LineEndReader::Next()
{
    // A byte held back when the previous Read() filled its buffer must come before anything else,
    // so the file's order is kept.
    if (pushedBack_ != EOF) {
        const int c = pushedBack_;
        pushedBack_ = EOF;
        return c;
    }
    if (aheadFrom_ < ahead_.size()) {
        ++consumed_;
        // Casting to unsigned char keeps a 0xFF byte from being mistaken for EOF (-1).
        return static_cast<unsigned char>(ahead_[aheadFrom_++]);
    }
    if (failed_)
        return EOF;
    const int c = std::fgetc(file_.get());
    if (c != EOF)
        ++consumed_;
    else if (std::ferror(file_.get())) {
        failed_ = true;
        error_ = errno;
    }
    return c;
}

std::size_t LineEndReader::Read(char* out, std::size_t size)
{
    if (!file_ || size == 0)
        return 0;
    // Binary mode copies raw bytes and never looks at line ends.
    if (!text_)
        return Take(out, size);
    std::size_t n = 0;
    while (n < size) {
        const int c = Next();
        if (c == EOF) {
            // A CR at the very end of the file has no LF after it, so it goes out as a lone CR.
            if (pendingCr_) {
                pendingCr_ = false;
                out[n++] = '\r';
            }
            break;
        }
        // Only now is the held CR decided: before LF it is dropped and the LF is written below;
        // before anything else it is written. Example: a CR LF b gives a LF b; a CR b stays a CR
        // b.
        if (pendingCr_) {
            pendingCr_ = false;
            if (c != '\n')
                out[n++] = '\r';
            // When the held CR took the last place in the buffer, the current byte waits for the
            // next call; it may itself be a CR.
            if (n == size) {
                pushedBack_ = c;
                break;
            }
        }
        // A CR is held, across calls too, until the next byte shows whether it starts a CR LF
        // pair.
        if (c == '\r') {
            pendingCr_ = true;
            continue;
        }
        out[n++] = static_cast<char>(c);
    }
    return n;
}

} // namespace vek::xfr
