// What vekConfig opens at start-up: the record its command line or discovery gives, and the
// level of the session tree (or the properties of one session) that record opens.
#pragma once

#include "common/identity/app_record.h"
#include "common/window/message_service.h"
#include "platform/registry/registry_store.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vek::vekconfig {

enum class StartView {
    ProductLevel,     // the suite's programs
    ApplicationLevel, // the versions of one program
    VersionLevel,     // the sessions of one version
    PropertiesAlone,  // the properties of one session, without the session manager
};

// A record whose key does not exist opens the product level; otherwise the most precise part
// it names decides: a session name, then a version, then a program.
StartView WhatToOpen(const common::AppRecord& record);

// Where the start-up looks: the folder of the running program and its own file.
struct StartPlace {
    std::filesystem::path folder;
    std::filesystem::path ownFile;
};

// The start-up's record: the command line's when its key exists; otherwise the first program
// found beside vekConfig, after making the keys of every program found (a zeroed record when
// none is found or the first one's key is still missing).
common::AppRecord ChooseStartRecord(const platform::RegistryStore& store,
                                    const std::vector<std::string>& args, const StartPlace& place,
                                    common::MessageService* messages);

} // namespace vek::vekconfig
