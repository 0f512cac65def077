// The host of the end-to-end runs that pick the wizard's target in "Select ID": a super
// administrator, a group administrator, a user and an alias of group GRP, and five more aliases;
// and the script steps that pick PLAIN.USER [003,007] by keyboard.
#pragma once

namespace vek::test {

inline constexpr const char* kWizardTargetFixture = R"({"gateway": {"descriptor": "\\HOME.$KV01"},
  "servers": ["$KV"],
  "host": {"min_password_length": 3,
    "users": [
      {"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 255, "admin_level": 2},
      {"name": "GRP.ADMIN", "password": "adminpw", "group": 3, "user": 1, "admin_level": 1},
      {"name": "PLAIN.USER", "password": "plainpw", "group": 3, "user": 7},
      {"name": "john.smith-2", "password": "johnpw", "group": 3, "user": 9, "alias": true}],
    "directory": {"groups": [{"name": "GRP", "number": 3}, {"name": "SUPER", "number": 255}],
                  "alias_count": 5},
    "files": {"systems": {"\\HOME": {}}}}})";

// From the welcome page: the dialog opened, \HOME, Users, GRP, then PLAIN.USER with OK.
inline constexpr const char* kSelectPlainUser = "open cmdUser\n"
                                                "wait idle lvDetails\n"
                                                "key lvDetails Return\n" // \HOME
                                                "wait idle lvDetails\n"
                                                "key lvDetails Down Return\n" // Users
                                                "wait idle lvDetails\n"
                                                "key lvDetails Return\n" // GRP
                                                "wait idle lvDetails\n"
                                                "key lvDetails Down Return\n"; // PLAIN.USER: OK

} // namespace vek::test
