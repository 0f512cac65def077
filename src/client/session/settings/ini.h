// The settings object: an INI-style view of the settings store in which sections are the
// subkeys of one open key (a program's `Sessions` key, so a section is a session) and
// identifiers are value names. Integers and booleans are kept as text. Every accessor works on
// the object's current session.
#pragma once

#include "client/session/settings/session_values.h"
#include "common/time/time_zone_record.h"
#include "platform/registry/registry_store.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vek::session {

// A write that could not be made; the text names the key.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIni {
public:
    // The PC's own time zone as a record, for a session that has none; nothing when the PC
    // reports no valid zone.
    using PcZoneSource = std::function<std::optional<common::TTimeZoneInformation>()>;

    // An object on `store` with no key open yet.
    explicit TIni(platform::RegistryStore store, IniFlavour flavour = IniFlavour::Korvane);

    IniFlavour Flavour() const { return flavour_; }
    const platform::RegistryStore& Store() const { return store_; }

    // Opens the key at `path` (from the store's root), creating it when asked; false when it
    // does not exist or cannot be made.
    bool OpenKey(std::string_view path, bool create);
    void CloseKey() { key_.reset(); }
    // The open key, if any.
    const std::optional<platform::RegKey>& Key() const { return key_; }

    // When the open key lies below a `Sessions` key: opens (creating) the version key above it,
    // sets `path` to the key that was open and returns true; otherwise false, nothing changed.
    bool OpenVersionKey(std::string& path);
    // Opens `path` again, without creating it.
    void ReopenKey(std::string_view path);
    // `State` in the `Window` section of the version key, then the `Sessions` key again.
    void SetWindowState(std::int32_t value);

    // The session every accessor uses: at most 32 characters.
    const std::string& SessionName() const { return session_; }
    void SetSessionName(std::string_view name);

    void SetPcZoneSource(PcZoneSource source) { pcZone_ = std::move(source); }

    // Sections: the subkeys of the open key, never the ACL template key. A section name must be
    // one key name (not empty, no backslash); any other reads as missing and is refused on write.
    std::vector<std::string> ReadSections() const;
    bool SectionExists(std::string_view section) const;

    // Reads give `fallback` for a missing key or value. Writes create the section's key and
    // throw SettingsError "Failed to create key <path>" when it cannot be made.
    std::string ReadString(std::string_view section, std::string_view ident,
                           std::string_view fallback) const;
    void WriteString(std::string_view section, std::string_view ident, std::string_view value);
    std::int32_t ReadInteger(std::string_view section, std::string_view ident,
                             std::int32_t fallback) const;
    void WriteInteger(std::string_view section, std::string_view ident, std::int32_t value);
    // Text booleans: written "1" or "0", read true for any non-zero number.
    bool ReadBool(std::string_view section, std::string_view ident, bool fallback) const;
    void WriteBool(std::string_view section, std::string_view ident, bool value);
    // Switches: written "TRUE" or "FALSE", read true for YES, Y, ON, TRUE or T (default "OFF").
    bool ReadSwitch(std::string_view section, std::string_view ident) const;
    void WriteSwitch(std::string_view section, std::string_view ident, bool value);

    // Session options of the current session.
    bool GetDisableUserDeletes() const;
    void SetDisableUserDeletes(bool value);
    bool GetDisableObjectDeletes() const;
    void SetDisableObjectDeletes(bool value);
    std::int32_t GetPollInterval() const; // milliseconds of the connection poll timer
    std::string GetTimeBase() const;
    // `GMTOffset` := minus the PC's standard bias, in minutes.
    void WriteGMTOffset();
    // The session's `TZI`; a missing value, or one of another type or size, gives the PC's
    // zone (all zero when the PC reports none). Never throws for what the value holds.
    common::TTimeZoneInformation GetSessionTZI() const;
    void SetSessionTZI(const common::TTimeZoneInformation& zone);
    bool GetConfirm(int operation) const; // "CONFIRM_" + operation name, default true
    void SetConfirm(int operation, bool value);
    std::int32_t GetAutoLogoff() const;
    void SetAutoLogoff(std::int16_t minutes);
    bool GetCompleteDelete() const;
    void SetCompleteDelete(bool value);
    bool GetConfirmMulti() const;
    void SetConfirmMulti(bool value);
    std::string GetMenuOptions() const;
    void SetMenuOptions(std::string_view value);
    int GetMultiAcl() const; // 0 "ADD", 1 "REPL"
    void SetMultiAcl(int index);
    int GetMultiCommand() const; // 0 "ADD", 1 "ALTER", 2 "BOTH"
    void SetMultiCommand(int index);
    std::string GetSubVolOwner() const; // cut to 27 characters
    void SetSubVolOwner(std::string_view value);
    // The program's stored `CurrentSession`, not this object's session.
    std::string GetCurrentSession() const;
    bool GetBroadcastSelect() const;
    void SetBroadcastSelect(bool value);
    // ACL templates, one "name=value" line per value of the `DefaultACLs` key (below the session
    // for korvane, beside the sessions for vekConfig). Setting replaces them all; a name given
    // twice keeps its first value.
    std::vector<std::string> GetDefaultACLs() const;
    void SetDefaultACLs(const std::vector<std::string>& lines);
    std::string GetPasswordMask() const;
    void SetPasswordMask(std::string_view value);
    std::string GetJobAttachment() const;
    void SetJobAttachment(std::string_view value);

    // What only the session manager's sessions carry. `HolmgraveLoc` defaults to where the
    // machine's settings say Holmgrave is installed.
    std::string GetHolmgraveLoc() const;
    void SetHolmgraveLoc(std::string_view value);
    bool GetGenerateAcl() const;
    void SetGenerateAcl(bool value);
    std::string GetPolicyName() const; // cut to 27 characters
    void SetPolicyName(std::string_view value);

private:
    std::optional<platform::RegKey> SectionKey(std::string_view section) const;
    platform::RegKey CreateSection(std::string_view section) const;
    std::optional<platform::RegValue> Value(std::string_view section, std::string_view ident) const;
    std::optional<platform::RegKey> AclKey() const;
    std::string AclKeyPath() const;

    platform::RegistryStore store_;
    IniFlavour flavour_;
    std::optional<platform::RegKey> key_;
    std::string session_;
    PcZoneSource pcZone_;
};

} // namespace vek::session
