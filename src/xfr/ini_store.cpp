// The in-memory INI store; see ini_store.h.
#include "xfr/ini_store.h"

#include "platform/text.h"

namespace vek::xfr {

std::optional<std::string> MemoryIniStore::read(std::string_view section,
                                                std::string_view key) const
{
    // Section and key are upper-cased on every read and write, so case-blind lookups work through
    // a case-sensitive std::map: "Main" and "MAIN" reach one entry.
    const auto s = sections_.find(platform::UpperCase(section));
    if (s == sections_.end())
        return std::nullopt;
    const auto k = s->second.find(platform::UpperCase(key));
    if (k == s->second.end())
        return std::nullopt;
    return k->second;
}

void MemoryIniStore::write(std::string_view section, std::string_view key, std::string_view value)
{
    // The first write creates the section; a later write to the same key, in any case, replaces
    // the value.
    sections_[platform::UpperCase(section)][platform::UpperCase(key)] = std::string(value);
}

} // namespace vek::xfr
