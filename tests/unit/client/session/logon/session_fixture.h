// A session over the scripted library: a scripted host that answers the logon's messages (67,
// 68, 1, 10, 12, 2, 6002) as a test sets it, a scripted logon dialog and splash, a fixed seed,
// and the program's settings object on a private settings store.
#pragma once

#include "client/session/logon/vek_session.h"
#include "client/session/settings/ini.h"
#include "support/temp_home.h"
#include "unit/client/session/road/serv_fixture.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek::test {

// The host behind the scripted library.
struct ScriptedHost {
    struct Logon {
        std::uint16_t status = 0;
        std::string text; // put after the reply's fields, at +186
    };
    std::uint16_t encryptionStatus = 0; // of 67
    std::uint16_t cipher = 0, keyLength = 0, publicKeyLength = 0;
    std::uint16_t publicKeyStatus = 0; // of 68
    std::deque<Logon> logons;          // one per logon request; then status 0
    std::uint16_t nodeInfoStatus = 0;  // of 10
    std::vector<std::string> systems12{"\\HOME", "\\sys2", "\\SYS2", " \\SYS3"};
    std::vector<std::string> systems6002{" \\home", "\\SYS2"};
    std::uint16_t systemsStatus = 0; // of 6002

    std::vector<std::uint8_t> Answer(std::span<const std::uint8_t> request);
};

// The messages written, as "code node".
std::vector<std::string> Requests(const ScriptedLibrary& lib);

class FixedRandom final : public platform::UniformRandom {
public:
    std::uint32_t value = 4241;
    std::uint32_t Below(std::uint32_t n) override { return value % n; }
};

class ScriptedDialog final : public session::LogonDialog {
public:
    std::optional<session::TLogonValues> Execute(session::TVekServ& serv) override;

    bool cancel = false;
    std::string sessionName = "Default";
    std::string server = "$kv";
    std::string logonName = "SUPER.OPER";
    std::string password = "homepw";
    std::string policyName = "policy1";
    session::TVekServ* borrowed = nullptr;
    int showings = 0;
};

class SessionFixture : public ServFixture {
protected:
    SessionFixture();
    ~SessionFixture() override;

    session::SessionServices& Services();
    // Creates the session with the dialog and runs the timer until its logon road ends.
    void LogOn();
    // The logon request of the nth write of code 1 (from 0).
    std::vector<std::uint8_t> LogonRequest(std::size_t nth) const;

    TempHome home;
    session::TIni ini{platform::RegistryStore::OpenUser()};
    ScriptedHost host;
    ScriptedDialog dialog;
    FixedRandom random;
    std::vector<std::string> splash; // every status shown, then "closed"
    std::unique_ptr<session::SessionServices> services;
    std::unique_ptr<session::TVekSession> session;
};

} // namespace vek::test
