// The in-memory INI store; see ini_store.h.
#include "xfr/ini_store.h"

#include "xfr/tokens.h"

namespace vek::xfr {

std::optional<std::string> MemoryIniStore::read(std::string_view section,
                                                std::string_view key) const
{
    const auto s = sections_.find(UpperAscii(section));
    if (s == sections_.end())
        return std::nullopt;
    const auto k = s->second.find(UpperAscii(key));
    if (k == s->second.end())
        return std::nullopt;
    return k->second;
}

void MemoryIniStore::write(std::string_view section, std::string_view key, std::string_view value)
{
    sections_[UpperAscii(section)][UpperAscii(key)] = std::string(value);
}

} // namespace vek::xfr
