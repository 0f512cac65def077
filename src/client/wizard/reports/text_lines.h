// The plain text files of the wizard (system selections, notice texts): lines read with CR LF or
// LF ends, written with CR LF; UTF-8, with Latin-1 taken for a file that is not valid UTF-8.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vek::wizard::reports {

// Files larger than this are refused rather than read into a list or memo.
inline constexpr std::size_t kMaxTextFileSize = 4 * 1024 * 1024;

struct TextFileError {
    std::string text; // empty: no error
    explicit operator bool() const { return !text.empty(); }
};

// The lines of a text (UTF-8 out). A last line without its line end counts; an empty text has
// no lines. CR LF, LF and a lone CR each end a line.
std::vector<std::string> SplitTextLines(std::string_view text);
// Each line followed by CR LF.
std::string JoinTextLines(const std::vector<std::string>& lines);

TextFileError ReadTextLines(const std::filesystem::path& file, std::vector<std::string>& lines);
// Written aside and renamed, so an error never leaves half a file; the file is its owner's
// alone (mode 0600), as a saved report may show a new password.
TextFileError WriteTextFile(const std::filesystem::path& file, std::string_view bytes);

} // namespace vek::wizard::reports
