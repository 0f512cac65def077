// The session's test fixture; see session_fixture.h.
#include "unit/client/session/logon/session_fixture.h"

#include "client/session/road/host_header.h"
#include "platform/text/byte_order.h"

#include <algorithm>

namespace vek::test {

namespace {

using platform::PutBe16;

// The fixture opens this key, creating it if needed, before it sets the session name.
constexpr const char* kSessionsKey = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions";

// The reply is a 24-byte host reply whose big-endian word at byte 22 holds the count, followed by
// each name with a NUL after it; for example, two five-character names give 24 + 6 + 6 = 36 bytes.
std::vector<std::uint8_t> SystemList(std::uint16_t code, const std::vector<std::string>& names)
{
    std::vector<std::uint8_t> reply = HostReply(code, 0, "", 24);
    PutBe16(reply, 22, static_cast<std::uint16_t>(names.size()));
    for (const std::string& name : names) {
        reply.insert(reply.end(), name.begin(), name.end());
        reply.push_back(0);
    }
    return reply;
}

// The splash logs each status text, and "closed" when it is destroyed, so a test can read the
// order of what was shown.
class RecordingSplash final : public session::LogonSplash {
public:
    explicit RecordingSplash(std::vector<std::string>& log) : log_(log) {}
    ~RecordingSplash() override { log_.push_back("closed"); }
    void ShowStatus(std::string_view text) override { log_.emplace_back(text); }

private:
    // The log is held by reference, so it must outlive every splash.
    std::vector<std::string>& log_;
};

} // namespace

// The host picks a reply by message code; any code not listed gets an empty success reply.
std::vector<std::uint8_t> ScriptedHost::Answer(std::span<const std::uint8_t> request)
{
    const std::uint16_t code = session::MessageCodeOf(request);
    switch (code) {
    case 67: {
        auto reply = HostReply(67, encryptionStatus, "", 42);
        // The cipher, key length and public key length are written only when the status reports
        // success.
        if (encryptionStatus == 0) {
            PutBe16(reply, 22, cipher);
            PutBe16(reply, 24, keyLength);
            PutBe16(reply, 26, publicKeyLength);
        }
        return reply;
    }
    case 68: {
        auto reply = HostReply(68, publicKeyStatus, "", 86);
        // The first publicKeyLength bytes of the 64-byte key field are 0x10 + i and the rest are
        // zero; for example, a length of 3 gives 0x10 0x11 0x12 followed by zeros.
        for (std::size_t i = 0; i < 64 && publicKeyStatus == 0; ++i)
            reply[22 + i] = static_cast<std::uint8_t>(i < publicKeyLength ? 0x10 + i : 0);
        return reply;
    }
    case 1: {
        // Queued logons are used in order; once the queue is empty, a default Logon is used.
        Logon logon;
        if (!logons.empty()) {
            logon = logons.front();
            logons.pop_front();
        }
        // The 186-byte fixed part carries the length at byte 8, the status at byte 10 and the node
        // at byte 32, and the logon text follows past it with a NUL.
        std::vector<std::uint8_t> reply(186, 0);
        PutBe16(reply, 2, 1);
        PutBe16(reply, 8, 186);
        PutBe16(reply, 10, logon.status);
        const std::string node = "\\HOME";
        std::copy(node.begin(), node.end(), reply.begin() + 32);
        reply.insert(reply.end(), logon.text.begin(), logon.text.end());
        reply.push_back(0);
        return reply;
    }
    case 10:
        return HostReply(10, nodeInfoStatus, nodeInfoStatus ? "Node busy" : "", 258);
    case 12:
        return SystemList(12, systems12);
    case 6002:
        return systemsStatus ? HostReply(6002, systemsStatus, "No systems")
                             : SystemList(6002, systems6002);
    default:
        return HostReply(code, 0);
    }
}

std::vector<std::string> Requests(const ScriptedLibrary& lib)
{
    std::vector<std::string> out;
    for (const auto& w : lib.writes)
        out.push_back(std::to_string(session::MessageCodeOf(w)) + " " + session::NodeFieldOf(w));
    return out;
}

std::optional<session::TLogonValues> ScriptedDialog::Execute(session::TVekServ& serv)
{
    // Showings are counted even on a cancel, and the connection is kept so that tests can reach
    // it.
    ++showings;
    borrowed = &serv;
    if (cancel)
        return std::nullopt;
    return session::TLogonValues{sessionName, server, logonName, platform::SecretString(password),
                                 policyName};
}

SessionFixture::SessionFixture()
{
    ini.OpenKey(kSessionsKey, true);
    ini.SetSessionName("Default");
    // Each write is answered at once by the host through this callback, which holds this fixture.
    lib.host = [this](std::span<const std::uint8_t> request) { return host.Answer(request); };
}

SessionFixture::~SessionFixture()
{
    // The session is released in the body, so it closes while the library and the other members it
    // uses still exist.
    session.reset();
}

session::SessionServices& SessionFixture::Services()
{
    // Services are built once, so every engine or session in a test shares them; each splash the
    // factory makes logs into the same vector.
    if (!services) {
        common::AppRecord record = common::EmptyAppRecord();
        common::SetField(record.InternalName, "vekKorvane");
        common::SetField(record.ProductVersion, "2.3.0.9");
        services = std::make_unique<session::SessionServices>(session::SessionServices{
            lib, messages, prompts, timer, clock, "  Korvane  ", &systems, templates, &ini, record,
            &random, [this] { return std::make_unique<RecordingSplash>(splash); }});
    }
    return *services;
}

void SessionFixture::LogOn()
{
    session = session::TVekSession::Create(Services(), busy, &dialog);
    ASSERT_NE(session, nullptr);
    RunUntil([this] { return session->LogonEnded(); });
}

std::vector<std::uint8_t> SessionFixture::LogonRequest(std::size_t nth) const
{
    for (const auto& w : lib.writes)
        if (session::MessageCodeOf(w) == 1 && nth-- == 0)
            return w;
    // On a miss the fixture records a failure and returns 262 zero bytes, so the caller can still
    // index into the result.
    ADD_FAILURE() << "no such logon request";
    return std::vector<std::uint8_t>(262, 0);
}

} // namespace vek::test
