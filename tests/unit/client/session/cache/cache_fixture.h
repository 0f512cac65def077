// A data folder in a temporary home, the cache database in it, and a recording message service.
#pragma once

#include "client/session/cache/cache_database.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace vek::test {

class CacheFixture : public testing::Test {
protected:
    CacheFixture()
    {
        std::filesystem::create_directories(dataFolder);
        std::filesystem::permissions(dataFolder, std::filesystem::perms::owner_all);
    }

    // A row count or a single number, read with a connection of the test's own.
    std::int64_t Number(const std::string& sql) const
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(
            sqlite3_open_v2(cache.CacheDatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        std::int64_t value = -1;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return value;
    }

    std::vector<std::string> Captions() const
    {
        std::vector<std::string> captions;
        for (const auto& box : messages.boxes)
            captions.push_back(box.caption);
        return captions;
    }

    TempHome home;
    std::filesystem::path dataFolder = home.dataHome() / "vek" / "korvane 2.3";
    RecordingMessages messages;
    session::TdmVekCache cache{[this] { return dataFolder; }, "korvane", messages};
};

} // namespace vek::test
