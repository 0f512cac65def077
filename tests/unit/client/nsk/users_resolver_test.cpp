// The resolution of an identifier over a scripted host: which lookups it sends in which order,
// what it makes of the host's answers and of the parse, and the option checks at the end.
#include "client/nsk/users/id_resolver.h"
#include "common/window/ui/vek_app.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vek::nsk {
namespace {

// Each call is logged as text in `asked`: "6032 " plus the system, or "34 " plus node and name.
// Lookup answers only by an exact match on the name.
class ScriptedIdHost final : public IdHost {
public:
    std::map<std::string, TLookupReply> known; // by the name looked up
    std::vector<std::string> asked;            // "6032 \N1", "34 \N1 NAME"
    bool systemExists = true;
    bool lookupFails = false;

    bool SystemExists(std::string_view system) override
    {
        asked.push_back("6032 " + std::string(system));
        return systemExists;
    }
    bool Lookup(std::string_view node, std::string_view name, TLookupReply& reply) override
    {
        asked.push_back("34 " + std::string(node) + " " + std::string(name));
        if (lookupFails)
            return false;
        const auto it = known.find(std::string(name));
        // An unknown name still returns true with a default reply, so the resolver must judge
        // success from the reply's contents.
        reply = it == known.end() ? TLookupReply{} : it->second;
        return true;
    }
};

// Holds the expected return value, the fields expected in `out`, and the exact order of host
// calls.
struct ResolveCase {
    const char* id;
    std::uint8_t options;
    bool ok;
    std::int32_t group;
    std::int32_t user;
    bool alias;
    bool idsKnown;
    const char* name;
    std::vector<std::string> asked;
};

TEST(ResolveIdSpec, StatesAndChecks)
{
    // When the plain lookup of NOBODY.X comes back empty, the resolver asks again with ".*"
    // appended. "100" likewise gets a second try as "100,*". "\N1.*", an id with no system, and
    // "\N1.100,*" under 0x10 fail before any call. "\N9" stops after the system check. "8,1" is
    // named "008,001" although the host does not know it.
    const ResolveCase cases[] = {
        {"\\N1.SUPER.SUPER",
         0x10,
         true,
         255,
         255,
         false,
         true,
         "SUPER.SUPER",
         {"6032 \\N1", "34 \\N1 SUPER.SUPER"}},
        {"\\N1.NOBODY.X",
         0x10,
         false,
         -1,
         -1,
         false,
         false,
         "\\N1.NOBODY.X",
         {"6032 \\N1", "34 \\N1 NOBODY.X", "34 \\N1 NOBODY.X.*"}},
        {"\\N1.NOBODY.X",
         0x00,
         false,
         -1,
         -1,
         false,
         false,
         "\\N1.NOBODY.X",
         {"6032 \\N1", "34 \\N1 NOBODY.X", "34 \\N1 NOBODY.X.*"}},
        {"\\N1.*", 0x10, false, -1, -1, false, false, "", {}},
        {"\\N1.SUPER.*",
         0x11,
         true,
         255,
         -1,
         false,
         true,
         "SUPER",
         {"6032 \\N1", "34 \\N1 SUPER.*"}},
        {"\\N1.SUPER.SUPER",
         0x12,
         false,
         255,
         255,
         false,
         true,
         "SUPER.SUPER",
         {"6032 \\N1", "34 \\N1 SUPER.SUPER"}},
        {"\\N1.8,1", 0x20, true, 8, 1, false, true, "008,001", {"6032 \\N1", "34 \\N1 8,1"}},
        // Parsed into a whole group and user, yet unknown to the host: only 0x10 refuses it.
        {"\\N1.8,1", 0x10, false, 8, 1, false, true, "008,001", {"6032 \\N1", "34 \\N1 8,1"}},
        {"\\N1.*,5", 0x08, true, -1, 5, false, true, "", {"6032 \\N1", "34 \\N1 *,5"}},
        {"\\N1.JOHN", 0x50, true, 100, 3, true, true, "john", {"6032 \\N1", "34 \\N1 JOHN"}},
        {"\\N1.100",
         0x11,
         true,
         100,
         -1,
         false,
         true,
         "USERS",
         {"6032 \\N1", "34 \\N1 100", "34 \\N1 100,*"}},
        {"\\N1.100,*", 0x11, true, 100, -1, false, true, "USERS", {"6032 \\N1", "34 \\N1 100,*"}},
        {"\\N1.100,*", 0x10, false, -1, -1, false, false, "", {}},
        {"\\N1.PROJECTS",
         0x10,
         false,
         -1,
         -1,
         false,
         true,
         "PROJECTS",
         {"6032 \\N1", "34 \\N1 PROJECTS"}},
        {"SUPER.SUPER", 0x10, false, -1, -1, false, false, "", {}},
        {"\\N9.SUPER.SUPER", 0x10, false, -1, -1, false, false, "", {"6032 \\N9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " options " + std::to_string(c.options));
        ScriptedIdHost host;
        // Only an id starting with "\N9" meets a missing system.
        host.systemExists = std::string(c.id).rfind("\\N9", 0) != 0;
        host.known["SUPER.SUPER"] = {"SUPER.SUPER", 255, 255, 1};
        host.known["SUPER.*"] = {"SUPER", 255, 0, 3};
        host.known["JOHN"] = {"john", 100, 3, 2};
        host.known["100,*"] = {"USERS", 100, 0, 3};
        host.known["PROJECTS"] = {"PROJECTS", 0, 0, 4};
        vek::common::TVekApp busy;
        TResolvedId out;
        EXPECT_EQ(ResolveIdSpec(c.id, c.options, out, host, busy), c.ok);
        EXPECT_EQ(host.asked, c.asked);
        EXPECT_FALSE(busy.IsBusy()) << "the busy section ends";
        // A failure that reached a lookup still fills `out`: 0x12 on SUPER.SUPER returns false yet
        // holds group 255 and user 255.
        if (!c.ok && c.asked.size() <= 1)
            continue;
        EXPECT_EQ(out.group, c.group);
        EXPECT_EQ(out.user, c.user);
        EXPECT_EQ(out.alias, c.alias);
        EXPECT_EQ(out.idsKnown, c.idsKnown);
        EXPECT_EQ(out.name, c.name);
        EXPECT_EQ(out.node, "\\N1");
    }
}

// The failing lookup ends resolution with no ".*" retry. Both calls go to \N2, the system named in
// the id.
TEST(ResolveIdSpec, AFailedLookupFailsAndAnOtherSystemIsAskedOnItsOwnNode)
{
    vek::common::TVekApp busy;
    ScriptedIdHost host;
    host.lookupFails = true;
    TResolvedId out;
    EXPECT_FALSE(ResolveIdSpec("\\N2.SUPER.SUPER", 0x10, out, host, busy));
    EXPECT_EQ(host.asked, (std::vector<std::string>{"6032 \\N2", "34 \\N2 SUPER.SUPER"}));
}

} // namespace
} // namespace vek::nsk
