// A connection object over the scripted library, with a manual timer, recorded boxes and
// scripted dialog answers; the template file lies in a temporary folder. Every wait of the
// object sleeps on a manual clock whose sleep fires the timer once, as the real timer would fire
// while the program waits; past a limit of sleeps the clock says the program is ending, so a
// wait that would never end fails the test instead of hanging it.
#pragma once

#include "client/session/road/vek_serv.h"
#include "common/window/ui/vek_app.h"
#include "support/manual_clock.h"
#include "support/recording_messages.h"
#include "unit/client/session/road/scripted_library.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace vek::test {

class ServFixture : public ::testing::Test {
protected:
    ServFixture();
    ~ServFixture() override;

    session::ServEnvironment Env();
    std::unique_ptr<session::TVekServ> Make();
    // Fires the timer until `done` holds (a bounded number of times).
    void RunUntil(const std::function<bool()>& done);
    // Connects to server $KV and waits for the completion; its record.
    TCommStatus ConnectNow(const std::string& server = "$KV");

    ScriptedLibrary lib;
    vek::common::TVekApp busy;
    RecordingMessages messages;
    ScriptedPrompts prompts;
    ManualTimer timer;
    ManualClock clock;
    int sleeps = 0;
    int sleepLimit = 10000;
    std::function<void()> duringSleep; // runs inside each sleep, as another window's event would
    common::tSystems systems;
    std::filesystem::path folder;
    std::filesystem::path templates;
    std::unique_ptr<session::TVekServ> serv;
};

} // namespace vek::test
