// Discovery of the suite's files; see suite_discovery.h.
#include "client/vekconfig/suite_discovery.h"

#include "client/session/settings/upgrade.h"
#include "client/vekconfig/app_command_line.h"
#include "common/identity/version_info.h"
#include "common/text/text_utils.h"
#include "platform/files/version_record.h"

#include <algorithm>
#include <system_error>

namespace vek::vekconfig {
namespace {

// equivalent reports an error when either path does not exist; an error counts as different, so a
// missing ownFile skips nothing.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return !error && same;
}

// Names equal when upper-cased are ordered by their raw bytes, so the order is strict and fixed:
// "Vek.exe" comes before "vek.exe" because 'V' sorts below 'v'.
bool LessWithoutCase(const std::string& a, const std::string& b)
{
    const std::string ua = common::UpperCase(a);
    const std::string ub = common::UpperCase(b);
    return ua != ub ? ua < ub : a < b;
}

} // namespace

std::vector<common::AppRecord> FindSuitePrograms(const std::filesystem::path& folder,
                                                 const std::filesystem::path& ownFile)
{
    std::vector<std::string> names;
    std::error_code error;
    // The walk stops at the first error and keeps the names read so far; a folder that cannot be
    // opened gives none.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code kind;
        // is_directory with an error code returns false when the status cannot be read, so such an
        // entry is kept and later dropped only if it has no version record.
        if (entry->is_directory(kind))
            continue;
        names.push_back(entry->path().filename().string());
    }
    // Sorted before any file is read, so the order of the result is the order of the names.
    std::sort(names.begin(), names.end(), LessWithoutCase);

    std::vector<common::AppRecord> found;
    for (const std::string& name : names) {
        const std::filesystem::path file = folder / name;
        if (SameFile(file, ownFile))
            continue;
        const auto version = platform::ReadVersionRecordFromFile(file);
        // substr clamps to the name's length, so a shorter InternalName is compared whole instead
        // of throwing.
        if (!version ||
            !common::SameText(std::string_view(version->internal_name).substr(0, 3), "VEK"))
            continue;
        common::AppRecord record = common::EmptyAppRecord();
        common::FillVersionStrings(*version, record);
        found.push_back(record);
    }
    return found;
}

void CheckApplicationKeys(const platform::RegistryStore& store,
                          std::span<common::AppRecord> records)
{
    for (common::AppRecord& record : records) {
        bool exists = false;
        try {
            // RecordKeyPath gives nothing for a record that names no key, which counts as missing.
            const auto path = RecordKeyPath(record);
            exists = path && store.KeyExists(*path);
        } catch (const platform::RegistryError&) {
            exists = false;
        }
        record.KeyExists = exists ? 1 : 0;
    }
}

void CreateApplicationKeys(const platform::RegistryStore& store,
                           std::span<common::AppRecord> records, common::MessageService* messages)
{
    for (common::AppRecord& record : records) {
        // The session name is cleared so the key made stops at the version.
        common::AppRecord keyRecord = record;
        common::SetField(keyRecord.SessionName, "");
        const auto path = RecordKeyPath(keyRecord);
        // No key path: the record is skipped and its KeyExists stays as it was.
        if (!path)
            continue;
        try {
            // The upgrade runs before the key is made, while this version still has no key; if it
            // throws, the key is not made either.
            session::UpgradePreviousVersion(store, keyRecord, messages);
            store.CreateKey(*path);
            record.KeyExists = 1;
        } catch (const platform::RegistryError&) {
            // Left as it was: the program opens at the product level.
        }
    }
}

} // namespace vek::vekconfig
