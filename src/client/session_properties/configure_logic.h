// The session properties dialog without its widgets: loading a session of any program version,
// the pages its application key shows, the values it holds, and OK with its checks in order.
#pragma once

#include "client/session/settings/ini.h"
#include "client/session_properties/page_controls.h"
#include "client/session_properties/session_form_state.h"
#include "client/session_properties/session_profile.h"
#include "client/session_properties/session_values_io.h"
#include "common/identity/app_record.h"
#include "common/window/message_service.h"
#include "platform/registry/registry_store.h"
#include "platform/secrets/secret_store.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vek::session_properties {

// The simple mail name resolution of the e-mail page: a code (0 resolved, 21 ambiguous, any
// other: not resolved) with the entry's name and address.
struct ResolvedRecipient {
    int code = 2;
    std::string name;
    std::string address;
};

struct ConfigureServices {
    ConfigureServices(common::MessageService& boxes, platform::RegistryStore settings)
        : messages(boxes), store(std::move(settings))
    {}

    common::MessageService& messages;
    platform::RegistryStore store;
    // The program-wide settings object: it stands on the edited session while the dialog is
    // open, and goes back to the key and session it had when the dialog closes.
    session::TIni* programIni = nullptr;
    platform::SecretStore* secrets = nullptr;
    std::vector<ZoneChoice> zones;
    // The PC's own zone, which a session without one of its own shows.
    session::TIni::PcZoneSource pcZone;
    std::string programFolder;
    bool mailAvailable = false;
    std::vector<common::MailClient> mailClients;
    std::string defaultMailClient; // desktop id, empty when none
    // Sets the default mail program; false when it could not be set.
    std::function<bool(const std::string& id)> setDefaultMailClient;
    // Name resolution; without it a name is never resolved.
    std::function<ResolvedRecipient(const std::string& name)> resolveName;
};

// The gateway ports OK accepts: the library refuses one below 1024, and above 65535 there is
// none. The port box takes any five digits, so that OK can say so rather than the box silently
// putting back the last port it held.
inline constexpr int kLowestGatePort = 1024;
inline constexpr int kHighestGatePort = 65535;
inline constexpr int kGatePortBoxLimit = 99999;
inline constexpr const char* kGatePortRangeText = "The port must be from 1024 to 65535.";

// A fault OK found: the page to bring to the front and the control to focus.
struct OkFault {
    Page page;
    const char* control;
};

class TConfigureLogic {
public:
    TConfigureLogic(TSessionProfile profile, ConfigureServices services);
    ~TConfigureLogic();
    TConfigureLogic(const TConfigureLogic&) = delete;
    TConfigureLogic& operator=(const TConfigureLogic&) = delete;

    // Loads the session the record names. False, with nothing loaded, when its InternalName,
    // ProductVersion or session name is empty, or its keys cannot be opened: the caller then
    // does not show the dialog.
    bool LoadSession(const common::AppRecord& record);

    // The tab table's row of the application key; nothing for a key without one.
    void CustomizeForApplication(std::string_view applicationKey);
    const TabRow* Row() const { return row_; }
    PageSet Pages() const { return row_ ? row_->pages : PageSet{}; }

    void readSession(std::string_view session);
    // Throws session::SettingsError or platform::RegistryError; see writeSession in
    // session_values_io.h.
    WriteResult writeSession(std::string_view session);

    // OK's checks in order, then the save. Nothing when the dialog may close with OK; else the
    // fault, whose message has been shown. The owner text is lower-cased and trimmed first.
    std::optional<OkFault> cmdOkClick();

    // "" and "newgroup,newmember" (any case) are valid; a leading "newgroup" stands for group 0;
    // else "group,user" of digits only, each below 256.
    static bool IsValidOwnerId(std::string_view text);

    SessionFormState& State() { return state_; }
    const SessionFormState& State() const { return state_; }
    const TSessionProfile& Profile() const { return profile_; }
    const EmailProgramList& EmailPrograms() const { return emailPrograms_; }
    bool MailAvailable() const { return services_.mailAvailable; }
    const std::vector<ZoneChoice>& Zones() const { return services_.zones; }
    common::MessageService& Messages() { return services_.messages; }
    const platform::RegistryStore& Store() const { return services_.store; }

    std::string Caption() const { return sessionName_ + " Properties"; }
    const std::string& SessionName() const { return sessionName_; }
    const std::string& ApplicationKey() const { return appKey_; }
    const std::string& VersionKey() const { return versionKey_; }
    const common::AppRecord& Record() const { return record_; }
    // The session key's store path, for Copy Window.
    std::string SessionKeyPath() const;

    std::string SummaryText() const;

private:
    SessionIo Io();
    void RestoreProgramIni();

    TSessionProfile profile_;
    ConfigureServices services_;
    common::AppRecord record_{};
    std::string sessionName_;
    std::string appKey_;
    std::string versionKey_;
    std::optional<session::TIni> ini_;
    const TabRow* row_ = nullptr;
    SessionFormState state_;
    EmailProgramList emailPrograms_;
    // Where the program-wide settings object stood before the dialog moved it.
    std::optional<std::string> savedIniKey_;
    std::string savedIniSession_;
    bool iniMoved_ = false;
};

} // namespace vek::session_properties
