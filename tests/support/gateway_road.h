// korvane's road to the host for the end-to-end tests and the benchmarks: the host simulator
// started with a fixture, the connection object and a session over the real libDavUvavX.so,
// the connect to $KV and the session's own logon, and what the host recorded. Each step
// returns what went wrong, empty when it went well, so a test asserts on it and a benchmark
// reports it.
#pragma once

#include "client/session/logon/vek_session.h"
#include "client/session/road/davuvavx_library.h"
#include "client/session/road/host_request.h"
#include "client/session/road/qt_poll_timer.h"
#include "client/session/road/vek_serv.h"
#include "common/window/ui/vek_app.h"
#include "support/gateway_sim.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"

#include <array>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek::test {

// The dialogs' answers, in order; Cancel when none is left.
class Answers final : public session::LogonPrompts {
public:
    std::deque<std::string> passwords;
    std::vector<std::string> asked; // caption, and the node for the logon dialog

    std::optional<platform::SecretString> AskNewPassword(std::string_view caption) override;
    std::optional<platform::SecretString>
    AskNodePassword(std::string_view caption, std::string_view node, std::string_view) override;

private:
    std::optional<platform::SecretString> Next();
};

class GatewayRoad {
public:
    // Starts the simulator with `fixture` (ended after `limitSeconds`, a safety net well above
    // what a loaded sanitizer build needs) and makes the connection
    // object, polling every `pollIntervalMs`, and the session.
    std::string Start(const std::string& fixture, int pollIntervalMs = 10,
                      double limitSeconds = 240);
    // Closes the connection and turns the library's encryption off.
    void Close();
    // Connects to $KV and waits until the connection is ready.
    std::string Connect();
    // The session's own logon, as the session sends it; the reply is kept in `logonReply` and
    // its system becomes the home node.
    std::string Logon(const std::string& name = "SUPER.OPER",
                      const std::string& password = "homepw");
    // Sends the own logon and returns its status; the host's text, when not 0, in `text`.
    int OwnLogon(const std::string& name, const std::string& password,
                 const std::string& newPassword = "", std::string* text = nullptr);
    // The host's record of every request: code and node, in order.
    std::vector<std::string> Requests() const;
    // The transcript's events of one name, in order.
    std::vector<JsonLine> Events(const std::string& name) const;
    // Whether any transcript line (or any packet line only) holds `text`, as it is or in hex.
    bool TranscriptHolds(const std::string& text, bool packetsOnly = false) const;

    TempHome home;
    std::unique_ptr<GatewaySim> sim;
    std::filesystem::path ini;
    session::DavUvavXLibrary lib;
    vek::common::TVekApp busy;
    RecordingMessages messages;
    Answers prompts;
    session::QtPollTimer timer;
    std::unique_ptr<session::TVekServ> serv;
    std::unique_ptr<session::TVekSession> session;
    std::array<std::uint8_t, session::kLogonReplySize> logonReply{};
};

} // namespace vek::test
