// The end-to-end road fixture; see road_fixture.h.
#include "road_fixture.h"

#include "client/session/logon/vek_session.h"
#include "client/session/road/host_header.h"
#include "platform/text/byte_order.h"

namespace vek::test {

using namespace vek::session;

void RoadFixture::Start(const std::string& fixture)
{
    // GatewayRoad::Start reports failure as a non-empty text, so comparing with "" shows that text
    // in the failure message, and the fatal assert returns from this helper at the first failing
    // step.
    ASSERT_EQ(GatewayRoad::Start(fixture), "");
}

void RoadFixture::Connect()
{
    ASSERT_EQ(GatewayRoad::Connect(), "");
}

void RoadFixture::Logon(const std::string& name, const std::string& password)
{
    ASSERT_EQ(GatewayRoad::Logon(name, password), "");
    // The logon passes only if the session also takes \HOME as its home node.
    ASSERT_EQ(session->HomeNode(), "\\HOME");
}

void RoadFixture::Negotiate()
{
    // The fixed seed goes into the request at bytes 18–19 and is reused as the RandomInt state
    // below, so the drawn key bytes are the same on every run.
    const std::uint16_t seed = 4242;
    std::vector<std::uint8_t> m67(24, 0);
    TVekServ::BuildRequestHeader(m67, 67, "");
    platform::PutBe16(m67, 18, seed);
    TCommStatus status{};
    ASSERT_TRUE(serv->Transact(m67, status));
    std::array<std::uint8_t, 42> r67{};
    ASSERT_TRUE(serv->ReadReply(r67, 0, 42));
    // The second parameter is the big-endian word at reply offset 22 minus one, so reply bytes 00
    // 03 there give 2; the fourth and fifth come from offsets 24 and 26.
    TCryptParams params{10, static_cast<std::uint16_t>(platform::GetBe16(r67, 22) - 1), 1,
                        platform::GetBe16(r67, 24), platform::GetBe16(r67, 26)};
    const VC_HANDLE h = serv->Handle();
    ASSERT_TRUE(lib.InitEncryption(h, &params));
    // If InitEncryption leaves PublicKeyLen at zero, no key is exchanged: KeyLen random bytes
    // become the local key and message 68 is never sent.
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
    // Otherwise our public key goes into message 68 from offset 22. The host's key is read from
    // the same offset of its reply and set, and only then is the local key generated.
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

} // namespace vek::test
