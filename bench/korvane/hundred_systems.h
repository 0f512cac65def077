// The host of korvane's benchmarks: a network of 100 systems (\HOME, where the server process
// runs, and \SYS002 to \SYS100), a super administrator, SUPER.OPER, who may change any
// password on every one of them, and a user of the same ID everywhere, PLAIN.USER (003,007).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vek::bench {

// The systems' names, \HOME first.
inline std::vector<std::string> HundredSystems()
{
    std::vector<std::string> names{"\\HOME"};
    for (int i = 2; i <= 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "\\SYS%03d", i);
        names.emplace_back(name);
    }
    return names;
}

// The simulator's fixture; `more` holds further members of the top level (`"stamp": true`).
inline std::string HundredSystemsFixture(const std::string& more = {})
{
    std::string nodes, systems;
    for (const std::string& name : HundredSystems()) {
        const std::string quoted = "\"\\" + name + '"'; // the backslash escaped for JSON
        systems += (systems.empty() ? "" : ", ") + quoted;
        if (name != "\\HOME")
            nodes += (nodes.empty() ? "" : ", ") + quoted;
    }
    return R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],)" +
           (more.empty() ? "" : " " + more + ",") + R"( "host": {"nodes": [)" + nodes +
           R"(], "systems": [)" + systems +
           R"(], "users": [{"name": "SUPER.OPER", "password": "homepw", "group": 255,
               "user": 255, "admin_level": 2},
              {"name": "PLAIN.USER", "password": "plainpw", "group": 3, "user": 7}]}})";
}

} // namespace vek::bench
