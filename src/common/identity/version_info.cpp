// Version information; see version_info.h.
#include "common/identity/version_info.h"

namespace vek::common {

namespace {

// The auto parameter binds the array by reference, so SetField's N is the field's own size and the
// cut fits it.
void SetIfGiven(auto& field, const std::string& text)
{
    // An empty text leaves whatever the field already held.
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
    // An executable without a version record leaves the record as it was.
    if (const auto version = platform::ReadVersionRecordFromFile(executable))
        FillVersionStrings(*version, record);
}

const AppRecord& OwnAppRecord()
{
    // The static is filled once, on the first call; every later call returns that same record.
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
    // The four words are taken in order as major, minor, release and build.
    const auto w = version.ProductVersionWords();
    return MakeDisplayVersion(w[0], w[1], w[2], w[3]);
}

DisplayVersion GetExeVersion()
{
    const auto version = platform::ReadOwnVersionRecord();
    // Without a version record, both strings are empty.
    return version ? DisplayVersionOf(*version) : DisplayVersion{};
}

} // namespace vek::common
