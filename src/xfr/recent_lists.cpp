// Recent-entry lists; see recent_lists.h.
#include "xfr/recent_lists.h"

#include "platform/registry/registry_values.h"
#include "platform/text/text.h"
#include "xfr/xfr_settings.h"

namespace vek::xfr {
namespace {

// Each kind has its own key beneath the program's key path.
const char* KeyOf(RecentKind kind)
{
    switch (kind) {
    case RecentKind::Host:
        return "Context\\Host";
    case RecentKind::VolSvol:
        return "Context\\VolSvol";
    case RecentKind::User:
        return "Context\\User";
    }
    return "";
}

std::string ValueName(RecentKind kind, int slot)
{
    // Slot 3 of the host list is read and written as the value "Host3".
    const char* prefix = kind == RecentKind::Host   ? "Host"
                         : kind == RecentKind::User ? "User"
                                                    : "VolSvol";
    return prefix + std::to_string(slot);
}

} // namespace

std::optional<std::vector<std::string>> RecentLists::Load(RecentKind kind) const
{
    const std::string key = XfrKeyPath(KeyOf(kind));
    // Only a missing store or a missing key gives nullopt; an existing key whose slots are all
    // empty gives an empty list.
    if (!store_ || !platform::RegKeyExists(store_->Root(), key))
        return std::nullopt;
    std::vector<std::string> items;
    for (int i = 0; i < kRecentSlots; ++i) {
        const auto value = platform::RegReadText(store_->Root(), key, ValueName(kind, i));
        // Missing or empty slots are skipped, so an item's index can be lower than its slot
        // number.
        if (value && !value->empty())
            items.push_back(*value);
    }
    return items;
}

void RecentLists::SaveHostAndUser(const std::string& host, const std::string& user)
{
    Push(RecentKind::Host, host, false);
    Push(RecentKind::User, user, false);
}

void RecentLists::SaveVolSvol(const std::string& volSvol)
{
    Push(RecentKind::VolSvol, platform::UpperCase(volSvol), true);
}

void RecentLists::Push(RecentKind kind, const std::string& text, bool ignoreCase)
{
    if (!store_)
        return;
    const platform::RegKey root = store_->Root();
    const std::string key = XfrKeyPath(KeyOf(kind));
    std::vector<std::string> entries(kRecentSlots);
    for (int i = 0; i < kRecentSlots; ++i)
        entries[i] = platform::RegReadText(root, key, ValueName(kind, i)).value_or("");
    // Only non-empty slots are compared; for subvolumes both sides are upper-cased.
    for (const auto& slot : entries) {
        if (slot.empty())
            continue;
        if (ignoreCase ? platform::UpperCase(slot) == platform::UpperCase(text) : slot == text)
            return;
    }
    // Each slot takes the entry of the slot before it, moving empty entries too. The old slot 9
    // entry is dropped, and slot 0 then gets the new text.
    for (int i = kRecentSlots - 1; i > 0; --i)
        platform::RegWriteText(root, key, ValueName(kind, i), entries[i - 1]);
    platform::RegWriteText(root, key, ValueName(kind, 0), text);
}

} // namespace vek::xfr
