// What the user property window shows for one user or alias, read from the user record (53) and
// the personnel record (75), without the window.
#pragma once

#include "client/nsk/nsk_engine.h"
#include "client/properties/personnel_record.h"
#include "client/properties/user_record.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vek::properties {

inline constexpr int kUserPropertyHelpContext = 36;

struct TUserPropertyView {
    std::string Caption;
    std::string TypeText;    // "User" or "Alias"
    std::string TypePicture; // "IDB_32_USER" or "IDB_32_ALIAS"
    std::string LogonName;
    std::string UserId;
    std::string DefaultSubvol;
    std::string LastUpdated; // empty, and the row hidden, for no time
    bool LastUpdatedVisible = false;
    std::array<std::string, 4> Security; // read, write, execute, purge
    std::string OssUid;
    std::string OssProgram;
    std::string OssDirectory;
    // The three personnel pages are shown, and the window opens on "Personal".
    bool PersonnelPages = false;
    std::array<std::string, kPersonnelFieldCount> Personnel;
};

// The text of a default security code: its letter's choice ("A [Local Member]"); a code without a
// letter (3, above 7) shows as the choices show a letter they do not know.
std::string UserSecurityText(std::uint16_t code);
// The OSS user id of a numeric user identifier ("255,255" gives 65535); empty for any other.
std::string OssUidText(std::string_view userId);

// The view from what was read: `record` none when 53 failed, `personnel` none when 75 did.
TUserPropertyView UserPropertyView(std::string_view system, std::string_view name, bool alias,
                                   const std::optional<TUserRecord>& record,
                                   const std::optional<TPersonnelRecord>& personnel);

// Reads both records from `system` (53 with its errors shown, 75 silently) and makes the view.
TUserPropertyView LoadUserPropertyView(nsk::NskEngine& engine, std::string_view system,
                                       std::string_view name, bool alias);

} // namespace vek::properties
