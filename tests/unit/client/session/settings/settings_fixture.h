// A private settings store per test, and application records of made-up programs.
#pragma once

#include "client/session/settings/ini.h"
#include "common/identity/app_record.h"
#include "platform/registry/registry_store.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <string>

namespace vek::test {

inline common::AppRecord Record(std::string_view internalName, std::string_view productVersion,
                                std::string_view description = "Korvane password wizard")
{
    common::AppRecord r = common::EmptyAppRecord();
    common::SetField(r.InternalName, internalName);
    common::SetField(r.ProductVersion, productVersion);
    common::SetField(r.FileDescription, description);
    return r;
}

inline constexpr const char* kSessions = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions";

class SettingsTest : public testing::Test {
protected:
    // A settings object on the test program's `Sessions` key (created).
    session::TIni OpenIni(session::IniFlavour flavour = session::IniFlavour::Korvane)
    {
        session::TIni ini(store, flavour);
        EXPECT_TRUE(ini.OpenKey(kSessions, true));
        return ini;
    }

    // The text of a value, or "<missing>" / "<type N>" so that a wrong type shows in the failure.
    std::string Stored(std::string_view keyPath, std::string_view name) const
    {
        const auto key = store.OpenKey(keyPath);
        const auto v = key ? key->Value(name) : std::nullopt;
        if (!v)
            return "<missing>";
        if (v->type != platform::kRegText)
            return "<type " + std::to_string(v->type) + ">";
        return std::string(v->data.begin(), v->data.end());
    }

    TempHome home;
    platform::RegistryStore store = platform::RegistryStore::OpenUser();
};

} // namespace vek::test
