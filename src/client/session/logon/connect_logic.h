// What the logon dialog and its server list decide and say, apart from their widgets: the
// session list, the chosen session's values (which also choose the program's data folder), the
// remembered password from the secret store, the checks of OK, the server list and the
// renderings of the server list's Copy Window and Print Window.
#pragma once

#include "client/session/road/vek_serv.h"
#include "client/session/settings/ini.h"
#include "client/session/settings/session_values.h"
#include "common/identity/app_record.h"
#include "common/paths/app_paths.h"
#include "common/window/message_service.h"
#include "platform/secrets/secret_store.h"
#include "platform/secrets/secret_string.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::session {

inline constexpr int kConnectHelpContext = 115;
inline constexpr int kLogonNameLength = 60;
inline constexpr int kLogonPasswordLength = 64;
// The one limit of session names (kSessionNameLimit): a longer one is not logged on with.
inline constexpr std::size_t kMaxLogonSessionName = kSessionNameLimit;

// The current server's colour in the server list, and when it is also selected (RGB).
inline constexpr int kCurrentServerColour[3] = {174, 255, 174};
inline constexpr int kCurrentSelectedColour[3] = {0, 128, 0};

class TConnectLogic {
public:
    // The session list comes from `ini` (the program's settings object on its `Sessions` key);
    // the password from `secrets`; `paths` follows each chosen session's `PrivateData`.
    TConnectLogic(session::TIni& ini, common::AppRecord record, common::TAppPathEngine& paths,
                  platform::SecretStore& secrets, common::MessageService& messages);

    // Makes sure the current session exists with its defaults.
    void FormCreate();

    struct SessionList {
        std::vector<std::string> names;
        int selected = 0; // -1 when there is none
    };
    // The session names and the one to select (the current session, else the first); the
    // current session's values are loaded.
    SessionList LoadSessions();
    // Reads the session's values into the fields and switches the data folder; an unknown
    // session or an unreadable store changes nothing.
    void LoadSessionSettings(std::string_view name);

    // OK pressed with the boxes' texts: true closes the dialog with the fields taken from them;
    // false has shown why not (the window then focuses the box named by FocusLogon).
    bool ConnectClick(std::string_view session, std::string_view logonName,
                      std::string_view password);
    bool FocusLogon() const { return focusLogon_; }

    // The server list of the "..." button: reloads `session` (its stored server is where the
    // list starts, whatever an earlier pick left in the box), writes it as the current session,
    // lists the gateway's server processes on `serv` and lets `pick` (the server list dialog:
    // the servers and the current one, the choice or nothing on Cancel) choose. A failed list
    // shows no dialog; a refused connect says so.
    using ServerPicker = std::function<std::optional<std::string>(
        const std::vector<std::string>& servers, const std::string& current)>;
    void SelectServer(std::string_view session, TVekServ& serv, const ServerPicker& pick);

    static constexpr std::string_view kBadLogonName = "Expecting a User or Alias Name, ";
    static constexpr std::string_view kCannotList = "Cannot initiate a Tandem server connection.";
    static constexpr std::string_view kNoServer =
        "The session names no server process. Choose one with the \"...\" button.";
    // The box for a logon name that is neither a local user name nor an alias.
    static std::string BadLogonNameText(std::string_view logonName);
    static std::string SessionNameTooLongText(std::string_view session);

    // The server list's Copy Window and Print Window.
    static std::string ServersPlainText(const std::vector<std::string>& servers);
    static std::string ServersHtml(const std::vector<std::string>& servers);

    const std::string& SessionName() const { return sessionName_; }
    const std::string& Server() const { return server_; }
    const std::string& LogonName() const { return logonName_; }
    const platform::SecretString& Password() const { return password_; }
    // The dialog has handed the password on: the logic's copy is wiped.
    void ForgetPassword() { password_.Clear(); }
    const std::string& PolicyName() const { return policyName_; }
    // Why the remembered password could not be read, when it could not.
    const std::string& PasswordProblem() const { return passwordProblem_; }

private:
    std::string ConfigName() const;

    session::TIni& ini_;
    common::AppRecord record_;
    common::TAppPathEngine& paths_;
    platform::SecretStore& secrets_;
    common::MessageService& messages_;
    std::string sessionName_;
    std::string server_;
    std::string logonName_;
    platform::SecretString password_;
    std::string policyName_;
    std::string passwordProblem_;
    bool focusLogon_ = false;
};

} // namespace vek::session
