// Component.ctx on disk; see ini_file_store.h.
#include "xfr/ini_file_store.h"

namespace vek::xfr {

IniFileStore::IniFileStore(std::filesystem::path path) : path_(std::move(path))
{
    try {
        // A file that fails to parse starts the store as an empty document, and a later save()
        // writes that document over it whole.
        doc_ = platform::LoadIniFile(path_);
    } catch (const platform::IniError&) {
        doc_ = {};
    }
}

std::optional<std::string> IniFileStore::read(std::string_view section, std::string_view key) const
{
    return doc_.Value(section, key);
}

void IniFileStore::write(std::string_view section, std::string_view key, std::string_view value)
{
    try {
        // A value the document rejects is dropped without any report to the caller.
        doc_.WriteString(section, key, value);
    } catch (const platform::IniError&) {
    }
}

bool IniFileStore::save() const
{
    try {
        // A failed write is turned into false instead of an exception, so callers need no handler.
        platform::SaveIniFile(path_, doc_);
        return true;
    } catch (const platform::IniError&) {
        return false;
    }
}

} // namespace vek::xfr
