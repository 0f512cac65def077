// The logon dialog's server list over the scripted library: the list comes back and the choice
// is taken; a list that fails shows no list and leaves the connection idle for the logon; a
// connect that cannot start says so.
#include "client/session/logon/connect_logic.h"
#include "client/session/settings/settings.h"
#include "support/fake_secret_store.h"
#include "unit/client/session/logon/session_fixture.h"

namespace {

using namespace vek::test;
using vek::session::TConnectLogic;
using State = vek::session::TVekServ::State;

class ServerList : public SessionFixture {
protected:
    ServerList()
    {
        ini.WriteString("Default", "Server", "$KV");
        ini.WriteString("Work", "Server", "$KV9");
    }

    // Lists the servers of `session`; the picker's arguments, or "not shown".
    std::string List(const std::string& name, std::optional<std::string> choice)
    {
        std::string shown = "not shown";
        logic.SelectServer(
            name, *serv, [&](const std::vector<std::string>& servers, const std::string& current) {
                shown = current + ":";
                for (const std::string& s : servers)
                    shown += " " + s;
                return choice;
            });
        return shown;
    }

    vek::common::TAppPathEngine paths{
        "korvane", "2.30", &messages,
        vek::common::AppDataBases{home.dataHome(), home.commonData()}};
    FakeSecretStore secrets;
    TConnectLogic logic{ini, Services().record, paths, secrets, messages};
};

TEST_F(ServerList, TheChosenServerIsTakenAndTheConnectionIsIdleAgain)
{
    EXPECT_EQ(List("Work", "$KV2"), "$KV9: $KV $KV2");
    EXPECT_EQ(logic.Server(), "$KV2");
    EXPECT_EQ(logic.SessionName(), "Work");
    EXPECT_EQ(vek::session::GetCurrentSessionName(ini.Store(), Services().record), "Work");
    EXPECT_EQ(serv->GetState(), State::Idle);
    EXPECT_EQ(busy.Depth(), 0);
    EXPECT_FALSE(lib.slotTaken);

    // The next list starts again from the session's stored server, not from the earlier pick.
    EXPECT_EQ(List("Work", std::nullopt), "$KV9: $KV $KV2"); // Cancel keeps the server
    EXPECT_EQ(logic.Server(), "$KV9");
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(ServerList, AFailedListShowsNoListAndTheLogonCanStillConnect)
{
    lib.faults = {{"VC_ServerList", 1, false, LibraryError(905, "Gateway gone")}};
    EXPECT_EQ(List("Default", "$KV2"), "not shown");
    EXPECT_EQ(logic.Server(), "$KV");
    EXPECT_EQ(messages.shown(), std::vector<std::string>{"Korvane: Gateway gone"});
    EXPECT_EQ(serv->GetState(), State::Idle);
    EXPECT_EQ(busy.Depth(), 0);
    EXPECT_EQ(ConnectNow().Ecode, 0);

    // A connect that cannot start at all.
    TCommStatus status{};
    serv->CloseAndWait(1, status);
    messages.boxes.clear();
    lib.ClearRecord();
    lib.faults = {{"VC_Connect", 1, true, LibraryError(905, "No gateway")}};
    EXPECT_EQ(List("Default", "$KV2"), "not shown");
    EXPECT_EQ(messages.shown(),
              std::vector<std::string>{"Error: Cannot initiate a Tandem server connection."});
}

} // namespace
