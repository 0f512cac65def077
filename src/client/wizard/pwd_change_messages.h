// The host messages of the password change: 7006 (the logged-on user's administration level and
// whether the user is a Safeguard user) and the four password messages that share one 270-byte
// request record and one 337-byte reply record: 7011/7013 pre-validate a change, 7001/7012 make
// it (the second code of each pair for a Safeguard user).
//
// TPwdChangeRecord, after the 22-byte request header (every number big-endian):
//   +22 +24 reserved, 0        +26 suppress user-ID mismatch   +28 administration level (raw)
//   +30 expire the password    +32 target is an alias          +34 logon user ID 00 00 GG UU
//   +38 target user ID         +42 logon system, 10 bytes      +52 logon name, 44 bytes
//   +96 target name, 44 bytes  +140 new password, 65 bytes     +205 the same again, 65 bytes
// The client's switches travel as the bytes FF 00 when set and 00 00 when clear.
//
// TPwdChangeReply: +48 Safeguard running, +52 history not checked (both after a pre-validation),
// +82 the host's message text, 255 bytes (after a change).
#pragma once

#include "client/session/logon/vek_session.h"
#include "client/session/road/host_header.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vek::wizard {

// Message codes.
inline constexpr std::uint16_t kMsgAdminLevel = 7006;
inline constexpr std::uint16_t kMsgValidate = 7011;          // pre-validate, ordinary user
inline constexpr std::uint16_t kMsgValidateSafeguard = 7013; // pre-validate, Safeguard user
inline constexpr std::uint16_t kMsgChange = 7001;            // change, ordinary user
inline constexpr std::uint16_t kMsgChangeSafeguard = 7012;   // change, Safeguard user

// Sizes, the header included.
inline constexpr std::size_t kAdminLevelRequestSize = 26;
inline constexpr std::size_t kAdminLevelReplySize = 28;
inline constexpr std::size_t kPwdChangeRecordSize = 270;
inline constexpr std::size_t kPwdChangeReplySize = 337;

// Field offsets and widths of TPwdChangeRecord.
namespace record {
inline constexpr std::size_t kSuppress = 26;
inline constexpr std::size_t kAdminLevel = 28;
inline constexpr std::size_t kExpire = 30;
inline constexpr std::size_t kAlias = 32;
inline constexpr std::size_t kLogonId = 34;
inline constexpr std::size_t kTargetId = 38;
inline constexpr std::size_t kLogonSystem = 42;
inline constexpr std::size_t kLogonSystemSize = 10;
inline constexpr std::size_t kLogonName = 52;
inline constexpr std::size_t kNameSize = 44;
inline constexpr std::size_t kTargetName = 96;
inline constexpr std::size_t kPassword = 140;
inline constexpr std::size_t kPasswordSize = 65;
inline constexpr std::size_t kPasswordAgain = 205;
inline constexpr std::size_t kMaxPassword = kPasswordSize - 1; // one NUL always stays

static_assert(kSuppress == session::kHostHeaderSize + 4);
static_assert(kLogonName == kLogonSystem + kLogonSystemSize);
static_assert(kTargetName == kLogonName + kNameSize);
static_assert(kPassword == kTargetName + kNameSize);
static_assert(kPasswordAgain == kPassword + kPasswordSize);
static_assert(kPasswordAgain + kPasswordSize == kPwdChangeRecordSize);
} // namespace record

// Field offsets of TPwdChangeReply.
namespace reply {
inline constexpr std::size_t kSafeguardRunning = 48;
inline constexpr std::size_t kHistoryNotChecked = 52;
inline constexpr std::size_t kMessageText = 82;
inline constexpr std::size_t kMessageTextSize = 255;
static_assert(kMessageText + kMessageTextSize == kPwdChangeReplySize);
} // namespace reply

// The 7006 reply as the wizard uses it.
struct TAdminLevelReply {
    std::array<std::uint8_t, 2> levelBytes{}; // +22 as received, copied into the record
    bool safeguardUser = false;               // +26 not 0

    // The level as a number: 1 group administrator, 2 super administrator, else a normal user.
    std::uint16_t Level() const;
};

// The reply of a 7006 request; false when `reply` is shorter than its 28 bytes.
std::optional<TAdminLevelReply> ParseAdminLevelReply(std::span<const std::uint8_t> reply);

// What 7006 brought the wizard: the level, or none, and then whether its reply was cut on its
// way rather than refused.
struct TAdminLevelAnswer {
    TAdminLevelAnswer(std::optional<TAdminLevelReply> answered = std::nullopt, bool wasCut = false)
        : level(answered), cut(wasCut)
    {}
    std::optional<TAdminLevelReply> level;
    bool cut = false;
};

// Sends 7006 to `node` through the request functions (a failure is shown there); nothing on
// failure, with `cut` set when its reply was cut on its way.
std::optional<TAdminLevelReply> RequestAdminLevel(session::TVekSession& session,
                                                  std::string_view node, bool* cut = nullptr);

// The request record of the password messages. Its passwords are wiped when they are replaced,
// by WipePasswords and when the record goes.
class TPwdChangeRecord {
public:
    TPwdChangeRecord() = default;
    ~TPwdChangeRecord();
    TPwdChangeRecord(const TPwdChangeRecord& other) = default;
    TPwdChangeRecord& operator=(const TPwdChangeRecord& other);

    // Every byte zero (the passwords wiped first).
    void Clear();

    void SetSuppress(bool on) { PutFlag(record::kSuppress, on); }
    void SetExpire(bool on) { PutFlag(record::kExpire, on); }
    void SetAlias(bool alias) { PutFlag(record::kAlias, alias); }
    // The logon reply's alias word, as received (any pattern, until a target is chosen).
    void SetAliasWord(std::span<const std::uint8_t, 2> word) { PutRaw(record::kAlias, word); }
    void SetAdminLevel(std::span<const std::uint8_t, 2> asReceived)
    {
        PutRaw(record::kAdminLevel, asReceived);
    }
    void SetLogonId(std::uint8_t group, std::uint8_t user) { PutId(record::kLogonId, group, user); }
    void SetTargetId(std::uint8_t group, std::uint8_t user)
    {
        PutId(record::kTargetId, group, user);
    }
    // The logon reply's 10-byte system name and 44-byte name, as received (cut or zero-padded).
    void SetLogonSystem(std::span<const std::uint8_t> raw)
    {
        PutBytes(record::kLogonSystem, record::kLogonSystemSize, raw);
    }
    void SetLogonName(std::span<const std::uint8_t> raw)
    {
        PutBytes(record::kLogonName, record::kNameSize, raw);
    }
    // The target's name, NUL-padded to its 44 bytes (cut to 44).
    void SetTargetName(std::string_view name);
    // Both password fields: the text NUL-padded, cut to 64 characters so a NUL always ends it.
    void SetPassword(std::string_view password);
    // Wipes both password fields.
    void WipePasswords();

    bool Suppress() const { return Flag(record::kSuppress); }
    bool Alias() const { return Flag(record::kAlias); }
    bool Expire() const { return Flag(record::kExpire); }
    std::uint16_t AdminLevel() const;
    std::uint32_t LogonId() const;
    std::uint32_t TargetId() const;
    // The target and the logon user are one: names equal over 44 bytes and equal IDs.
    bool TargetIsLogonUser() const;
    std::string TargetName() const;
    std::string LogonName() const;

    std::span<const std::uint8_t, kPwdChangeRecordSize> Bytes() const { return bytes_; }

private:
    void PutFlag(std::size_t at, bool on);
    bool Flag(std::size_t at) const;
    void PutRaw(std::size_t at, std::span<const std::uint8_t, 2> word);
    void PutId(std::size_t at, std::uint8_t group, std::uint8_t user);
    void PutBytes(std::size_t at, std::size_t width, std::span<const std::uint8_t> raw);

    std::array<std::uint8_t, kPwdChangeRecordSize> bytes_{};
};

// What a password message brought back.
struct TPwdChangeReply {
    bool ok = false;       // echo matched and status 0
    bool cut = false;      // the reply was cut on its way: the host may have done what it asked
    std::string errorText; // the host's or the library's text of a failure; may be empty
    bool safeguardRunning = false;
    bool historyNotChecked = false;
    std::string messageText; // +82, at most 254 characters
};

// The reply fields of a 337-byte reply area (a shorter one reads as zeros past its end).
void ReadPwdChangeReply(std::span<const std::uint8_t> area, TPwdChangeReply& out);

// Sends a copy of `record` with `code` to `node` through SendHostRequestText and reads its reply.
// With `forceSuppress` the copy's suppress flag is FF 00 (a retry after a mismatch question);
// the record itself is never changed. The copy is wiped once the reply is read.
TPwdChangeReply SendPwdChange(session::TVekSession& session, const TPwdChangeRecord& record,
                              std::uint16_t code, std::string_view node, bool forceSuppress);

} // namespace vek::wizard
