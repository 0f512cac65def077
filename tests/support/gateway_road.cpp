// korvane's road to the host; see gateway_road.h.
#include "support/gateway_road.h"

#include "client/session/road/host_header.h"
#include "common/bridge/delay.h"

#include <fstream>

namespace vek::test {

using namespace vek::session;

// Records the caption so a test can check which dialogs were shown and in what order, then hands
// back the next queued answer.
std::optional<platform::SecretString> Answers::AskNewPassword(std::string_view caption)
{
    asked.emplace_back(caption);
    return Next();
}

std::optional<platform::SecretString>
Answers::AskNodePassword(std::string_view caption, std::string_view node, std::string_view)
{
    // The caption and the node are joined with one space, for example "Logon HOST1"; the third
    // argument is ignored.
    asked.emplace_back(std::string(caption) + " " + std::string(node));
    return Next();
}

std::optional<platform::SecretString> Answers::Next()
{
    // An empty queue gives nullopt, which stands for Cancel, so a test queues exactly the answers
    // it expects to be asked for.
    if (passwords.empty())
        return std::nullopt;
    // The front is copied into a SecretString before it is popped, because popping destroys the
    // std::string it came from.
    platform::SecretString s(passwords.front());
    passwords.pop_front();
    return s;
}

std::string GatewayRoad::Start(const std::string& fixture, int pollIntervalMs, double limitSeconds)
{
    // The simulator is made first: its folder and port are needed for the ini and the message file
    // below.
    sim = std::make_unique<GatewaySim>(fixture, limitSeconds);
    ini = sim->folder() / "korvane.ini";
    // Points the connection at the simulator on loopback at the port it listens on. The temporary
    // stream is closed at the end of the statement, so the file is complete before anything reads
    // it.
    std::ofstream(ini) << "[Tcpip]\nHost_IP_Addr=127.0.0.1\nTcpIp_Port=" << sim->port()
                       << "\nTimeout=10\n";
    std::ofstream(sim->folder() / "DavUvavX.cmd") << "00001=Logon to %s as %s\n";
    serv =
        TVekServ::Create({lib, busy, messages, prompts, timer, common::EventLoopClock(), "Korvane"},
                         sim->folder() / "DavUvavX.cmd", pollIntervalMs);
    // On failure no session is made, so Connect and Logon must not be called after a Start that
    // returned text.
    if (serv == nullptr)
        return "the connection object was refused";
    session = std::make_unique<TVekSession>(*serv, busy, messages);
    return {};
}

void GatewayRoad::Close()
{
    // Close can be called after a failed Start; the encryption is reset either way.
    if (serv) {
        TCommStatus status{};
        serv->CloseAndWait(1, status);
    }
    lib.ReSetEncryption();
}

std::string GatewayRoad::Connect()
{
    bool done = false;
    // done is set only by the completion callback; the wait below ends early only once it has run.
    if (!serv->Connect(
            ini.string(), VC_COMTYPE_TCP, [&](const TCommStatus&) { done = true; }, "$KV"))
        return "the connect was refused";
    // At most 2000 rounds of common::Delay(6) before giving up.
    for (int i = 0; i < 2000 && !done; ++i)
        common::Delay(6);
    if (!done)
        return "the connect did not end";
    // The callback running is not enough: the connection must also be in the Ready state,
    // otherwise the last status text is reported.
    if (serv->GetState() != TVekServ::State::Ready)
        return "the connection is not ready: " + std::string(serv->LastStatus().Text);
    busy.EndBusy(); // the logon ends the connect's busy period
    return {};
}

std::string GatewayRoad::Logon(const std::string& name, const std::string& password)
{
    std::string text;
    if (const int status = OwnLogon(name, password, "", &text); status != 0)
        return "the logon failed with " + std::to_string(status) + ": " + text;
    // Reads kLogonReplySize bytes from offset 0 into logonReply; the home node is then taken from
    // its bytes 32 to 39.
    if (!serv->ReadReply(logonReply, 0, kLogonReplySize))
        return "the logon reply could not be read";
    session->SetHomeNode(FieldText(logonReply, 32, 8));
    return {};
}

int GatewayRoad::OwnLogon(const std::string& name, const std::string& password,
                          const std::string& newPassword, std::string* text)
{
    // A 262-byte zeroed request. After the header, the name goes at 32 and is followed by zeros.
    // The password goes at 93, in a field blank-padded from 93 to 157. A new password goes at 187,
    // blank-padded to 250, with 0xFF at 252 marking it.
    std::vector<std::uint8_t> request(262, 0);
    TVekServ::BuildRequestHeader(request, 1, "");
    std::copy(name.begin(), name.end(), request.begin() + 32);
    std::fill(request.begin() + 93, request.begin() + 158, ' ');
    std::copy(password.begin(), password.end(), request.begin() + 93);
    if (!newPassword.empty()) {
        std::fill(request.begin() + 187, request.begin() + 251, ' ');
        std::copy(newPassword.begin(), newPassword.end(), request.begin() + 187);
        request[252] = 0xFF;
    }
    TCommStatus status{};
    // A failed transaction returns -2, apart from the -1 that out starts with.
    if (!serv->Transact(request, status))
        return -2;
    // Only status 0 counts as accepted; out holds whatever CheckReplyHeader leaves in it.
    const int accepted[] = {0};
    int out = -1;
    session->CheckReplyHeader(status, out, 0, accepted, false, text);
    return out;
}

std::vector<std::string> GatewayRoad::Requests() const
{
    return HostRequests(*sim);
}

std::vector<JsonLine> GatewayRoad::Events(const std::string& name) const
{
    std::vector<JsonLine> out;
    // A line without an "event" member gives nullopt, which never equals the name, so it is
    // skipped.
    for (const JsonLine& line : sim->records())
        if (line.text("event") == name)
            out.push_back(line);
    return out;
}

bool GatewayRoad::TranscriptHolds(const std::string& text, bool packetsOnly) const
{
    // Qualified so that it calls the free function in gateway_sim.h rather than this member.
    return vek::test::TranscriptHolds(*sim, text, packetsOnly);
}

} // namespace vek::test
