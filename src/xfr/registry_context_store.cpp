// Registry-backed context store; see registry_context_store.h.
#include "xfr/registry_context_store.h"

namespace vek::xfr {

// Builds the full path under kXfrRootKey. An empty key names the root itself; any other key is
// joined with one backslash, so "Recent" gives kXfrRootKey followed by "\Recent".
std::string RegistryContextStore::PathOf(std::string_view key)
{
    std::string path = kXfrRootKey;
    if (!key.empty())
        path += "\\" + std::string(key);
    return path;
}

bool RegistryContextStore::keyExists(std::string_view key) const
{
    try {
        // A RegistryError counts as an absent key, so callers get false instead of an exception.
        return store_.keyExists(PathOf(key));
    } catch (const platform::RegistryError&) {
        return false;
    }
}

std::optional<std::string> RegistryContextStore::readText(std::string_view key,
                                                          std::string_view name) const
{
    try {
        const auto k = store_.openKey(PathOf(key));
        // When openKey finds no key, the value is reported missing without a read.
        return k ? k->readText(name) : std::nullopt;
    } catch (const platform::RegistryError&) {
        return std::nullopt; // another type, or a store that cannot be read: as missing
    }
}

void RegistryContextStore::writeText(std::string_view key, std::string_view name,
                                     std::string_view value)
{
    try {
        // The key path is made through createKey before the value goes in; a RegistryError is
        // swallowed, so the value is not kept.
        store_.createKey(PathOf(key)).writeText(name, value);
    } catch (const platform::RegistryError&) {
    }
}

} // namespace vek::xfr
