// The host of the cut-reply tests: something for every message the programs send, as the
// simulator takes it (the members of its "host" object).
#pragma once

namespace vek::test {

// Holds only the members of a host object, with no enclosing braces, so the text has to be placed
// inside one to be read. The sizes make the paged readers take more than one page: 300 aliases
// take two pages, and BIG's 20000 bytes of contents take more than one read, so a later page can
// be cut. LOG, the catalog lines and the config lines give the one-page readers entries to cut
// inside.
inline constexpr const char* kCutHost = R"("nodes": ["\\SYS2"], "systems": ["\\HOME", "\\SYS2"],
    "users": [{"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 1,
               "admin_level": 2}],
    "directory": {
      "groups": [{"name": "SUPER", "number": 255}, {"name": "ADMIN1", "number": 7},
                 {"name": "OPS", "number": 20}, {"name": "DEV", "number": 30}],
      "users": [{"name": "SUPER.SUPER", "group": 255, "user": 255},
                {"name": "SUPER.MGR", "group": 255, "user": 2}],
      "alias_count": 300},
    "files": {"systems": {"\\HOME": {"default_location": "\\HOME.$DATA.SUB", "volume_count": 5, "volumes": {"$DATA": {
        "subvolume_count": 5, "subvolumes": {"SUB": {"file_count": 5,
        "files": [{"name": "BIG", "code": 0, "contents_size": 20000},
                  {"name": "LOG", "code": 101, "contents": "ONE LINE\r\n"}]}}}}}}},
    "personnel": {"SUPER.SUPER": {"name": "SUPER.SUPER"}},
    "processes": {"\\HOME.$KV01": {"running": true, "program": "$SYSTEM.SYSTEM.KV"}},
    "quality": {"\\HOME": {"on": true, "min_chars": 6}},
    "catalog": {
      "systems": {"\\HOME": {"file": "\\HOME.$DATA.VEKCAT.CATALOG",
                             "lines": ["VEKGLOBAL_A=1", "VEKGLOBAL_B=2", "VEKGLOBAL_C=3",
                                       "INSTALL=KV230A001", "KV230A001_SUBVOLUME=$DATA.KV"]}},
      "files": {"$DATA.KV.CONFIG": {"lines": ["PORT=4000", "TRACE=OFF", "LEVEL=2"]}}})";

} // namespace vek::test
