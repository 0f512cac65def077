// History lists of the combo boxes; see history_list.h.
#include "common/window/history_list.h"

#include "common/window/form_placement.h"
#include "platform/files/read_to_end.h"
#include "platform/files/replace_file.h"
#include "platform/files/unique_fd.h"
#include "platform/text/text.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace vek::common {

std::filesystem::path HistoryFilePath(const std::filesystem::path& folder,
                                      std::string_view location, std::string_view label)
{
    return folder / std::filesystem::path(location) / (std::string(label) + ".ctx");
}

void HistoryList::Load(const std::filesystem::path& file)
{
    // Creating the folder here means a Save after a first Load does not start in a missing folder.
    EnsureCtxFolder(file.parent_path());
    // O_NONBLOCK: a FIFO in the file's place must not wait for a writer; it is refused below.
    platform::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    std::string text;
    // Each test guards the next: a file that cannot be opened or examined, is not a regular file
    // (a FIFO or directory), fails to read or reaches the size limit leaves the entries untouched.
    if (fd.Get() >= 0 && ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) &&
        platform::ReadToEnd(fd.Get(), kMaxHistoryFileSize, text) == 0 &&
        text.size() <= kMaxHistoryFileSize) {
        std::vector<std::string> lines;
        std::string_view rest = text;
        // A final newline ends the loop without an empty last entry: "a\nb\n" gives two entries,
        // while "a\n\nb" keeps the empty middle line.
        while (!rest.empty()) {
            const auto end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            lines.emplace_back(line);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        entries_ = std::move(lines);
    }
    // The trim runs even when the file was not read; with a limit of 5 and 7 entries the oldest 3
    // go and 4 remain.
    if (maxEntries_ != 0 && entries_.size() >= maxEntries_)
        entries_.erase(entries_.begin(), entries_.end() - (maxEntries_ - 1));
}

bool HistoryList::Save(const std::filesystem::path& file) const
{
    EnsureCtxFolder(file.parent_path());
    std::string text;
    // Every entry ends with a newline, which Load splits on again.
    for (const auto& entry : entries_)
        text += entry + '\n';
    try {
        platform::ReplaceFile(file, text);
        return true;
    } catch (const platform::ReplaceFileError&) {
        return false;
    }
}

bool HistoryList::Add(std::string_view text)
{
    const bool known = std::any_of(entries_.begin(), entries_.end(), [&](const std::string& e) {
        return platform::SameText(e, text);
    });
    if (known)
        return false;
    // Unlike Load this trims to one below the limit and then appends, so with a limit of 3 and 3
    // entries the oldest goes and the list is back at 3.
    if (maxEntries_ != 0 && entries_.size() >= maxEntries_)
        entries_.erase(entries_.begin(), entries_.end() - (maxEntries_ - 1));
    entries_.emplace_back(text);
    return true;
}

} // namespace vek::common
