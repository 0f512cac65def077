// The simulator's host of the user side's end-to-end tests: a super administrator and a user
// without administration level, groups administrative and not, more than 250 aliases on \HOME,
// a file-sharing group whose members include an alias, a slow second page of aliases for Cancel,
// and \SYS2 with a host that does not repeat its resume key; both systems exist for the name
// checks.
#pragma once

namespace vek::test {

inline constexpr const char* kUsersFixture = R"({"gateway": {"descriptor": "\\HOME.$KV01"},
  "servers": ["$KV"],
  "host": {"nodes": ["\\SYS2"],
    "files": {"systems": {"\\HOME": {}, "\\SYS2": {}}},
    "users": [
      {"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 1, "admin_level": 2},
      {"name": "ADMIN1.MGR", "password": "mgrpw", "group": 7, "user": 2, "admin_level": 1},
      {"name": "PLAIN.USER", "password": "plainpw", "group": 3, "user": 7}],
    "directory": {
      "groups": [{"name": "SUPER", "number": 255}, {"name": "ADMIN1", "number": 7},
                 {"name": "web-dev", "number": 20}, {"name": "BIG", "number": 300}],
      "users": [{"name": "SUPER.SUPER", "group": 255, "user": 255},
                {"name": "ADMIN1.BOSS", "group": 7, "user": 1}],
      "aliases": [{"name": "john.smith-2", "group": 255, "user": 3},
                  {"name": "boss.alias", "group": 7, "user": 1}],
      "alias_count": 599,
      "fs_groups": [{"name": "PROJECTS", "number": 1000,
                     "members": ["john.smith-2", "SUPER.SUPER"]}],
      "delay": {"37": {"seconds": 0.6, "from_page": 2}},
      "nodes": {"\\SYS2": {"aliases": [{"name": "two", "group": 1, "user": 1}],
                           "repeat_key": false, "alias_count": 260}}}}})";

} // namespace vek::test
