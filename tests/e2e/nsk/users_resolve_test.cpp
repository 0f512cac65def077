// The resolution of an identifier end to end, as a table against the simulator's host: a user,
// an alias, a group by name and by number, numbers the host does not know, a wildcard, an
// unknown name and an identifier on another system; what each sends and what it gives.
#include "client/nsk/session_nsk_engine.h"
#include "client/nsk/users/user_tree.h"
#include "road_fixture.h"
#include "users_fixture.h"

#include <string>
#include <vector>

namespace {

using namespace vek;

struct Case {
    const char* id;
    std::uint8_t options;
    bool ok;
    std::int32_t group;
    std::int32_t user;
    bool alias;
    const char* name;
    std::vector<std::string> requests; // after the logon
};

class ResolveOnHost : public test::RoadFixture {
protected:
    void SetUp() override
    {
        Start(test::kUsersFixture);
        Connect();
        Logon();
    }
};

TEST_F(ResolveOnHost, Table)
{
    const Case cases[] = {
        {"\\HOME.SUPER.SUPER",
         0x10,
         true,
         255,
         255,
         false,
         "SUPER.SUPER",
         {"6032 \\HOME", "34 \\HOME"}},
        {"\\HOME.john.smith-2",
         0x10,
         true,
         255,
         3,
         true,
         "john.smith-2",
         {"6032 \\HOME", "34 \\HOME"}},
        {"\\HOME.SUPER.*", 0x11, true, 255, -1, false, "SUPER", {"6032 \\HOME", "34 \\HOME"}},
        {"\\HOME.7", 0x11, true, 7, -1, false, "ADMIN1", {"6032 \\HOME", "34 \\HOME", "34 \\HOME"}},
        {"\\HOME.100,*", 0x11, false, 100, -1, false, "100,*", {"6032 \\HOME", "34 \\HOME"}},
        {"\\HOME.8,1", 0x20, true, 8, 1, false, "008,001", {"6032 \\HOME", "34 \\HOME"}},
        {"\\HOME.*", 0x10, false, -1, -1, false, "", {}},
        {"\\HOME.NOBODY.X",
         0x10,
         false,
         -1,
         -1,
         false,
         "\\HOME.NOBODY.X",
         {"6032 \\HOME", "34 \\HOME", "34 \\HOME"}},
        {"\\SYS2.two", 0x10, true, 1, 1, true, "two", {"6032 \\SYS2", "34 \\SYS2"}},
        {"\\NOSYS.SUPER.SUPER", 0x10, false, -1, -1, false, "", {"6032 \\NOSYS"}},
    };
    nsk::SessionNskEngine engine(*session, [this] { return home.dataHome(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::size_t before = Requests().size();
        nsk::EngineIdHost host(engine);
        nsk::TResolvedId out;
        EXPECT_EQ(nsk::ResolveIdSpec(c.id, c.options, out, host, engine.Busy()), c.ok);
        const auto all = Requests();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
                  c.requests);
        if (c.requests.size() < 2)
            continue;
        EXPECT_EQ(out.group, c.group);
        EXPECT_EQ(out.user, c.user);
        EXPECT_EQ(out.alias, c.alias);
        EXPECT_EQ(out.name, c.name);
    }
    // The one error the host gave is shown by the request, as every host error is.
    EXPECT_EQ(messages.shown(), std::vector<std::string>{"Error: Node \\NOSYS is not reachable"});
}

} // namespace
