// The current session of a program; see current_session.h.
#include "client/session/settings/current_session.h"

#include "client/session/settings/session_values.h"
#include "common/identity/key_paths.h"
#include "common/text/text_utils.h"
#include "platform/registry/registry_values.h"

namespace vek::session {

// Returns the version key's current-session value untrimmed, but only when it is text and not
// blank after trimming; otherwise, or when a registry error is thrown, it returns
// kDefaultSessionName.
std::string GetCurrentSessionName(const platform::RegistryStore& store,
                                  const common::AppRecord& record)
{
    try {
        const auto app = common::ApplicationKeyPath(record);
        const auto versionPath = common::VersionKeyPath(record);
        if (!app || !versionPath)
            return std::string(kDefaultSessionName);
        // The application key is created only on a writable store; a read-only store is just read.
        if (!store.ReadOnly())
            store.CreateKey(*app);
        if (const auto version = store.OpenKey(*versionPath))
            if (const auto v = version->Value(common::kCurrentSessionValue))
                if (const auto text = platform::TextOf(*v); text && !common::Trim(*text).empty())
                    return *text;
    } catch (const platform::RegistryError&) {
    }
    return std::string(kDefaultSessionName);
}

// Writes the trimmed name, so "  Main " is stored as "Main". An empty or reserved name, or no
// version path, returns false and leaves the store untouched; registry errors are not caught here.
bool SetCurrentSessionName(const platform::RegistryStore& store, const common::AppRecord& record,
                           std::string_view name)
{
    const std::string session = common::Trim(name);
    const auto versionPath = common::VersionKeyPath(record);
    if (session.empty() || IsReservedSessionName(session) || !versionPath)
        return false;
    store.CreateKey(*versionPath).WriteText(common::kCurrentSessionValue, session);
    return true;
}

} // namespace vek::session
