// Reading text files for ASCII uploads; see line_end_reader.h.
#include "xfr/line_end_reader.h"

#include <cerrno>

namespace vek::xfr {

LineEndReader::LineEndReader(const std::filesystem::path& path, bool text)
    : file_(std::fopen(path.c_str(), "rb")), text_(text)
{
    if (!file_)
        error_ = errno;
}

std::size_t LineEndReader::read(char* out, std::size_t size)
{
    if (!file_ || size == 0)
        return 0;
    if (!text_) {
        const std::size_t got = std::fread(out, 1, size, file_.get());
        if (got == 0 && std::ferror(file_.get())) {
            failed_ = true;
            error_ = errno;
        }
        return got;
    }
    std::size_t n = 0;
    while (n < size) {
        const int c = std::fgetc(file_.get());
        if (c == EOF) {
            if (std::ferror(file_.get())) {
                failed_ = true;
                error_ = errno;
            }
            if (pendingCr_) {
                pendingCr_ = false;
                out[n++] = '\r';
            }
            break;
        }
        if (pendingCr_) {
            pendingCr_ = false;
            if (c != '\n')
                out[n++] = '\r';
            if (n == size) {
                std::ungetc(c, file_.get());
                break;
            }
        }
        if (c == '\r') {
            pendingCr_ = true;
            continue;
        }
        out[n++] = static_cast<char>(c);
    }
    return n;
}

} // namespace vek::xfr
