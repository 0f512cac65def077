// The host the system, volume and file windows are tried against: two systems with their
// properties, volumes of every size the volume window tells apart, and files with ordinary,
// Safeguard-governed and OSS-governed vectors.
#pragma once

#include <string>

namespace vek::test {

inline const std::string kPropertiesFixture = R"({
  "gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
  "host": {"nodes": ["\\SYS2"], "systems": ["\\HOME", "\\SYS2"],
    "users": [{"name": "SUPER.OPER", "password": "homepw"},
              {"name": "DEV.JOE", "password": "joepw", "group": 3, "user": 17}],
    "files": {"systems": {
      "\\HOME": {
        "properties": {"expand": "0123456789", "release": "J06.19", "system_number": "078345",
                       "sysnn": "$SYSTEM.SYS01"},
        "volumes": {
          "$DATA": {"properties": {"capacity": 4883, "free_pages": 1221, "extents": 17,
                                   "biggest": 4882, "mirrored_bytes": "01000000",
                                   "disk_type": "DISKTYPE10", "mirror_type": "4604"},
                    "subvolumes": {"SUB": {"files": [
                      {"name": "LOGFILE", "code": 101, "owner": "1,2", "vector": "NUNU",
                       "contents": "A LINE\r\n"},
                      {"name": "GUARDED", "code": 101, "vector": "*N*N"},
                      {"name": "OSSFILE", "code": 180, "vector": "####", "maxext": 65535}]}}},
          "$TINY": {"properties": {"capacity": 488, "free_pages": 100, "mirrored": false}},
          "$HUGE": {"properties": {"capacity": 1048576, "free_pages": 1048575,
                                   "biggest": 524288, "device_type": 3, "subtype": 52}}}},
      "\\SYS2": {"volumes": {"$WORK": {}}}}}}
})";

} // namespace vek::test
