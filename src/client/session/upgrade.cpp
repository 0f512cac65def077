// Version upgrade; see upgrade.h.
#include "client/session/upgrade.h"

#include "common/identity/key_paths.h"
#include "common/identity/version_order.h"
#include "common/text/text_utils.h"

namespace vek::common {

namespace {

// Compared with the trimmed, upper-cased internal name; this program is upgraded without asking
// the user.
constexpr std::string_view kSessionManagerName = "VEKSESSIONCONFIG";

} // namespace

UpgradeResult UpgradePreviousVersion(const platform::RegistryStore& store, const AppRecord& record,
                                     MessageService* messages)
{
    const std::string internalName = FieldText(record.InternalName);
    const auto appPath = ApplicationKeyPath(record);
    const std::string current = VersionKey(FieldText(record.ProductVersion));
    // Nothing happens when any one of the three is missing.
    if (internalName.empty() || !appPath || current.empty())
        return UpgradeResult::NothingToDo;
    try {
        const auto appKey = store.openKey(*appPath);
        // A key for the current version already exists, so nothing is copied over it.
        if (!appKey || appKey->openSubKey(current))
            return UpgradeResult::NothingToDo;
        // The earlier version is chosen from the sibling version keys relative to current; with
        // none there is no earlier data.
        const auto candidate = PreviousVersionKey(appKey->subKeyNames(), current);
        if (!candidate)
            return UpgradeResult::NothingToDo;

        if (UpperCase(Trim(internalName)) != kSessionManagerName) {
            const std::string question = "Upgrade previous session information for " +
                                         FieldText(record.FileDescription) + ", from version " +
                                         *candidate + " to version " + current + "?";
            // Without a message service the question cannot be asked, and that counts as declined.
            if (!messages || messages->Show("Upgrade Question", question, MessageIcon::Question,
                                            MessageButtons::YesNo) != MessageAnswer::Yes)
                return UpgradeResult::Declined;
        }
        // Copies the whole earlier version key to the current version's key; the earlier key is
        // left in place.
        store.copyKey(*appPath + "\\" + *candidate, *appPath + "\\" + current);
        return UpgradeResult::Copied;
    } catch (const platform::RegistryError&) {
        return UpgradeResult::NothingToDo;
    }
}

} // namespace vek::common
