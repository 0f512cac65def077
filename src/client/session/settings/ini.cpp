// The settings object; see ini.h.
#include "client/session/settings/ini.h"

#include "client/session/settings/app_path.h"
#include "client/session/settings/current_session.h"
#include "common/identity/key_paths.h"
#include "common/identity/version_info.h"
#include "common/text/text_utils.h"
#include "platform/registry/registry_values.h"

#include <ctime>

namespace vek::session {

namespace {

// Maps INI-style reads and writes onto the subkeys and values of the one key held in key_. Each
// section is resolved through SectionKey for reads or CreateSection for writes, and then a named
// value is read or written. Reads turn a missing key, a refused name or an unreadable value into
// the caller's fallback, while writes create the section key or throw SettingsError. The session
// options all act on session_, so with no session name set their reads give fallbacks and their
// writes throw. OpenVersionKey and ReopenKey let a caller step up to the version key and come
// back.
constexpr std::size_t kMaxOwnerText = 27;
constexpr const char* kDefaultMenuOptions = "SMPMCJQRHG";
constexpr const char* kDefaultJobAttachment = ".TXT";

// The PC's standard bias in minutes (UTC = local time + bias), from the C library's zone.
std::int32_t PcStandardBias()
{
    ::tzset();
    // ::timezone is seconds west of UTC, so dividing by 60 gives the bias in minutes. For example,
    // a zone five hours west gives 18000 / 60 = 300.
    return static_cast<std::int32_t>(::timezone / 60);
}

} // namespace

TIni::TIni(platform::RegistryStore store, IniFlavour flavour)
    : store_(std::move(store)), flavour_(flavour)
{}

bool TIni::OpenKey(std::string_view path, bool create)
{
    // The key is cleared first, so a failed open leaves no key open rather than the previous one.
    key_.reset();
    try {
        if (create)
            key_ = store_.CreateKey(path);
        else
            key_ = store_.OpenKey(path);
    } catch (const platform::RegistryError&) {
        // A registry error counts the same as a key that does not exist.
        key_.reset();
    }
    return key_.has_value();
}

bool TIni::OpenVersionKey(std::string& path)
{
    const std::string sessions = "\\" + std::string(common::kSessionsKey);
    // With no key open, the path is empty, so the search below fails and the method returns false.
    const std::string current = key_ ? key_->Path() : std::string();
    // The version key is the part of the open path before the sessions key. If the open path is
    // "A\\V\\" followed by the sessions key name, the version key is "A\\V".
    const auto at = current.find(sessions);
    if (at == std::string::npos)
        return false;
    // The caller keeps the previously open path so that ReopenKey can return to it afterwards.
    path = current;
    OpenKey(std::string_view(current).substr(0, at), true);
    return true;
}

void TIni::ReopenKey(std::string_view path)
{
    OpenKey(path, false);
}

void TIni::SetWindowState(std::int32_t value)
{
    std::string sessions;
    if (!OpenVersionKey(sessions))
        return;
    try {
        // While the version key is open, "Window" is a subkey of the version key rather than a
        // session.
        WriteInteger("Window", "State", value);
    } catch (const SettingsError&) {
        // The state is a hint only; the sessions key comes back either way.
    }
    // This runs whether or not the write succeeded, so the sessions key is open again afterwards.
    ReopenKey(sessions);
}

void TIni::SetSessionName(std::string_view name)
{
    // The name is stored cut to kMaxSessionName (32) characters.
    session_ = common::CutText(name, kMaxSessionName);
}

std::vector<std::string> TIni::ReadSections() const
{
    std::vector<std::string> sections;
    if (!key_)
        return sections;
    for (auto& name : key_->SubKeyNames())
        if (!IsReservedSessionName(name))
            sections.push_back(std::move(name));
    return sections;
}

bool TIni::SectionExists(std::string_view section) const
{
    return SectionKey(section).has_value();
}

// Every look-up goes through the session's key name, so a name typed with a trailing backslash
// ("Prod\\") reads and writes the same key that the session list shows ("Prod").
std::optional<platform::RegKey> TIni::SectionKey(std::string_view section) const
{
    const std::string name = SessionKeyName(section);
    // Empty names, names still holding a backslash, and any case of DefaultACLs read as missing.
    // For example, "A\\B" or "defaultacls" give no key.
    if (!key_ || !IsKeyName(name) || IsReservedSessionName(name))
        return std::nullopt;
    return key_->OpenSubKey(name);
}

platform::RegKey TIni::CreateSection(std::string_view section) const
{
    const std::string name = SessionKeyName(section);
    // The path is built before the checks so that the error text can name the intended key even
    // when no key is open.
    const std::string path = (key_ ? key_->Path() : std::string()) + "\\" + name;
    if (!key_ || !IsKeyName(name) || IsReservedSessionName(name))
        throw SettingsError("Failed to create key " + path);
    try {
        return key_->CreateSubKey(name);
    } catch (const platform::RegistryError&) {
        // Registry failures are rethrown as SettingsError, so writers only need to handle one
        // exception type.
        throw SettingsError("Failed to create key " + path);
    }
}

std::optional<platform::RegValue> TIni::Value(std::string_view section,
                                              std::string_view ident) const
{
    const auto key = SectionKey(section);
    // A missing section yields no value, and the typed readers then return their fallback.
    return key ? key->Value(ident) : std::nullopt;
}

std::string TIni::ReadString(std::string_view section, std::string_view ident,
                             std::string_view fallback) const
{
    const auto v = Value(section, ident);
    // A value that TextOf cannot give as text falls back the same way a missing value does.
    const auto text = v ? platform::TextOf(*v) : std::nullopt;
    return text ? *text : std::string(fallback);
}

void TIni::WriteString(std::string_view section, std::string_view ident, std::string_view value)
{
    CreateSection(section).WriteText(ident, value);
}

std::int32_t TIni::ReadInteger(std::string_view section, std::string_view ident,
                               std::int32_t fallback) const
{
    const auto v = Value(section, ident);
    // Only a value that NumberOf can read counts; anything else gives the fallback.
    const auto n = v ? platform::NumberOf(*v) : std::nullopt;
    return n ? static_cast<std::int32_t>(*n) : fallback;
}

void TIni::WriteInteger(std::string_view section, std::string_view ident, std::int32_t value)
{
    // Integers are stored as decimal text; for example, -300 is written as "-300".
    WriteString(section, ident, std::to_string(value));
}

bool TIni::ReadBool(std::string_view section, std::string_view ident, bool fallback) const
{
    const auto v = Value(section, ident);
    const auto n = v ? platform::NumberOf(*v) : std::nullopt;
    // Any non-zero number reads as true, so a stored "2" reads true.
    return n ? *n != 0 : fallback;
}

void TIni::WriteBool(std::string_view section, std::string_view ident, bool value)
{
    WriteString(section, ident, value ? "1" : "0");
}

bool TIni::ReadSwitch(std::string_view section, std::string_view ident) const
{
    // The "OFF" default makes a missing switch read as false.
    return common::StrToBool(ReadString(section, ident, "OFF"));
}

void TIni::WriteSwitch(std::string_view section, std::string_view ident, bool value)
{
    WriteString(section, ident, common::BoolToStr(value));
}

// --- session options ---------------------------------------------------------------------

bool TIni::GetDisableUserDeletes() const
{
    // These two options use the switch form ("TRUE"/"FALSE"), not the "1"/"0" boolean form.
    return ReadSwitch(session_, "DisableUserDeletes");
}
void TIni::SetDisableUserDeletes(bool value)
{
    WriteSwitch(session_, "DisableUserDeletes", value);
}
bool TIni::GetDisableObjectDeletes() const
{
    return ReadSwitch(session_, "DisableObjectDeletes");
}
void TIni::SetDisableObjectDeletes(bool value)
{
    WriteSwitch(session_, "DisableObjectDeletes", value);
}
std::int32_t TIni::GetPollInterval() const
{
    // The default is 200 milliseconds.
    return ReadInteger(session_, "PollInterval", 200);
}
std::string TIni::GetTimeBase() const
{
    return ReadString(session_, "TimeBase", "LCT");
}

void TIni::WriteGMTOffset()
{
    // A zone source set through SetPcZoneSource takes precedence. The C library's zone is used
    // when no source is set or the source yields nothing.
    const std::optional<common::TTimeZoneInformation> pc = pcZone_ ? pcZone_() : std::nullopt;
    // The bias is negated, so a PC bias of 300 is stored as GMTOffset -300.
    WriteInteger(session_, "GMTOffset", -(pc ? pc->Bias : PcStandardBias()));
}

common::TTimeZoneInformation TIni::GetSessionTZI() const
{
    try {
        if (const auto key = SectionKey(session_)) {
            const auto v = key->Value("TZI");
            // Only a binary value is parsed. A parse that yields nothing (for example, from a
            // wrong size) falls through to the PC's zone.
            if (v && v->type == platform::kRegBinary)
                if (auto zone = common::ParseTimeZoneInformation(v->data))
                    return *zone;
        }
    } catch (const platform::RegistryError&) {
        // An unreadable value falls back to the PC's zone like a missing one.
    }
    const std::optional<common::TTimeZoneInformation> pc = pcZone_ ? pcZone_() : std::nullopt;
    // With no PC zone either, the result is a value-initialised record.
    return pc ? *pc : common::TTimeZoneInformation{};
}

void TIni::SetSessionTZI(const common::TTimeZoneInformation& zone)
{
    const auto bytes = common::SerializeTimeZoneInformation(zone);
    // CreateSection throws SettingsError when the session key cannot be made.
    CreateSection(session_).WriteBinary("TZI", bytes);
}

bool TIni::GetConfirm(int operation) const
{
    const std::string name = ConfirmValueName(operation);
    // An out-of-range operation has no value name and reads as true without touching the store.
    return name.empty() || ReadBool(session_, name, true);
}
void TIni::SetConfirm(int operation, bool value)
{
    // An out-of-range operation is ignored rather than written.
    if (const std::string name = ConfirmValueName(operation); !name.empty())
        WriteBool(session_, name, value);
}
std::int32_t TIni::GetAutoLogoff() const
{
    return ReadInteger(session_, "AutoLogoff", 30);
}
void TIni::SetAutoLogoff(std::int16_t minutes)
{
    // The 16-bit minutes value is widened and stored as decimal text.
    WriteInteger(session_, "AutoLogoff", minutes);
}
bool TIni::GetCompleteDelete() const
{
    return ReadBool(session_, "CompleteDelete", false);
}
void TIni::SetCompleteDelete(bool value)
{
    WriteBool(session_, "CompleteDelete", value);
}
bool TIni::GetConfirmMulti() const
{
    return ReadBool(session_, "CONFIRM_MULTI", true);
}
void TIni::SetConfirmMulti(bool value)
{
    WriteBool(session_, "CONFIRM_MULTI", value);
}
std::string TIni::GetMenuOptions() const
{
    return ReadString(session_, "MenuOptions", kDefaultMenuOptions);
}
void TIni::SetMenuOptions(std::string_view value)
{
    WriteString(session_, "MenuOptions", value);
}
int TIni::GetMultiAcl() const
{
    // Unrecognised text maps to 0 ("ADD").
    return ChoiceIndex(ReadString(session_, "Multi_ACL", "ADD"), kMultiAclTexts, 0);
}
void TIni::SetMultiAcl(int index)
{
    // An index outside the table is ignored, so nothing is written.
    if (index >= 0 && index < static_cast<int>(kMultiAclTexts.size()))
        WriteString(session_, "Multi_ACL", kMultiAclTexts[static_cast<std::size_t>(index)]);
}
int TIni::GetMultiCommand() const
{
    // Unrecognised text maps to 2 ("BOTH").
    return ChoiceIndex(ReadString(session_, "Multi_Command", "BOTH"), kMultiCommandTexts, 2);
}
void TIni::SetMultiCommand(int index)
{
    if (index >= 0 && index < static_cast<int>(kMultiCommandTexts.size()))
        WriteString(session_, "Multi_Command", kMultiCommandTexts[static_cast<std::size_t>(index)]);
}
std::string TIni::GetSubVolOwner() const
{
    // Only the SessionConfig flavour has a non-empty default owner.
    const char* fallback = flavour_ == IniFlavour::SessionConfig ? "newgroup,newmember" : "";
    return common::CutText(ReadString(session_, "SubVolOwner", fallback), kMaxOwnerText);
}
void TIni::SetSubVolOwner(std::string_view value)
{
    WriteString(session_, "SubVolOwner", value);
}
std::string TIni::GetCurrentSession() const
{
    // This reads the program's stored choice through the store, independent of session_.
    return GetCurrentSessionName(store_, common::OwnAppRecord());
}
bool TIni::GetBroadcastSelect() const
{
    return ReadBool(session_, "Broadcast_Select", false);
}
void TIni::SetBroadcastSelect(bool value)
{
    WriteBool(session_, "Broadcast_Select", value);
}
std::string TIni::GetPasswordMask() const
{
    return ReadString(session_, "PasswordMask", "CVCVCN");
}
void TIni::SetPasswordMask(std::string_view value)
{
    WriteString(session_, "PasswordMask", value);
}
std::string TIni::GetJobAttachment() const
{
    return ReadString(session_, "JobAttachment", kDefaultJobAttachment);
}
void TIni::SetJobAttachment(std::string_view value)
{
    WriteString(session_, "JobAttachment", value);
}
std::string TIni::GetHolmgraveLoc() const
{
    // The presence check means a value stored as an empty string stays empty instead of reverting
    // to the installed path.
    if (Value(session_, "HolmgraveLoc"))
        return ReadString(session_, "HolmgraveLoc", "");
    return GetAppPath("Holmgrave.exe");
}
void TIni::SetHolmgraveLoc(std::string_view value)
{
    WriteString(session_, "HolmgraveLoc", value);
}
bool TIni::GetGenerateAcl() const
{
    return ReadBool(session_, "GenerateAcl", false);
}
void TIni::SetGenerateAcl(bool value)
{
    WriteBool(session_, "GenerateAcl", value);
}
std::string TIni::GetPolicyName() const
{
    return common::CutText(ReadString(session_, "PolicyName", ""), kMaxOwnerText);
}
void TIni::SetPolicyName(std::string_view value)
{
    WriteString(session_, "PolicyName", value);
}

// --- ACL templates -----------------------------------------------------------------------

std::string TIni::AclKeyPath() const
{
    const std::string base = key_ ? key_->Path() : std::string();
    // For SessionConfig, the template key sits beside the sessions under the open key. Otherwise
    // it sits below the current session's key. This path is used only in error texts.
    if (flavour_ == IniFlavour::SessionConfig)
        return base + "\\" + std::string(kDefaultAclsKey);
    return base + "\\" + SessionKeyName(session_) + "\\" + std::string(kDefaultAclsKey);
}

std::optional<platform::RegKey> TIni::AclKey() const
{
    if (flavour_ == IniFlavour::SessionConfig)
        return key_ ? key_->OpenSubKey(kDefaultAclsKey) : std::nullopt;
    // A refused or missing session name gives no template key, so GetDefaultACLs returns no lines.
    const auto session = SectionKey(session_);
    return session ? session->OpenSubKey(kDefaultAclsKey) : std::nullopt;
}

std::vector<std::string> TIni::GetDefaultACLs() const
{
    std::vector<std::string> lines;
    if (const auto key = AclKey())
        for (const auto& v : key->Values())
            lines.push_back(v.name + "=" + platform::TextOf(v).value_or(""));
    return lines;
}

void TIni::SetDefaultACLs(const std::vector<std::string>& lines)
{
    // These checks run before any key is created, so a refused name fails with the path text and
    // nothing is left behind.
    if (!key_ || (flavour_ == IniFlavour::Korvane && !IsKeyName(SessionKeyName(session_))))
        throw SettingsError("Failed to create key " + AclKeyPath());
    const platform::RegKey parent =
        flavour_ == IniFlavour::SessionConfig ? *key_ : CreateSection(session_);
    store_.Transaction([&] {
        const std::string path = parent.Path() + "\\" + std::string(kDefaultAclsKey);
        // The whole template key is deleted and recreated, so names absent from `lines` disappear.
        // Both steps run inside one store_.Transaction call.
        store_.DeleteKey(path);
        const platform::RegKey acls = parent.CreateSubKey(kDefaultAclsKey);
        for (const auto& line : lines) {
            const auto eq = line.find('=');
            // Lines with no '=' or with an empty name are skipped, for example "abc" or "=x".
            if (eq == std::string::npos || eq == 0)
                continue;
            // The split is at the first '=', so "A=b=c" stores name "A" with value "b=c".
            const std::string_view name = std::string_view(line).substr(0, eq);
            // The first occurrence wins: "A=1" followed by "A=2" keeps 1.
            if (!acls.HasValue(name))
                acls.WriteText(name, std::string_view(line).substr(eq + 1));
        }
    });
}

} // namespace vek::session
