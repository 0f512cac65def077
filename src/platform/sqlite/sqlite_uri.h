// The URI form of an SQLite database file name, for opening it with query parameters.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vek::platform {

// "file:" and the file name with what a URI gives a meaning to escaped, then "?" and `query`
// (for example "mode=rw") when that is not empty.
std::string SqliteFileUri(const std::filesystem::path& file, std::string_view query);

} // namespace vek::platform
