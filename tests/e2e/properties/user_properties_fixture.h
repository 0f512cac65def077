// The simulator's host of the user-side property windows: user records (one numeric identifier,
// one not, a blank subvolume, security codes 3 and 9), personnel records for some users (one
// with a zero update time, one with a field that fills its width), groups with a description of
// 512 characters without NUL and one with CR LF, processes (the server named by message 10, an
// OSS one, one not running), and optionally message 10 with a process text without a system.
// The system's properties (6031) are the simulator's defaults: the system window is not tested
// here.
#pragma once

#include <string>

namespace vek::test {

inline std::string UserPropertiesFixture(bool bareServerProcess)
{
    const std::string longDescription(512, 'D');
    return std::string(R"({"gateway": {"descriptor": "\\HOME.$KV01"},
  "servers": ["$KV"],
  "host": {"nodes": ["\\SYS2"],
    "files": {"systems": {"\\HOME": {}, "\\SYS2": {}}},
    "users": [
      {"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 1, "admin_level": 2}],
    "directory": {
      "groups": [{"name": "SUPER", "number": 255}, {"name": "ADMIN1", "number": 7}],
      "users": [{"name": "SUPER.SUPER", "group": 255, "user": 255},
                {"name": "ADMIN1.BOSS", "group": 7, "user": 1}],
      "aliases": [{"name": "john.smith-2", "group": 255, "user": 3}],
      "fs_groups": [{"name": "PROJECTS", "number": 1000, "members": ["john.smith-2"]}]},
    "user_records": {
      "SUPER.SUPER": {"id": "255,255", "subvol": "$DATA.SUPER", "security": [0, 1, 3, 9],
                      "oss_program": "/bin/sh", "oss_directory": "/home/super"},
      "john.smith-2": {"logon": "john.smith-2", "id": "JOHN", "subvol": " ",
                       "security": [4, 5, 6, 7]}},
    "personnel": {
      "SUPER.SUPER": {"kind": 0, "updated": 212631249900000000, "full_name": "Super User",
                      "email": "super@example.com", "remarks": "line one\r\nline two",
                      "fill": ["number"]},
      "ADMIN1.BOSS": {"kind": 0, "updated": 0, "full_name": "The Boss"}},
    "group_properties": {
      "SUPER": {"description": ")") +
           longDescription + R"(", "auto_delete": true},
      "ADMIN1": {"description": "Administrators\r\nof group 7"}},
    "processes": {
      "\\HOME.$KV01": {"cpu": 0, "pin": 37, "owner": "255,1", "priority": 150,
                       "state": 41026, "wait": 8, "created": 212639479629042000,
                       "time": 754321987, "program": "\\HOME.$SYSTEM.SYSTEM.DURAV",
                       "myterm": "$ZHOME", "swap": "$SWAP"},
      "\\HOME.$OSS1": {"cpu": 3, "pin": 120, "owner": "255,255", "state": 4,
                       "oss_pid": 4242, "oss_path": "/usr/local/bin/worker"},
      "\\HOME.$GONE": {"running": false}})" +
           (bareServerProcess ? R"(,
    "server_process": "$KV01")"
                              : "") +
           "}}";
}

} // namespace vek::test
