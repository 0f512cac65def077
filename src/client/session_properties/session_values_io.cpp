// Reading and writing a session's values for the properties dialog; see session_values_io.h.
#include "client/session_properties/session_values_io.h"

#include "client/session/settings/session_password.h"
#include "common/text/text_utils.h"
#include "platform/registry/registry_values.h"
#include "platform/text/text.h"

#include <algorithm>
#include <array>

namespace vek::session_properties {
namespace {

// A stored comment longer than 128 characters is cut to that length when it is read.
constexpr std::size_t kCommentLength = 128;
// The default of 1,800,000 ms is 30 minutes, and the SMTP default of 180,000 ms is 3 minutes;
// TimeoutPosition turns these into slider positions 180 and 18 before clamping.
constexpr std::int32_t kDefaultGateTimeoutMs = 1'800'000;
constexpr std::int32_t kDefaultSmtpTimeoutMs = 180'000;
constexpr const char* kDefaultEmailName = "VEK Client Notification";

// The feature codes of MenuOptions in box order, and the text "All" stands for.
constexpr std::array<std::string_view, kFeatures> kFeatureCodes{"SM", "PM", "CJ", "QR", "HG"};
// All five codes are joined in box order; this text is written whenever allFeatures is set.
constexpr std::string_view kAllFeatures = "SMPMCJQRHG";

// The operation of each confirmation box (Add, Alter, Delete, Next File, Release, Freeze, Thaw,
// Restore, List, Submit) among the settings object's confirmation switches.
constexpr std::array<int, kConfirmations> kConfirmOperation{0, 1, 3, 5, 6, 4, 7, 11, 9, 8};
// This operation is not tied to a box; it is read and written only with the Broadcast page, and
// only when the profile has confirmBroadcast.
constexpr int kConfirmBroadcast = 2;

// Diagnostic values a save adds when the session has none, and never changes otherwise.
struct DiagnosticValue {
    const char* name;
    std::uint32_t value;
};
// A save writes these values only when they are missing, so values that are already set are never
// overwritten.
constexpr std::array<DiagnosticValue, 4> kDiagnostics{{
    {"TraceLevel", 0},
    {"Max_Msg", 16384},
    {"Max_Packet", 16384},
    {"HeartBeat", 0},
}};

// Only trailing characters that platform::IsBlank accepts are removed; for example, "  srv  "
// becomes "  srv".
std::string RightTrim(std::string_view text)
{
    std::size_t n = text.size();
    while (n > 0 && platform::IsBlank(text[n - 1]))
        --n;
    return std::string(text.substr(0, n));
}

// With no root key the result is nullopt; otherwise it is whatever OpenSubKey returns for the
// session.
std::optional<platform::RegKey> SessionKey(const session::TIni& ini, std::string_view session)
{
    return ini.Key() ? ini.Key()->OpenSubKey(session) : std::nullopt;
}

// The throw happens inside writeSession's transaction lambda, so no further values of that save
// are written.
platform::RegKey CreateSessionKey(const session::TIni& ini, std::string_view session)
{
    if (!ini.Key())
        throw session::SettingsError("Failed to create key " + std::string(session));
    return ini.Key()->CreateSubKey(session);
}

// A number value of the session (a number, or a text holding one); `fallback` when missing.
std::int64_t ReadNumber(const session::TIni& ini, std::string_view session, std::string_view name,
                        std::int64_t fallback)
{
    // A missing key, a missing value or a value that holds no number each gives the fallback.
    const auto key = SessionKey(ini, session);
    const auto value = key ? key->Value(name) : std::nullopt;
    const auto number = value ? platform::NumberOf(*value) : std::nullopt;
    return number ? *number : fallback;
}

// Negative stored values become 0 and values above UINT32_MAX are capped; for example, -5 becomes
// 0.
std::uint32_t AsMilliseconds(std::int64_t stored)
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(stored, 0, UINT32_MAX));
}

void ReadPassword(SessionIo& io, const platform::RegKey* key, SessionFormState& state)
{
    // The field is cleared first so that a password from a previously read session never stays in
    // the form; when saving is off or there is no key, the field is left empty.
    state.password.Clear();
    if (!state.savePassword || !key)
        return;
    // When the profile has a non-empty logonDefault and the plain Password value equals it, that
    // text is shown as it is and the secret store is not consulted.
    const std::string_view standIn = io.profile.differences.logonDefault;
    const auto legacy = key->ReadText("Password");
    if (!standIn.empty() && legacy && *legacy == standIn) {
        state.password.Assign(*legacy); // the session manager's placeholder, not a password
        return;
    }
    // A `PasswordStored` with nothing behind it (the secret went with another session, or was
    // removed from the desktop's keyring) shows as not remembered.
    if (io.secrets &&
        session::RecallPassword(*key, *io.secrets, io.secretKey, state.password).outcome ==
            platform::SecretOutcome::NotFound)
        state.savePassword = false;
}

// Returns a notice for the user, which is empty when there is nothing to report; a failure to
// store the secret is reported this way and does not stop the save.
std::string WritePassword(SessionIo& io, const platform::RegKey& key, const SessionFormState& state)
{
    const std::string_view standIn = io.profile.differences.logonDefault;
    // The placeholder is never sent to the secret store; only the PasswordStored flag is updated.
    if (!standIn.empty() && state.password.View() == standIn) {
        key.WriteText("PasswordStored", state.savePassword ? "1" : "0");
        return {};
    }
    // Without a secret store, any plain Password value is removed and the flag is cleared; a
    // notice is returned only when the user asked for the password to be remembered.
    if (!io.secrets) {
        key.DeleteValue("Password");
        key.WriteText("PasswordStored", "0");
        return state.savePassword ? "The password cannot be remembered on this computer." : "";
    }
    const platform::SecretResult r = session::RememberPassword(
        key, *io.secrets, io.secretKey, state.password.View(), state.savePassword);
    return state.savePassword && !r.Ok() ? r.reason : std::string();
}

} // namespace

// Converts milliseconds to a slider position in 10-second steps, rounding an exact half to the
// even step. For example, 45,000 gives q=4 and r=5,000 and stays 4; 55,000 gives 6; 56,000 gives
// 6. Below 10,000 gives 1 and above 990,000 gives 99, and the result is then clamped to [low,
// high].
int TimeoutPosition(std::uint32_t milliseconds, int low, int high)
{
    int position = 0;
    if (milliseconds < 10'000) {
        position = 1;
    } else if (milliseconds > 990'000) {
        position = 99;
    } else {
        std::uint32_t q = milliseconds / 10'000;
        const std::uint32_t r = milliseconds % 10'000;
        if (r > 5'000 || (r == 5'000 && (q % 2) == 1))
            ++q;
        position = static_cast<int>(q);
    }
    return std::clamp(position, low, high);
}

TimeoutSlider ReadTimeoutSlider(std::uint32_t milliseconds, int low, int high)
{
    // The slider starts as not moved and keeps the exact stored value, so TimeoutToWrite can write
    // it back unchanged.
    return {TimeoutPosition(milliseconds, low, high), milliseconds, false};
}

std::uint32_t TimeoutToWrite(const TimeoutSlider& slider)
{
    // An untouched slider writes back the stored milliseconds; for example, 45,000 shows as
    // position 4 but is saved as 45,000, not 40,000. A moved slider at position 4 saves 40,000.
    return slider.moved ? static_cast<std::uint32_t>(slider.position) * 10'000U : slider.storedMs;
}

std::string TimeoutLabel(int position)
{
    // For example, position 18 gives "18" times 10, printed as "180 sec.".
    return std::to_string(position * 10) + " sec.";
}

// The comparisons are exact and case-sensitive. ".RTF" counts only when the profile allows rich
// text; anything else, including ".DOC" or an empty text, gives TextPages.
JobAttachmentChoice JobAttachmentFromText(std::string_view text, bool richText)
{
    if (text == ".TXT")
        return JobAttachmentChoice::TextOnly;
    if (text == ".HTM")
        return JobAttachmentChoice::WebPage;
    if (richText && text == ".RTF")
        return JobAttachmentChoice::RichText;
    return JobAttachmentChoice::TextPages;
}

std::string_view JobAttachmentText(JobAttachmentChoice choice)
{
    switch (choice) {
    case JobAttachmentChoice::TextOnly:
        return ".TXT";
    case JobAttachmentChoice::WebPage:
        return ".HTM";
    case JobAttachmentChoice::RichText:
        return ".RTF";
    case JobAttachmentChoice::TextPages:
        break;
    }
    return ".DOC";
}

void ReadMenuOptions(std::string_view text, SessionFormState& state)
{
    bool all = true;
    for (std::size_t i = 0; i < kFeatures; ++i) {
        // Each code may appear anywhere in the text, so order and separators do not matter; an
        // empty text clears every box.
        state.features[i] = text.find(kFeatureCodes[i]) != std::string_view::npos;
        all = all && state.features[i];
    }
    // allFeatures is set only when all five codes were found.
    state.allFeatures = all;
}

std::string MenuOptionsText(const SessionFormState& state)
{
    // When allFeatures is set, it overrides the individual boxes and the full code list is
    // written.
    if (state.allFeatures)
        return std::string(kAllFeatures);
    std::string text;
    for (std::size_t i = 0; i < kFeatures; ++i)
        if (state.features[i])
            text += kFeatureCodes[i];
    return text;
}

int PolicyOpenModeOf(std::int32_t stored)
{
    // Only 1 and 2 are kept; every other value, including 0 and negative values, becomes 3.
    return stored == 1 || stored == 2 ? stored : 3;
}

void ReadAutoLogoff(std::int32_t stored, SessionFormState& state)
{
    // Zero or a negative value disables auto logoff and shows 0; other values are clamped, so 3
    // becomes 5 and 12000 becomes 9999.
    state.autoLogoffEnabled = stored > 0;
    state.autoLogoff = state.autoLogoffEnabled ? std::clamp(stored, 5, 9999) : 0;
}

bool EncryptMessagesChecked(std::string_view stored)
{
    // The box is checked when StrToBool accepts the text or when the text parses as a nonzero
    // integer, such as "2".
    if (common::StrToBool(stored))
        return true;
    const auto number = platform::ParseTextInteger(stored);
    return number && *number != 0;
}

std::optional<std::string> EncryptionToWrite(const std::optional<std::string>& stored, bool checked)
{
    // nullopt means the stored value already matches the box and must be left as it is.
    if (stored && EncryptMessagesChecked(*stored) == checked)
        return std::nullopt;
    // A numeric stored value keeps the numeric style, "1" or "0"; a missing or textual value is
    // written as "TRUE" or "FALSE".
    if (stored && platform::ParseTextInteger(*stored))
        return checked ? "1" : "0";
    return checked ? "TRUE" : "FALSE";
}

TAclEntry ParseAclLine(std::string_view line)
{
    TAclEntry entry;
    const std::size_t eq = line.find('=');
    entry.userId = std::string(line.substr(0, eq));
    if (eq == std::string_view::npos)
        return entry;
    const std::string_view value = line.substr(eq + 1);
    const std::size_t dash = value.find('-');
    if (dash == std::string_view::npos) {
        entry.permission = std::string(value);
    } else {
        entry.grant = std::string(value.substr(0, dash));
        entry.permission = std::string(value.substr(dash + 1));
    }
    return entry;
}

std::string AclLine(const TAclEntry& entry)
{
    // The "=" and "-" are always written, so an entry read from "U=P" is written back as "U=-P".
    return entry.userId + "=" + entry.grant + "-" + entry.permission;
}

int MatchZone(std::span<const ZoneChoice> zones, const common::TTimeZoneInformation& tzi)
{
    // An empty list gives -1, which leaves the zone name empty; otherwise a zone with no match
    // falls back to index 0.
    if (zones.empty())
        return -1;
    // The search runs from the end, so when several zones have equal records the last one is
    // chosen.
    for (std::size_t i = zones.size(); i-- > 0;)
        if (zones[i].record == tzi)
            return static_cast<int>(i);
    return 0;
}

std::string TimeBaseOf(const common::TTimeZoneInformation& tzi)
{
    // Any nonzero bias gives "LCT"; all three biases at zero give "GMT".
    return tzi.Bias != 0 || tzi.StandardBias != 0 || tzi.DaylightBias != 0 ? "LCT" : "GMT";
}

const std::array<SoundEventInfo, kSoundEvents>& SoundEvents()
{
    // readSession joins defaultFile onto the program folder for the default sound path; the same
    // table, by index, feeds state.sounds and the summary's captions.
    static const std::array<SoundEventInfo, kSoundEvents> events{{
        {"Snd CI", "Console - Information", "Sounds/1-01-Horn.wav", "chkConInfo"},
        {"Snd CW", "Console - Warning", "Sounds/2-01-Bong.wav", "chkConWarning"},
        {"Snd CC", "Console - Critical", "Sounds/3-01-Bell.wav", "chkConCritical"},
        {"Snd EM", "E-Mail", "Sounds/0-04-Slip.wav", "chkEvtEmail"},
        {"Snd EI", "EMS - Info", "Sounds/1-06-Spring.wav", "chkEmsInfo"},
        {"Snd EC", "EMS - Critical", "Sounds/3-02-Breakdown.wav", "chkEmsCritical"},
        {"Snd EX", "Execute", "Sounds/0-03-Razz.wav", "chkExecute"},
        {"Snd LT", "Log To", "Sounds/0-02-Bang.wav", "chkLogTo"},
    }};
    return events;
}

void readSession(SessionIo& io, std::string_view sessionName, SessionFormState& state)
{
    const std::string session = session::SessionKeyName(sessionName);
    session::TIni& ini = io.ini;
    // The session name is set on the ini before any Get or Set helper is called, since those
    // helpers take no session argument.
    ini.SetSessionName(session);
    const ProfileDifferences& d = io.profile.differences;
    const auto key = SessionKey(ini, session);

    state.comment = common::CutText(ini.ReadString(session, "Comment_Remarks", ""), kCommentLength);
    state.user = ini.ReadString(session, "User", d.logonDefault);
    state.savePassword = ini.ReadBool(session, "PasswordStored", false);
    // A null key makes ReadPassword leave the password empty.
    ReadPassword(io, key ? &*key : nullptr, state);
    state.passwordMask = ini.GetPasswordMask();
    state.zoneIndex = MatchZone(io.zones, ini.GetSessionTZI());
    // zoneIndex is -1 only when there are no zones, and in that case no element is read.
    state.zoneName = state.zoneIndex >= 0 ? io.zones[std::size_t(state.zoneIndex)].displayName : "";
    // Profile flags decide which optional fields this profile reads at all; when a flag is off,
    // the field keeps whatever state held before.
    if (d.privateData)
        state.privateData = ini.ReadBool(session, "PrivateData", true);
    state.server = ini.ReadString(session, "Server", "");
    state.hostAddress = ini.ReadString(session, "Host_IP_Addr", "0.0.0.0");
    state.port = static_cast<int>(ReadNumber(ini, session, "TcpIp_Port", 1024));
    state.gateTimeout = ReadTimeoutSlider(
        AsMilliseconds(ReadNumber(ini, session, "Timeout", kDefaultGateTimeoutMs)), kGateTimeoutLow,
        kGateTimeoutHigh);
    if (d.encryption) {
        const auto value = key ? key->Value("Encryption") : std::nullopt;
        // The original text is kept in encryptionStored so that a save can keep its style or leave
        // it untouched; a missing value reads as unchecked.
        state.encryptionStored = value ? platform::TextOf(*value) : std::nullopt;
        state.encryption = EncryptMessagesChecked(state.encryptionStored.value_or("FALSE"));
    }

    state.emailEnabled = ini.ReadBool(session, "EmailEnabled", false);
    // MAPI is chosen only when mail is available on this computer, so an unavailable mail system
    // shows SMTP.
    state.transportMapi =
        io.mailAvailable && ini.ReadString(session, "Transport", "MAPI") == "MAPI";
    state.emailName = ini.ReadString(session, "EmailName", kDefaultEmailName);
    state.emailAddress = ini.ReadString(session, "EmailAddrOrig", "");
    state.replyAddress = ini.ReadString(session, "EmailAddrReply", "");
    state.smtpAddress = ini.ReadString(session, "SmtpAddr", "");
    state.smtpPort = ini.ReadInteger(session, "SmtpPort", 25);
    state.smtpTimeout = ReadTimeoutSlider(
        AsMilliseconds(ReadNumber(ini, session, "SmtpTimeout", kDefaultSmtpTimeoutMs)),
        kSmtpTimeoutLow, kSmtpTimeoutHigh);

    state.memoryEntries = ini.ReadInteger(session, "QylMemoryPool", 2500);

    state.showGroup = ini.ReadBool(session, "ShowGroup", false);
    state.showAll = ini.ReadBool(session, "ShowAll", false);
    state.jobAttachment = JobAttachmentFromText(ini.GetJobAttachment(), d.richText);
    state.gridLines = ini.ReadBool(session, "GridLines_TQ", false);
    if (d.collector)
        state.collector = ini.ReadString(session, "Collector", "$S");

    for (std::size_t i = 0; i < kSoundEvents; ++i) {
        const SoundEventInfo& e = SoundEvents()[i];
        state.sounds[i].enabled = ini.ReadBool(session, e.value, false);
        state.sounds[i].file = ini.ReadString(session, std::string(e.value) + " Play",
                                              io.programFolder + "/" + e.defaultFile);
    }

    ReadMenuOptions(ini.GetMenuOptions(), state);
    for (std::size_t i = 0; i < kConfirmations; ++i)
        state.confirmations[i] = ini.GetConfirm(kConfirmOperation[i]);
    state.disableUserDeletes = ini.GetDisableUserDeletes();
    state.disableObjectDeletes = ini.GetDisableObjectDeletes();
    state.completeDelete = ini.GetCompleteDelete();
    if (d.policyOpening) {
        state.policyOpenMode = PolicyOpenModeOf(ini.ReadInteger(session, "PolicyOpenMode", 3));
        // The policy name is loaded only for mode 1 and is left empty otherwise.
        state.loadPolicy = state.policyOpenMode == 1
                               ? ini.ReadString(session, "AlwaysOpenThisPolicy", "")
                               : std::string();
    }
    if (d.holmgraveLoc)
        state.holmgraveLoc = ini.GetHolmgraveLoc();

    // Broadcast and ACL values are read only when their pages are shown; otherwise those fields
    // keep their previous contents.
    if (io.pages.Has(Page::TarnockBroadcast)) {
        state.multiCommand = ini.GetMultiCommand();
        state.multiAcl = ini.GetMultiAcl();
        state.confirmMulti = ini.GetConfirmMulti();
        state.broadcastSelect = ini.GetBroadcastSelect();
        ReadAutoLogoff(ini.GetAutoLogoff(), state);
        if (d.confirmBroadcast)
            state.confirmBroadcast = ini.GetConfirm(kConfirmBroadcast);
        if (d.policyName)
            state.policyName = ini.GetPolicyName();
    }
    if (io.pages.Has(Page::TarnockAcl)) {
        state.owner = ini.GetSubVolOwner();
        // The list is cleared first so that reading again does not append duplicate entries.
        state.acls.clear();
        for (const std::string& line : ini.GetDefaultACLs())
            state.acls.push_back(ParseAclLine(line));
        if (d.generateAcl)
            state.generateAcl = ini.GetGenerateAcl();
    }
}

WriteResult writeSession(SessionIo& io, std::string_view sessionName, const SessionFormState& state)
{
    const std::string session = session::SessionKeyName(sessionName);
    session::TIni& ini = io.ini;
    ini.SetSessionName(session);
    const ProfileDifferences& d = io.profile.differences;
    WriteResult result;

    // One transaction: a refused write leaves the session as it was, never half saved.
    ini.Store().Transaction([&] {
        const platform::RegKey key = CreateSessionKey(ini, session);
        ini.WriteString(session, "Comment_Remarks", platform::Trim(state.comment));
        ini.WriteString(session, "User", RightTrim(state.user));
        ini.SetPasswordMask(state.passwordMask);
        // A password problem comes back as a notice in the result; the rest of the save goes on.
        result.passwordNotice = WritePassword(io, key, state);
        // An index outside the list saves a default-constructed zone, and TimeBase then depends
        // only on that zone's biases.
        const common::TTimeZoneInformation zone =
            state.zoneIndex >= 0 && std::size_t(state.zoneIndex) < io.zones.size()
                ? io.zones[std::size_t(state.zoneIndex)].record
                : common::TTimeZoneInformation{};
        ini.SetSessionTZI(zone);
        // Called after SetSessionTZI so that the offset is taken from the zone just set.
        ini.WriteGMTOffset();
        ini.WriteString(session, "TimeBase", TimeBaseOf(zone));
        if (d.privateData)
            ini.WriteBool(session, "PrivateData", state.privateData);
        ini.WriteString(session, "Server", RightTrim(state.server));
        ini.WriteString(session, "Host_IP_Addr", state.hostAddress);
        // A negative port is saved as 0.
        key.WriteDword("TcpIp_Port", static_cast<std::uint32_t>(std::max(state.port, 0)));
        key.WriteDword("Timeout", TimeoutToWrite(state.gateTimeout));
        for (const DiagnosticValue& v : kDiagnostics)
            if (!key.HasValue(v.name))
                key.WriteDword(v.name, v.value);
        if (d.encryption) {
            if (const auto encryption = EncryptionToWrite(state.encryptionStored, state.encryption))
                ini.WriteString(session, "Encryption", *encryption);
        }

        // General and TCP/IP values are always written; the sections below are written only for
        // pages that are shown, so pages that are not shown keep their stored values.
        if (io.pages.Has(Page::Email)) {
            ini.WriteBool(session, "EmailEnabled", state.emailEnabled);
            // "MAPI" is written only when mail is available as well, matching the rule readSession
            // applies.
            ini.WriteString(session, "Transport",
                            state.transportMapi && io.mailAvailable ? "MAPI" : "SMTP");
            ini.WriteString(session, "EmailName", state.emailName);
            ini.WriteString(session, "EmailAddrOrig", state.emailAddress);
            ini.WriteString(session, "EmailAddrReply", state.replyAddress);
            ini.WriteString(session, "SmtpAddr", state.smtpAddress);
            ini.WriteInteger(session, "SmtpPort", state.smtpPort);
            ini.WriteInteger(session, "SmtpTimeout",
                             static_cast<std::int32_t>(TimeoutToWrite(state.smtpTimeout)));
        }
        if (io.pages.Has(Page::QylMemory))
            ini.WriteInteger(session, "QylMemoryPool", state.memoryEntries);
        if (io.pages.Has(Page::Spooler)) {
            ini.WriteBool(session, "ShowGroup", state.showGroup);
            ini.WriteBool(session, "ShowAll", state.showAll);
            ini.SetJobAttachment(JobAttachmentText(state.jobAttachment));
            ini.WriteBool(session, "GridLines_TQ", state.gridLines);
            if (d.collector)
                ini.WriteString(session, "Collector", platform::Trim(state.collector));
        }
        if (io.pages.Has(Page::Schemes)) {
            for (std::size_t i = 0; i < kSoundEvents; ++i) {
                const SoundEventInfo& e = SoundEvents()[i];
                ini.WriteBool(session, e.value, state.sounds[i].enabled);
                ini.WriteString(session, std::string(e.value) + " Play", state.sounds[i].file);
            }
        }
        if (io.pages.Has(Page::TarnockOpt)) {
            ini.SetMenuOptions(MenuOptionsText(state));
            for (std::size_t i = 0; i < kConfirmations; ++i)
                ini.SetConfirm(kConfirmOperation[i], state.confirmations[i]);
            ini.SetDisableUserDeletes(state.disableUserDeletes);
            ini.SetDisableObjectDeletes(state.disableObjectDeletes);
            ini.SetCompleteDelete(state.completeDelete);
            if (d.policyOpening) {
                const int mode = PolicyOpenModeOf(state.policyOpenMode);
                ini.WriteInteger(session, "PolicyOpenMode", mode);
                // The policy name is written only in mode 1; other modes leave any earlier value
                // in place.
                if (mode == 1)
                    ini.WriteString(session, "AlwaysOpenThisPolicy",
                                    platform::Trim(state.loadPolicy));
            }
            if (d.holmgraveLoc)
                ini.SetHolmgraveLoc(state.holmgraveLoc);
        }
        if (io.pages.Has(Page::TarnockBroadcast)) {
            ini.SetMultiCommand(state.multiCommand);
            ini.SetMultiAcl(state.multiAcl);
            ini.SetConfirmMulti(state.confirmMulti);
            ini.SetBroadcastSelect(state.broadcastSelect);
            // The value is clamped to 0 through 9999, the same upper bound readSession uses, so
            // that it fits the int16 argument.
            ini.SetAutoLogoff(static_cast<std::int16_t>(std::clamp(state.autoLogoff, 0, 9999)));
            if (d.confirmBroadcast)
                ini.SetConfirm(kConfirmBroadcast, state.confirmBroadcast);
            if (d.policyName)
                ini.SetPolicyName(state.policyName);
        }
        if (io.pages.Has(Page::TarnockAcl)) {
            ini.SetSubVolOwner(state.owner);
            std::vector<std::string> lines;
            for (const TAclEntry& entry : state.acls)
                lines.push_back(AclLine(entry));
            ini.SetDefaultACLs(lines);
            if (d.generateAcl)
                ini.SetGenerateAcl(state.generateAcl);
        }
    });
    return result;
}

} // namespace vek::session_properties
