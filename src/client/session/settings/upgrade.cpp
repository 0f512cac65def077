// Version upgrade; see upgrade.h.
#include "client/session/settings/upgrade.h"

#include "common/identity/key_paths.h"
#include "common/identity/version_order.h"
#include "common/text/text_utils.h"

namespace vek::session {

namespace {

constexpr std::string_view kSessionManagerName = "VEKSESSIONCONFIG";

} // namespace

// Reads the internal name, the application key path and this version's key from `record`; if any
// of the three is missing or empty, nothing in the store is opened.
UpgradeResult UpgradePreviousVersion(const platform::RegistryStore& store,
                                     const common::AppRecord& record,
                                     common::MessageService* messages)
{
    const std::string internalName = common::FieldText(record.InternalName);
    const auto appPath = common::ApplicationKeyPath(record);
    const std::string current = common::VersionKey(common::FieldText(record.ProductVersion));
    if (internalName.empty() || !appPath || current.empty())
        return UpgradeResult::NothingToDo;
    try {
        const auto appKey = store.OpenKey(*appPath);
        // An existing key for this version means the upgrade has already run or this version has
        // started before, so the copy happens at most once per version.
        if (!appKey || appKey->OpenSubKey(current))
            return UpgradeResult::NothingToDo;
        const auto candidate = common::PreviousVersionKey(appKey->SubKeyNames(), current);
        if (!candidate)
            return UpgradeResult::NothingToDo;

        // The session manager (internal name `VEKSESSIONCONFIG` after trimming and upper-casing)
        // copies without asking; every other program needs a Yes.
        if (common::UpperCase(common::Trim(internalName)) != kSessionManagerName) {
            const std::string question = "Upgrade previous session information for " +
                                         common::FieldText(record.FileDescription) +
                                         ", from version " + *candidate + " to version " + current +
                                         "?";
            // A null message service counts as a No.
            if (!messages ||
                messages->Show("Upgrade Question", question, common::MessageIcon::Question,
                               common::MessageButtons::YesNo) != common::MessageAnswer::Yes)
                return UpgradeResult::Declined;
        }
        // Copies the whole earlier version key, sessions included, into this version's new key,
        // for example `<app>\1.2.9` to `<app>\1.3.0`.
        store.CopyKey(*appPath + "\\" + *candidate, *appPath + "\\" + current);
        return UpgradeResult::Copied;
    } catch (const platform::RegistryError&) {
        return UpgradeResult::NothingToDo;
    }
}

} // namespace vek::session
