// The session layout; see session_values.h.
#include "client/session/settings/session_values.h"

#include "common/text/text_utils.h"

#include <charconv>

namespace vek::session {

namespace {

// Holds the fixed tables behind the session layout: the values each flavour seeds a new session
// with, and the confirmation operation names indexed 0..11. It also holds small parsers that turn
// option texts into table indexes, integers and booleans. The Timeout default is 30 minutes in
// milliseconds: 30 × 60 × 1000 = 1800000.
constexpr std::uint32_t kTimeoutMs = 30 * 60 * 1000;

constexpr std::array<NewSessionValue, 13> kKorvaneDefaults{{
    {"Protocol", DefaultKind::Text, "TCPIP", 0},
    {"User", DefaultKind::Text, "", 0},
    {"PasswordMask", DefaultKind::Text, "CVCVCN", 0},
    {"TimeBase", DefaultKind::Text, "LCT", 0},
    {"Host_IP_Addr", DefaultKind::Text, "0.0.0.0", 0},
    {"TcpIp_Port", DefaultKind::Dword, nullptr, 1024},
    {"Timeout", DefaultKind::Dword, nullptr, kTimeoutMs},
    {"TraceLevel", DefaultKind::Dword, nullptr, 0},
    {"Max_Msg", DefaultKind::Dword, nullptr, 16384},
    {"Max_Packet", DefaultKind::Dword, nullptr, 16384},
    {"HeartBeat", DefaultKind::Dword, nullptr, 0},
    {"Encryption", DefaultKind::Text, "0", 0},
    {"QylMemoryPool", DefaultKind::Text, "2500", 0},
}};

// The session manager starts a session without a user.
constexpr std::array<NewSessionValue, 13> kSessionConfigDefaults = [] {
    auto values = kKorvaneDefaults;
    // Index 1 is "User", so this relies on the order of kKorvaneDefaults. It is the only value
    // that differs between the two flavours.
    values[1].text = "**NONE**";
    return values;
}();

constexpr std::array<const char*, kConfirmOperations> kConfirmNames{
    "ADD",     "ALTER", "BROADCAST", "DELETE",   "FREEZE",    "NEXTFILE",
    "RELEASE", "THAW",  "SUBMIT",    "CONTINUE", "ADD/ALTER", "RESTORE"};

} // namespace

std::span<const NewSessionValue> NewSessionDefaults(IniFlavour flavour)
{
    if (flavour == IniFlavour::SessionConfig)
        return kSessionConfigDefaults;
    return kKorvaneDefaults;
}

bool IsReservedSessionName(std::string_view name)
{
    return common::SameText(SessionKeyName(name), kDefaultAclsKey);
}

std::string SessionKeyName(std::string_view name)
{
    std::string key = common::Trim(name);
    // Only one trailing backslash is removed: "A\\\\" becomes "A\\", which IsKeyName then refuses.
    if (!key.empty() && key.back() == '\\')
        key.pop_back();
    return key;
}

std::string ConfirmValueName(int operation)
{
    if (operation < 0 || operation >= kConfirmOperations)
        return {};
    return std::string("CONFIRM_") + kConfirmNames[static_cast<std::size_t>(operation)];
}

int ChoiceIndex(std::string_view text, std::span<const std::string_view> table, int unknown)
{
    // For example, " repl " becomes "REPL" and gives 1.
    const std::string t = common::UpperCase(common::Trim(text));
    for (std::size_t i = 0; i < table.size(); ++i)
        if (t == table[i])
            return static_cast<int>(i);
    return unknown;
}

std::int32_t ReadTextInteger(std::string_view text, std::int32_t fallback)
{
    return ParseTextInteger(text).value_or(fallback);
}

bool ReadTextBool(std::string_view text, bool fallback)
{
    const auto v = ParseTextInteger(text);
    // For example, "abc" gives the fallback, "0" gives false and "-1" gives true.
    return v ? *v != 0 : fallback;
}

} // namespace vek::session
