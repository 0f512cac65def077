// What vekConfig opens at start-up; see start_record.h.
#include "client/vekconfig/start_record.h"

#include "client/vekconfig/app_command_line.h"
#include "client/vekconfig/suite_discovery.h"

namespace vek::vekconfig {

StartView WhatToOpen(const common::AppRecord& record)
{
    // A record whose key is missing opens the product level whatever it names, so a command line
    // naming a session of an unregistered version still starts at the top.
    if (!record.KeyExists)
        return StartView::ProductLevel;
    if (!common::FieldText(record.SessionName).empty())
        return StartView::PropertiesAlone;
    if (!common::FieldText(record.ProductVersion).empty())
        return StartView::VersionLevel;
    if (!common::FieldText(record.InternalName).empty())
        return StartView::ApplicationLevel;
    // The key exists but the record names no program, version or session: nothing narrower to
    // open.
    return StartView::ProductLevel;
}

common::AppRecord ChooseStartRecord(const platform::RegistryStore& store,
                                    const std::vector<std::string>& args, const StartPlace& place,
                                    common::MessageService* messages)
{
    // A named record whose key is missing does not fail the start-up; it falls through to
    // discovery beside the program.
    if (auto named = RecordFromCommandLine(args)) {
        CheckApplicationKeys(store, std::span(&*named, 1));
        if (named->KeyExists)
            return *named;
    }
    std::vector<common::AppRecord> found = FindSuitePrograms(place.folder, place.ownFile);
    if (found.empty())
        return common::EmptyAppRecord();
    // Keys are made for every program found, although only the first is returned.
    CreateApplicationKeys(store, found, messages);
    common::AppRecord first = found.front();
    // Checked again against the store because CreateApplicationKeys leaves KeyExists untouched
    // when it cannot make a key.
    CheckApplicationKeys(store, std::span(&first, 1));
    return first.KeyExists ? first : common::EmptyAppRecord();
}

} // namespace vek::vekconfig
