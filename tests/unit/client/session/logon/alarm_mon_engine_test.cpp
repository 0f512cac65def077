// The engine over the scripted library: it returns once the logon road has ended, whichever
// way; after a logon it fills its system names from message 6002; a logon message is shown as
// "Logon Error"; each attempt has a quit request of its own.
#include "client/session/logon/alarm_mon_engine.h"
#include "unit/client/session/logon/session_fixture.h"

namespace {

using namespace vek::test;
using vek::session::TvekAlarmMonEngine;

// Every engine in these tests shares the fixture's library, host, messages and busy-state object,
// so a test reads what an engine did straight from those objects.
class Engine : public SessionFixture {
protected:
    std::unique_ptr<TvekAlarmMonEngine> Make(vek::session::LogonDialog* with)
    {
        // A null dialog skips the logon altogether, as the last test shows.
        return std::make_unique<TvekAlarmMonEngine>(Services(), busy, with);
    }
};

TEST_F(Engine, ALogonFillsTheSystemNamesFromTheHost)
{
    auto engine = Make(&dialog);
    ASSERT_NE(engine->Session(), nullptr);
    EXPECT_TRUE(engine->Session()->LoggedOn());
    // The scripted host's default list holds these two names, and the list is asked for with a
    // 6002 addressed to the node that logged on.
    EXPECT_EQ(engine->SystemNames(), (std::vector<std::string>{"\\HOME", "\\SYS2"}));
    EXPECT_EQ(Requests(lib).back(), "6002 \\HOME");
    EXPECT_TRUE(messages.boxes.empty());
    // A depth of zero means every busy state the logon opened was closed again.
    EXPECT_EQ(busy.Depth(), 0);
    EXPECT_FALSE(engine->App().QuitRequested());

    // Destroying the engine logs off: the last write becomes message 2 for the node, and the
    // library slot is given back.
    engine.reset();
    EXPECT_EQ(Requests(lib).back(), "2 \\HOME");
    EXPECT_FALSE(lib.slotTaken);
}

TEST_F(Engine, AnEmptyOrRefusedListLeavesTheNamesEmpty)
{
    // An empty list is still a successful reply, so no box is shown.
    host.systems6002.clear();
    auto engine = Make(&dialog);
    EXPECT_TRUE(engine->SystemNames().empty());
    EXPECT_TRUE(messages.boxes.empty());
    engine.reset();

    // A nonzero status makes the host answer 6002 with the text "No systems", which is shown as an
    // error while the names stay empty.
    host.systemsStatus = 11;
    engine = Make(&dialog);
    EXPECT_TRUE(engine->SystemNames().empty());
    EXPECT_EQ(messages.shown(), std::vector<std::string>{"Error: No systems"});
    EXPECT_EQ(busy.Depth(), 0);
}

TEST_F(Engine, ALogonMessageIsShownAsALogonErrorAndNoListIsAskedFor)
{
    // Status 26 still logs on but carries a warning text, while 48 refuses the logon; both texts
    // reach the user the same way.
    const struct {
        std::uint16_t status;
        const char* text;
        bool loggedOn;
    } rows[] = {{26, "Your password expires in 3 days", true},
                {48, "Invalid user name or password", false}};
    for (const auto& row : rows) {
        // Each row clears the record and the boxes, so the request list and the box count hold
        // only this attempt.
        lib.ClearRecord();
        messages.boxes.clear();
        host.logons = {{row.status, row.text}};
        auto engine = Make(&dialog);
        EXPECT_EQ(engine->Session()->LoggedOn(), row.loggedOn);
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].caption, "Logon Error");
        EXPECT_EQ(messages.boxes[0].text, row.text);
        EXPECT_EQ(messages.boxes[0].icon, vek::common::MessageIcon::Error);
        EXPECT_TRUE(engine->SystemNames().empty());
        // Only the encryption query 67 and the logon 1 go out, both with an empty node field; no
        // 6002 follows a logon message.
        EXPECT_EQ(Requests(lib), (std::vector<std::string>{"67 ", "1 "}));
        engine.reset();
        // A session that logged on logs off; one that did not just closes.
        EXPECT_EQ(Requests(lib).back(), row.loggedOn ? "2 \\HOME" : "1 ");
        EXPECT_FALSE(lib.slotTaken);
    }
}

TEST_F(Engine, EveryFailedRoadEndsTheWaitWithoutAListOfSystems)
{
    const struct {
        const char* what;
        ScriptedLibrary::Fault fault;
    } rows[] = {
        {"logon write refused", {"VC_Write", 2, true, LibraryError(905, "Write refused")}},
        {"logon reply fails", {"VC_Write", 2, false, LibraryError(905, "Line dropped")}},
        {"67 fails", {"VC_Write", 1, false, LibraryError(905, "Line dropped")}},
        {"connect road fails", {"VC_NewProcess", 1, false, LibraryError(905, "No process")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row installs a single fault, replacing the previous row's.
        lib.faults = {row.fault};
        lib.ClearRecord();
        auto engine = Make(&dialog);
        EXPECT_FALSE(clock.ending) << "the wait never ended";
        // Every failed road asks the application to quit.
        EXPECT_TRUE(engine->App().QuitRequested());
        EXPECT_FALSE(engine->Session()->LoggedOn());
        // No node is logged on, so a list request must never be written.
        for (const std::string& request : Requests(lib))
            EXPECT_NE(request, "6002 \\HOME");
        EXPECT_EQ(busy.Depth(), 0);
        engine.reset();
        // The slot is given back even after a failure.
        EXPECT_FALSE(lib.slotTaken);
    }
}

TEST_F(Engine, ACancelledAttemptsQuitRequestDiesWithIt)
{
    // A cancelled dialog returns no values, so nothing is written to the library.
    dialog.cancel = true;
    auto engine = Make(&dialog);
    EXPECT_TRUE(engine->App().QuitRequested());
    EXPECT_TRUE(lib.writes.empty());
    engine.reset();

    // The next attempt has a busy-state object of its own and logs on.
    dialog.cancel = false;
    engine = Make(&dialog);
    EXPECT_FALSE(engine->App().QuitRequested());
    EXPECT_TRUE(engine->Session()->LoggedOn());
    // The dialog counts each showing, so two means both attempts used it.
    EXPECT_EQ(dialog.showings, 2);
}

TEST_F(Engine, WithoutADialogTheSessionStaysIdle)
{
    // Without a dialog there is no connect, and the connection stays idle.
    auto engine = Make(nullptr);
    ASSERT_NE(engine->Session(), nullptr);
    EXPECT_EQ(engine->Session()->Serv().GetState(), vek::session::TVekServ::State::Idle);
    EXPECT_EQ(dialog.showings, 0);
    EXPECT_EQ(lib.Count("VC_Connect"), 0);

    // With the templates file gone the session cannot be created, so Session() is null and a quit
    // is requested.
    std::filesystem::remove(templates);
    auto broken = Make(&dialog);
    EXPECT_EQ(broken->Session(), nullptr);
    EXPECT_TRUE(broken->App().QuitRequested());
}

} // namespace
