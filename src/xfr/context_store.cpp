// The in-memory context store; see context_store.h.
#include "xfr/context_store.h"

#include "platform/text.h"

namespace vek::xfr {

// Keys and names are stored and looked up upper-cased, so "Context\Host" and "CONTEXT\HOST" reach
// the same entry.
std::string MemoryContextStore::Fold(std::string_view text)
{
    return platform::UpperCase(text);
}

bool MemoryContextStore::keyExists(std::string_view key) const
{
    return keys_.count(Fold(key)) != 0;
}

std::optional<std::string> MemoryContextStore::readText(std::string_view key,
                                                        std::string_view name) const
{
    const auto k = keys_.find(Fold(key));
    if (k == keys_.end())
        return std::nullopt;
    // A missing key and a missing name both give nothing.
    const auto v = k->second.find(Fold(name));
    if (v == k->second.end())
        return std::nullopt;
    return v->second;
}

void MemoryContextStore::writeText(std::string_view key, std::string_view name,
                                   std::string_view value)
{
    // The key's map is created when missing, and a later write to a name differing only in case
    // replaces the earlier value.
    keys_[Fold(key)][Fold(name)] = std::string(value);
}

} // namespace vek::xfr
