// The session values as the properties dialog reads them into its controls and writes them back:
// the mapping of each value to its control and the order of the writes.
#pragma once

#include "client/session/settings/ini.h"
#include "client/session_properties/session_form_state.h"
#include "client/session_properties/session_profile.h"
#include "common/time/time_zone_record.h"
#include "platform/secrets/secret_store.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::session_properties {

// A zone of the time-zone list: what it is shown as and the record a session stores for it.
struct ZoneChoice {
    std::string displayName;
    common::TTimeZoneInformation record;
};

// Slider positions of the time-outs: 1 below 10 seconds, 99 above 990 seconds, else the seconds
// divided by ten (halves to even), then held in the slider's range.
inline constexpr int kGateTimeoutLow = 6;
inline constexpr int kGateTimeoutHigh = 99;
inline constexpr int kSmtpTimeoutLow = 1;
inline constexpr int kSmtpTimeoutHigh = 99;
int TimeoutPosition(std::uint32_t milliseconds, int low, int high);
TimeoutSlider ReadTimeoutSlider(std::uint32_t milliseconds, int low, int high);
// What a save writes: the stored milliseconds unless the slider moved, else position x 10000.
std::uint32_t TimeoutToWrite(const TimeoutSlider& slider);
// The slider's label: position x 10 and " sec.".
std::string TimeoutLabel(int position);

// `JobAttachment`: ".TXT" Text Only, ".HTM" Web Page, ".RTF" Rich Text Format where the program
// offers it, anything else Text with Page Breaks (saved ".DOC").
JobAttachmentChoice JobAttachmentFromText(std::string_view text, bool richText);
std::string_view JobAttachmentText(JobAttachmentChoice choice);

// `MenuOptions`: every one of SM, PM, CJ, QR and HG checks "All"; else each code its box.
void ReadMenuOptions(std::string_view text, SessionFormState& state);
std::string MenuOptionsText(const SessionFormState& state);

// `PolicyOpenMode`: 1, 2 or 3; anything else counts as 3.
int PolicyOpenModeOf(std::int32_t stored);

// `AutoLogoff`: above 0 checks the box and shows at least 5; else unchecked and 0.
void ReadAutoLogoff(std::int32_t stored, SessionFormState& state);

// Whether the hidden "Encrypt Messages" box shows a stored `Encryption` ticked: a switch word
// such as "TRUE", or a non-zero number (what a new session starts with).
bool EncryptMessagesChecked(std::string_view stored);
// What a save writes as `Encryption`: nothing while the box still shows the stored value, so a
// "2" (strong encryption only) or a "1" survives a save that left the box alone; a changed box
// (or a missing value) writes the box in the stored form, "1" or "0" over a number, else "TRUE"
// or "FALSE".
std::optional<std::string> EncryptionToWrite(const std::optional<std::string>& stored,
                                             bool checked);

// A `DefaultACLs` line "caption=grant-permission", split at the first "=" and the first "-"
// after it; a value without "-" is all permission.
TAclEntry ParseAclLine(std::string_view line);
std::string AclLine(const TAclEntry& entry);

// The last zone whose record equals `tzi`; the first zone when none does; -1 for an empty list.
int MatchZone(std::span<const ZoneChoice> zones, const common::TTimeZoneInformation& tzi);
// "LCT" when the record's bias, standard bias or daylight bias is not zero, else "GMT".
std::string TimeBaseOf(const common::TTimeZoneInformation& tzi);

// Where the values of one session are read and written.
struct SessionIo {
    session::TIni& ini; // the dialog's own, on the version's Sessions key
    const TSessionProfile& profile;
    PageSet pages; // the pages shown
    std::span<const ZoneChoice> zones;
    platform::SecretStore* secrets = nullptr; // remembered passwords; none: never remembered
    platform::SecretKey secretKey;
    std::string programFolder; // the default sound files lie below it
    bool mailAvailable = true; // without a desktop mail hand-off SMTP is forced
};

// Reads every value of the session (trimmed, one trailing backslash removed) into `state`.
void readSession(SessionIo& io, std::string_view session, SessionFormState& state);

struct WriteResult {
    // Why the password was not remembered although "Store Password" was checked; empty when it
    // was, or was not asked to be.
    std::string passwordNotice;
};
// Writes the session's values in their order; each page's values only when it is shown. Throws
// session::SettingsError or platform::RegistryError when the store refuses a write.
WriteResult writeSession(SessionIo& io, std::string_view session, const SessionFormState& state);

} // namespace vek::session_properties
