// What a history combo box remembers: its entries, the oldest first, kept across runs in a text
// file of one entry a line below the current data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vek::common {

// A history file larger than this is not one of ours and is not read.
inline constexpr std::size_t kMaxHistoryFileSize = 1024 * 1024;

// "<folder>/<location>/<label>.ctx".
std::filesystem::path HistoryFilePath(const std::filesystem::path& folder,
                                      std::string_view location, std::string_view label);

class HistoryList {
public:
    // At most `maxEntries` entries are kept; 0 means no limit.
    explicit HistoryList(std::uint16_t maxEntries = 0) : maxEntries_(maxEntries) {}

    std::uint16_t MaxEntries() const { return maxEntries_; }
    void SetMaxEntries(std::uint16_t maxEntries) { maxEntries_ = maxEntries; }
    const std::vector<std::string>& Entries() const { return entries_; }
    void SetEntries(std::vector<std::string> entries) { entries_ = std::move(entries); }

    // Replaces the entries by the lines of `file` (LF or CR LF ends); a missing, unreadable or
    // oversized file leaves them as they are. Then the oldest go until fewer than the limit
    // remain, which leaves room for the entry the user types next. Creates the file's folder
    // when it is missing.
    void Load(const std::filesystem::path& file);
    // Writes every entry to `file`, replacing it whole (readers never see half a file), after
    // making sure its folder exists. False when it could not be written.
    bool Save(const std::filesystem::path& file) const;
    // Adds `text` as the newest entry unless one is the same text apart from letter case; at the
    // limit the oldest goes first. Returns whether it was added.
    bool Add(std::string_view text);

private:
    std::uint16_t maxEntries_;
    std::vector<std::string> entries_;
};

} // namespace vek::common
