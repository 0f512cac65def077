// The one-time take-over of the previous version's sessions when a new version of a program
// starts for the first time.
#pragma once

#include "common/identity/app_record.h"
#include "common/window/message_service.h"
#include "platform/registry/registry_store.h"

namespace vek::session {

enum class UpgradeResult {
    NothingToDo, // no record, no application key, this version's key exists, no earlier one
    Declined,    // asked, answered No (or no one could be asked)
    Copied,      // the previous version's key was copied to this version's
};

// When the program's application key exists but has no key for this version, offers to copy the
// key of the newest earlier version (three-part keys compared as numbers, never a newer one)
// with all its sessions. The question goes through `messages`; the session manager itself is
// not asked. Without a message service nothing is copied. Store errors end the upgrade quietly.
UpgradeResult UpgradePreviousVersion(const platform::RegistryStore& store,
                                     const common::AppRecord& record,
                                     common::MessageService* messages);

} // namespace vek::session
