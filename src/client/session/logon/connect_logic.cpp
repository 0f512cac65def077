// The logon dialog's logic; see connect_logic.h.
#include "client/session/logon/connect_logic.h"

#include "client/session/settings/session_password.h"
#include "client/session/settings/settings.h"
#include "common/identity/key_paths.h"
#include "common/nsk/nsk_names.h"
#include "common/text/html_format.h"
#include "platform/text/text.h"

namespace vek::session {

TConnectLogic::TConnectLogic(session::TIni& ini, common::AppRecord record,
                             common::TAppPathEngine& paths, platform::SecretStore& secrets,
                             common::MessageService& messages)
    : ini_(ini), record_(record), paths_(paths), secrets_(secrets), messages_(messages)
{}

void TConnectLogic::FormCreate()
{
    try {
        session::EnsureSessionDefaults(ini_, ini_.SessionName());
    } catch (const std::exception&) {
        // The dialog still opens; the session list shows what the store holds.
    }
}

TConnectLogic::SessionList TConnectLogic::LoadSessions()
{
    SessionList list;
    std::string current;
    try {
        current = session::GetCurrentSessionName(ini_.Store(), record_);
        // The session manager may have renamed or deleted the session the settings object
        // stands on. It then stands on the current session (which a rename of the default
        // session carried along), so that listing does not bring the old name back as a new
        // session with nothing but the new-session values.
        if (!ini_.SectionExists(ini_.SessionName()))
            ini_.SetSessionName(current);
        list.names = session::ListSessions(ini_);
    } catch (const std::exception&) {
    }
    LoadSessionSettings(current);
    list.selected = list.names.empty() ? -1 : 0;
    const std::string wanted = platform::UpperCase(current);
    for (std::size_t i = 0; i < list.names.size(); ++i) {
        if (platform::UpperCase(platform::Trim(list.names[i])) == wanted) {
            list.selected = static_cast<int>(i);
            break;
        }
    }
    return list;
}

void TConnectLogic::LoadSessionSettings(std::string_view name)
{
    const std::string session = session::SessionKeyName(name);
    const auto sessionsPath = common::SessionsKeyPath(record_);
    if (session.empty() || !sessionsPath)
        return;
    try {
        const auto key = ini_.Store().OpenKey(*sessionsPath + "\\" + session);
        if (!key)
            return;
        sessionName_ = session;
        server_ = ini_.ReadString(session, "Server", "");
        logonName_ = ini_.ReadString(session, "User", "");
        policyName_ = ini_.ReadString(session, "PolicyName", "");
        paths_.SetPerUser(ini_.ReadBool(session, "PrivateData", true));
        password_.Clear();
        passwordProblem_.clear();
        if (ini_.ReadBool(session, "PasswordStored", false)) {
            const platform::SecretResult got = session::RecallPassword(
                *key, secrets_, session::SessionSecretKey(record_, session), password_);
            if (!got.Ok() && got.outcome != platform::SecretOutcome::NotFound)
                passwordProblem_ = got.reason;
        }
    } catch (const std::exception&) {
        // An unreadable store leaves the fields as they were.
    }
}

std::string TConnectLogic::BadLogonNameText(std::string_view logonName)
{
    std::string text = std::string(kBadLogonName) + "Must be local" + ".";
    if (!platform::Trim(logonName).empty())
        text += "\rFound: " + std::string(logonName);
    return text;
}

std::string TConnectLogic::SessionNameTooLongText(std::string_view session)
{
    return "The session name \"" + std::string(session) + "\" is longer than " +
           std::to_string(kMaxLogonSessionName) +
           " characters. Give the session a shorter name in the session manager.";
}

bool TConnectLogic::ConnectClick(std::string_view session, std::string_view logonName,
                                 std::string_view password)
{
    focusLogon_ = false;
    if (common::UserSpecKind(logonName) != common::kUserSpecLocal &&
        !common::IsValidAliasName(logonName)) {
        common::ShowMessage(messages_, common::MessageIcon::Error, BadLogonNameText(logonName));
        focusLogon_ = true;
        return false;
    }
    const std::string name = platform::Trim(session);
    if (name.size() > kMaxLogonSessionName) {
        common::ShowMessage(messages_, common::MessageIcon::Error, SessionNameTooLongText(name));
        return false;
    }
    // The server comes from the session (or the server list), so it is checked here, before
    // the connection refuses it with a less helpful text.
    if (platform::Trim(server_).empty()) {
        common::ShowMessage(messages_, common::MessageIcon::Error, kNoServer);
        return false;
    }
    if (server_.size() > kMaxServerName) {
        common::ShowMessage(
            messages_, common::MessageIcon::Error,
            TVekServ::ConnectRefusalText(TVekServ::ConnectRefusal::ServerNameTooLong));
        return false;
    }
    try {
        session::SetCurrentSessionName(ini_.Store(), record_, name);
    } catch (const std::exception&) {
    }
    sessionName_ = name;
    logonName_ = std::string(logonName);
    password_.Assign(password);
    return true;
}

std::string TConnectLogic::ConfigName() const
{
    return common::ApplicationKey(record_) + "\\" +
           common::VersionKey(common::FieldText(record_.ProductVersion));
}

void TConnectLogic::SelectServer(std::string_view session, TVekServ& serv, const ServerPicker& pick)
{
    LoadSessionSettings(platform::Trim(session));
    try {
        session::SetCurrentSessionName(ini_.Store(), record_, platform::Trim(session));
    } catch (const std::exception&) {
    }
    if (!serv.ListServersAndWait(ConfigName(), 2)) {
        // A step that failed has been shown by the connection object; a connect that could not
        // start has not.
        if (serv.LastConnectRefusal() != TVekServ::ConnectRefusal::None)
            common::ShowMessage(messages_, common::MessageIcon::Error, kCannotList);
        return;
    }
    if (const auto chosen = pick(serv.ServerList(), server_))
        server_ = *chosen;
}

std::string TConnectLogic::ServersPlainText(const std::vector<std::string>& servers)
{
    std::string text = "Active Servers\n\n";
    for (const std::string& server : servers)
        text += "\t" + server + "\n";
    return text;
}

std::string TConnectLogic::ServersHtml(const std::vector<std::string>& servers)
{
    std::string html = "<h3>Active Servers</h3>\n<ul>\n";
    for (const std::string& server : servers)
        html += "<li>" + common::HtmlEscape(server) + "\n";
    return html + "</ul>\n";
}

} // namespace vek::session
