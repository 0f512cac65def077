// Version information and upgrade; see version_info.h.
#include "version_info.h"

#include "settings.h"
#include "text_utils.h"
#include "version_order.h"

namespace vek::common {

namespace {

// Compared with the record's internal name after trimming and upper-casing.
constexpr std::string_view kSessionManagerName = "VEKSESSIONCONFIG";

// An empty text leaves the field as it was, so a record lacking a string keeps its earlier value.
void SetIfGiven(auto& field, const std::string& text)
{
    if (!text.empty())
        SetField(field, text);
}

} // namespace

void FillVersionStrings(const platform::VersionRecord& version, AppRecord& record)
{
    SetIfGiven(record.FileDescription, version.file_description);
    SetIfGiven(record.InternalName, version.internal_name);
    SetIfGiven(record.ProductVersion, version.product_version);
}

void GetVersionStrings(const std::filesystem::path& executable, AppRecord& record)
{
    if (const auto version = platform::ReadVersionRecordFromFile(executable))
        FillVersionStrings(*version, record);
}

const AppRecord& OwnAppRecord()
{
    // Built once, on the first call; later calls return the same record.
    static const AppRecord own = [] {
        AppRecord r = EmptyAppRecord();
        if (const auto version = platform::ReadOwnVersionRecord())
            FillVersionStrings(*version, r);
        return r;
    }();
    return own;
}

DisplayVersion DisplayVersionOf(const platform::VersionRecord& version)
{
    const auto w = version.ProductVersionWords();
    // The four product-version words are passed in order, most significant first.
    return MakeDisplayVersion(w[0], w[1], w[2], w[3]);
}

DisplayVersion GetExeVersion()
{
    const auto version = platform::ReadOwnVersionRecord();
    // Without a version record, the result is a default DisplayVersion.
    return version ? DisplayVersionOf(*version) : DisplayVersion{};
}

UpgradeResult UpgradePreviousVersion(const platform::RegistryStore& store, const AppRecord& record,
                                     MessageService* messages)
{
    const std::string internalName = FieldText(record.InternalName);
    const auto appPath = ApplicationKeyPath(record);
    const std::string current = VersionKey(FieldText(record.ProductVersion));
    // If the internal name is empty, the application key path is missing, or the product version
    // yields no version key, there is nothing to take over.
    if (internalName.empty() || !appPath || current.empty())
        return UpgradeResult::NothingToDo;
    try {
        const auto appKey = store.openKey(*appPath);
        // A missing application key leaves nothing to copy. An existing key for this version means
        // the take-over is not needed.
        if (!appKey || appKey->openSubKey(current))
            return UpgradeResult::NothingToDo;
        // Chosen from the names of the application key's subkeys, relative to the current version
        // key.
        const auto candidate = PreviousVersionKey(appKey->subKeyNames(), current);
        if (!candidate)
            return UpgradeResult::NothingToDo;

        // Only programs other than the session manager are asked; the session manager copies
        // without a question.
        if (UpperCase(Trim(internalName)) != kSessionManagerName) {
            const std::string question = "Upgrade previous session information for " +
                                         FieldText(record.FileDescription) + ", from version " +
                                         *candidate + " to version " + current + "?";
            // A null service, or any answer other than Yes, counts as Declined.
            if (!messages || messages->Show("Upgrade Question", question, MessageIcon::Question,
                                            MessageButtons::YesNo) != MessageAnswer::Yes)
                return UpgradeResult::Declined;
        }
        // Copies the whole key, for example <appPath>\2.1.0 into <appPath>\2.2.0, with the
        // sessions under it.
        store.copyKey(*appPath + "\\" + *candidate, *appPath + "\\" + current);
        return UpgradeResult::Copied;
    } catch (const platform::RegistryError&) {
        return UpgradeResult::NothingToDo;
    }
}

} // namespace vek::common
