// The end-to-end road fixture; see road_fixture.h.
#include "road_fixture.h"

#include "client/session/host_header.h"
#include "common/qt/delay.h"
#include "platform/byte_order.h"

#include <fstream>

namespace vek::test {

using namespace vek::session;

std::optional<platform::SecretString> Answers::AskNewPassword(std::string_view caption)
{
    asked.emplace_back(caption);
    return Next();
}

std::optional<platform::SecretString>
Answers::AskNodePassword(std::string_view caption, std::string_view node, std::string_view)
{
    asked.emplace_back(std::string(caption) + " " + std::string(node));
    return Next();
}

std::optional<platform::SecretString> Answers::Next()
{
    if (passwords.empty())
        return std::nullopt;
    platform::SecretString s(passwords.front());
    passwords.pop_front();
    return s;
}

void RoadFixture::Start(const std::string& fixture)
{
    sim = std::make_unique<GatewaySim>(fixture);
    ini = sim->folder() / "korvane.ini";
    std::ofstream(ini) << "[Tcpip]\nHost_IP_Addr=127.0.0.1\nTcpIp_Port=" << sim->port()
                       << "\nTimeout=10\n";
    std::ofstream(sim->folder() / "DavUvavX.cmd") << "00001=Logon to %s as %s\n";
    serv =
        TVekServ::Create({lib, busy, messages, prompts, timer, common::EventLoopClock(), "Korvane"},
                         sim->folder() / "DavUvavX.cmd", 10);
    ASSERT_NE(serv, nullptr);
    session = std::make_unique<TVekSession>(*serv, busy, messages);
}

void RoadFixture::TearDown()
{
    if (serv) {
        TCommStatus status{};
        serv->CloseAndWait(1, status);
    }
    lib.ReSetEncryption();
}

void RoadFixture::Connect()
{
    bool done = false;
    ASSERT_TRUE(serv->Connect(
        ini.string(), VC_COMTYPE_TCP, [&](const TCommStatus&) { done = true; }, "$KV"));
    for (int i = 0; i < 2000 && !done; ++i)
        common::Delay(6);
    ASSERT_TRUE(done);
    ASSERT_EQ(serv->GetState(), TVekServ::State::Ready) << serv->LastStatus().Text;
    busy.EndBusy(); // the logon ends the connect's busy period
}

void RoadFixture::Logon(const std::string& name, const std::string& password)
{
    ASSERT_EQ(OwnLogon(name, password), 0);
    ASSERT_TRUE(serv->ReadReply(logonReply, 0, kLogonReplySize));
    session->SetHomeNode(FieldText(logonReply, 32, 8));
    ASSERT_EQ(session->HomeNode(), "\\HOME");
}

int RoadFixture::OwnLogon(const std::string& name, const std::string& password,
                          const std::string& newPassword, std::string* text)
{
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
    if (!serv->Transact(request, status))
        return -2;
    const int accepted[] = {0};
    int out = -1;
    session->CheckReplyHeader(status, out, 0, accepted, false, text);
    return out;
}

void RoadFixture::Negotiate()
{
    const std::uint16_t seed = 4242;
    std::vector<std::uint8_t> m67(24, 0);
    TVekServ::BuildRequestHeader(m67, 67, "");
    platform::PutBe16(m67, 18, seed);
    TCommStatus status{};
    ASSERT_TRUE(serv->Transact(m67, status));
    std::array<std::uint8_t, 42> r67{};
    ASSERT_TRUE(serv->ReadReply(r67, 0, 42));
    TCryptParams params{10, static_cast<std::uint16_t>(platform::GetBe16(r67, 22) - 1), 1,
                        platform::GetBe16(r67, 24), platform::GetBe16(r67, 26)};
    const VC_HANDLE h = serv->Handle();
    ASSERT_TRUE(lib.InitEncryption(h, &params));
    if (params.PublicKeyLen == 0) {
        std::array<std::uint8_t, 32> key{};
        std::uint16_t state = seed;
        for (std::size_t i = 0; i < params.KeyLen; ++i)
            key[i] = static_cast<std::uint8_t>(lib.RandomInt(255, &state));
        ASSERT_TRUE(lib.SetLocalKey(h, key.data()));
        return;
    }
    TKeyRef mine{};
    ASSERT_NE(lib.GetPublicKey(h, &mine), nullptr);
    std::vector<std::uint8_t> m68(86, 0);
    TVekServ::BuildRequestHeader(m68, 68, "");
    std::copy_n(mine.Data, params.PublicKeyLen, m68.begin() + 22);
    ASSERT_TRUE(serv->Transact(m68, status));
    std::array<std::uint8_t, 86> r68{};
    ASSERT_TRUE(serv->ReadReply(r68, 0, 86));
    TKeyRef theirs{0, r68.data() + 22};
    ASSERT_TRUE(lib.SetPublicKey(h, &theirs));
    ASSERT_TRUE(lib.GenLocalKey(h, 133));
}

std::vector<std::string> RoadFixture::Requests() const
{
    return HostRequests(*sim);
}

std::vector<JsonLine> RoadFixture::Events(const std::string& name) const
{
    std::vector<JsonLine> out;
    for (const JsonLine& line : sim->records())
        if (line.text("event") == name)
            out.push_back(line);
    return out;
}

bool RoadFixture::TranscriptHolds(const std::string& text, bool packetsOnly) const
{
    return vek::test::TranscriptHolds(*sim, text, packetsOnly);
}

} // namespace vek::test
