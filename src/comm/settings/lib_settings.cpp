// The library's own settings object; see lib_settings.h.
#include "comm/settings/lib_settings.h"

#include "common/identity/key_paths.h"
#include "platform/registry/registry_store.h"
#include "platform/registry/registry_values.h"

#include <string_view>

namespace vek::comm {
namespace {

// The subkey under the version key that holds the five options; reading and writing both build the
// same path with it.
constexpr std::string_view kWindowKey = "Window";
// A longer CurrentSession keeps only its start: a 40-character name becomes its first 32
// characters.
constexpr std::size_t kSessionNameMax = 32;

// A text boolean is true for any non-zero number; anything unreadable keeps the default.
bool ReadBool(const platform::RegKey& key, std::string_view name, bool fallback)
{
    const auto value = key.Value(name);
    if (!value)
        return fallback;
    const auto number = platform::NumberOf(*value);
    // A value NumberOf reads as 2 gives true and 0 gives false; a missing or non-numeric value
    // gives `fallback`. Callers pass the member's own value, so it keeps its default.
    return number ? *number != 0 : fallback;
}

// The same as ReadBool, but keeps the number itself, cast to 32 bits.
std::int32_t ReadInteger(const platform::RegKey& key, std::string_view name, std::int32_t fallback)
{
    const auto value = key.Value(name);
    if (!value)
        return fallback;
    const auto number = platform::NumberOf(*value);
    return number ? static_cast<std::int32_t>(*number) : fallback;
}

} // namespace

// The steps run in order: identity, then key names, then the read. Each early return leaves
// versionKeyPath_ empty, so HasProgram is false and WriteBack writes nothing.
TLibIni::TLibIni(std::filesystem::path storeFile, const common::AppRecord& record) noexcept
    : storeFile_(std::move(storeFile))
{
    // The constructor is noexcept, so any exception escaping it would end the program; everything
    // is caught below.
    try {
        const std::string internalName = common::FieldText(record.InternalName);
        const std::string productVersion = common::FieldText(record.ProductVersion);
        if (internalName.empty() || productVersion.empty())
            return;
        const std::string appKey = common::ApplicationKey(record);
        const std::string versionKey = common::VersionKey(productVersion);
        if (appKey.empty() || versionKey.empty())
            return;
        // Set before the store is opened, so a read that throws still counts as having a program.
        // The destructor then writes back whatever options were read so far, defaults for the
        // rest.
        versionKeyPath_ = common::MakerKeyPath(appKey + "\\" + versionKey);

        const auto store =
            platform::RegistryStore::Open(storeFile_, platform::RegistryAccess::ReadOnly);
        // Without a Window key, all five options keep their defaults.
        if (const auto window = store.OpenKey(versionKeyPath_ + "\\" + std::string(kWindowKey))) {
            options_.StripLine = ReadBool(*window, "StripLine", options_.StripLine);
            options_.GridLine = ReadBool(*window, "GridLine", options_.GridLine);
            options_.StripColorOdd = ReadInteger(*window, "StripColorOdd", options_.StripColorOdd);
            options_.StripColorEven =
                ReadInteger(*window, "StripColorEven", options_.StripColorEven);
            options_.ConfirmOnExit = ReadBool(*window, "ConfirmOnExit", options_.ConfirmOnExit);
        }
        if (const auto version = store.OpenKey(versionKeyPath_)) {
            const auto value = version->Value(common::kCurrentSessionValue);
            const auto text = value ? platform::TextOf(*value) : std::nullopt;
            // An empty or non-text CurrentSession keeps "Default".
            if (text && !text->empty())
                session_ = text->substr(0, kSessionNameMax);
        }
    } catch (...) {
        // A store that cannot be read leaves the defaults; loading the library goes on.
    }
}

// Runs when the library's object goes. WriteBack is noexcept, so nothing escapes the destructor.
TLibIni::~TLibIni()
{
    WriteBack();
}

void TLibIni::WriteBack() noexcept
{
    // With no program identity there is no key path to write under.
    if (!HasProgram())
        return;
    try {
        const auto store =
            platform::RegistryStore::Open(storeFile_, platform::RegistryAccess::ReadWrite);
        // Only the five options are written, inside one Transaction call; the session name is read
        // but never written back.
        store.Transaction([&] {
            const auto window = store.CreateKey(versionKeyPath_ + "\\" + std::string(kWindowKey));
            // Booleans go out as "1"/"0", which ReadBool reads back through its non-zero test.
            // Colours go out in decimal: 0xE5E5E5 is written as "15066597".
            window.WriteText("StripLine", options_.StripLine ? "1" : "0");
            window.WriteText("GridLine", options_.GridLine ? "1" : "0");
            window.WriteText("StripColorOdd", std::to_string(options_.StripColorOdd));
            window.WriteText("StripColorEven", std::to_string(options_.StripColorEven));
            window.WriteText("ConfirmOnExit", options_.ConfirmOnExit ? "1" : "0");
        });
    } catch (...) {
        // Unloading never fails over the settings store.
    }
}

} // namespace vek::comm
