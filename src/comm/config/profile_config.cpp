// Reading one configuration value. The registry path is the application and version key under
// the company key, then the current session's values; nothing is ever created or written, and
// no failure of either store reaches the caller: the default applies.
#include "comm/config/profile_config.h"

#include "common/identity/key_paths.h"
#include "platform/files/ini_file.h"
#include "platform/registry/registry_store.h"
#include "platform/text/text.h"

#include <charconv>
#include <optional>

namespace vek::comm {
namespace {

using platform::RegistryAccess;
using platform::RegistryStore;
using platform::RegValue;

// The old private-profile text call had an 80-byte buffer, so a value is at most 79 characters.
constexpr std::size_t kProfileText = 79;

// The store opened by the innermost ConfigReadScope of this thread, when one is alive.
thread_local std::optional<RegistryStore> tScopedStore;
thread_local int tScopeDepth = 0;

// The scope's store, opened by its first read; without a scope, a store of the read's own.
const RegistryStore& StoreForRead(std::optional<RegistryStore>& own)
{
    if (tScopeDepth > 0) {
        if (!tScopedStore)
            tScopedStore.emplace(RegistryStore::OpenUser(RegistryAccess::ReadOnly));
        return *tScopedStore;
    }
    own.emplace(RegistryStore::OpenUser(RegistryAccess::ReadOnly));
    return *own;
}

// The session values of configuration `config`, when the store has them.
std::optional<RegValue> SessionValue(std::string_view config, std::string_view key)
{
    std::optional<RegistryStore> own;
    const RegistryStore& store = StoreForRead(own);
    const std::string appKey = common::MakerKeyPath(config);
    std::string session(common::kDefaultSessionName);
    if (const auto app = store.OpenKey(appKey)) {
        if (const auto v = app->Value(common::kCurrentSessionValue);
            v && v->type == platform::kRegText)
            session.assign(v->data.begin(), v->data.end());
    }
    const auto values = store.OpenKey(common::SessionKeyPathBelow(appKey, session));
    if (!values)
        return std::nullopt;
    return values->Value(key);
}

std::optional<int> DecimalText(std::string_view text)
{
    int v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || text.empty())
        return std::nullopt;
    return v;
}

} // namespace

ConfigReadScope::ConfigReadScope()
{
    ++tScopeDepth;
}

ConfigReadScope::~ConfigReadScope()
{
    if (--tScopeDepth == 0)
        tScopedStore.reset();
}

bool IsIniName(std::string_view config)
{
    if (config.size() < 4)
        return false;
    return platform::SameText(config.substr(config.size() - 4), ".INI");
}

int ProfileConfig::ReadInt(std::string_view config, std::string_view section, std::string_view key,
                           int fallback)
{
    try {
        if (IsIniName(config))
            return platform::LoadIniFile(std::string(config)).ReadInteger(section, key, fallback);
        const auto v = SessionValue(config, key);
        if (!v)
            return fallback;
        // Numbers are stored as dwords; a text of decimal digits is read as its number, and any
        // other type is taken as a missing value.
        if (const auto n = platform::DwordOf(*v))
            return static_cast<int>(*n);
        if (v->type == platform::kRegText)
            return DecimalText(std::string_view(reinterpret_cast<const char*>(v->data.data()),
                                                v->data.size()))
                .value_or(fallback);
        return fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

std::string ProfileConfig::ReadString(std::string_view config, std::string_view section,
                                      std::string_view key, std::string_view fallback)
{
    std::string text;
    try {
        if (IsIniName(config)) {
            text = platform::LoadIniFile(std::string(config))
                       .ReadString(section, key, std::string(fallback));
        } else {
            const auto v = SessionValue(config, key);
            if (v && v->type == platform::kRegText)
                text.assign(v->data.begin(), v->data.end());
            else
                text = std::string(fallback);
        }
    } catch (const std::exception&) {
        text = std::string(fallback);
    }
    if (text.size() > kProfileText)
        text.resize(kProfileText);
    return text;
}

} // namespace vek::comm
