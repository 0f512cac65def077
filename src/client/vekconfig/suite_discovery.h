// Discovery of the suite's files beside vekConfig, and the store keys of their records. A file
// is only ever read as data, through its version record: nothing found is loaded or run.
#pragma once

#include "common/identity/app_record.h"
#include "common/window/message_service.h"
#include "platform/registry/registry_store.h"

#include <filesystem>
#include <span>
#include <vector>

namespace vek::vekconfig {

// The records of the files in `folder` whose version record has an InternalName beginning
// with "vek" (any case), any kind of file: FileDescription, InternalName and ProductVersion
// filled, the rest zero. Folders, `ownFile` (compared as the same file, so a link to it counts)
// and files without a readable record are skipped. The names are taken in case-insensitive
// order, so "the first program found" does not depend on the file system.
std::vector<common::AppRecord> FindSuitePrograms(const std::filesystem::path& folder,
                                                 const std::filesystem::path& ownFile);

// Sets each record's KeyExists to whether its key opens; nothing is created.
void CheckApplicationKeys(const platform::RegistryStore& store,
                          std::span<common::AppRecord> records);

// Creates each record's key (down to its version), first taking over an older version's
// sessions when this version has no key yet and the user says so (the Upgrade Question goes
// through `messages`). KeyExists is set for a key made or found; a key that cannot be made
// leaves it as it was.
void CreateApplicationKeys(const platform::RegistryStore& store,
                           std::span<common::AppRecord> records, common::MessageService* messages);

} // namespace vek::vekconfig
