// SQLite file URIs; see sqlite_uri.h.
#include "platform/sqlite/sqlite_uri.h"

namespace vek::platform {

std::string SqliteFileUri(const std::filesystem::path& file, std::string_view query)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : file.string()) {
        const auto byte = static_cast<unsigned char>(c);
        // Escapes '%', '?', '#' and every byte up to 0x20, which covers control bytes and space.
        // For example, "/tmp/a b#1.db" becomes "file:/tmp/a%20b%231.db". Bytes from 0x80 up are
        // copied as they are, and `query` is appended unescaped.
        if (c == '%' || c == '?' || c == '#' || byte < 0x21) {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0xF];
        } else {
            uri += c;
        }
    }
    if (!query.empty()) {
        uri += '?';
        uri += query;
    }
    return uri;
}

} // namespace vek::platform
