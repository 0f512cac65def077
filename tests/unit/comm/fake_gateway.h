// An in-memory gateway for the library's tests: it takes the client's packets, answers them as a
// well-behaved gateway does (or as a test scripts), and records what it received. With it come
// the connector that hands the library its transport, a manual clock, and the test fixture.
#pragma once

#include "DavUvavX.h"
#include "comm/backend.h"
#include "comm/connection/tcp_port.h"
#include "comm/packet/gw_header.h"
#include "support/manual_clock.h"
#include "support/temp_home.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vek::comm::test {

using namespace std::chrono_literals;
using vek::test::ManualClock;

using Bytes = std::vector<std::uint8_t>;

struct Packet {
    GwHeader h;
    Bytes bytes;
};

// A packet as the gateway would send it: header fields given, packet_len set from the body
// unless the test sets it.
Bytes MakePacket(GwHeader h, const Bytes& body = {}, bool keepLength = false);
Bytes TextBody(const std::string& text); // the text and its NUL
// n bytes counting up from `first`.
Bytes Message(std::size_t n, std::uint8_t first = 1);
// A reply header of the given service carrying the gateway's codes.
GwHeader Coded(std::uint16_t service, std::uint16_t code, std::uint16_t detail);

class FakeGateway {
public:
    // What it answers with.
    std::uint16_t packetSize = 96; // chosen in the connect reply
    std::vector<std::string> servers;
    Bytes reply; // the reply message to every write and open
    std::string descriptor = "$X12A";

    // A test may answer a packet itself: return true when it did.
    std::function<bool(const Packet&)> intercept;

    // What it received, whole packets in order.
    std::vector<Packet> received;
    // Messages joined from the client's data packets.
    std::vector<Bytes> messages;

    // Transport behaviour.
    Bytes toClient;
    std::size_t sendLimit = SIZE_MAX; // bytes taken per Send
    std::optional<std::int32_t> sendError, waitError, recvError, closeError;
    bool closed = false;

    // While `hold` is set, what the gateway sends waits until ReleaseHeld: a reply that arrives
    // between two polls.
    bool hold = false;
    void Push(const Bytes& bytes);
    void ReleaseHeld();
    // Sends a reply message cut into data packets of packetSize, the next after each client ack.
    void SendMessage(const Bytes& message);
    // Sends the next reply packet that waits for an acknowledgement.
    void ReleasePending();

    std::unique_ptr<Transport> MakeTransport();
    void FromClient(std::span<const std::uint8_t> bytes);

    // Packets received with the given service.
    std::vector<Packet> Received(std::uint16_t service) const;

private:
    void Handle(const Packet& p);
    void Answer(const Packet& p);

    Bytes inbuf_;
    Bytes incoming_;
    Bytes held_;
    std::deque<Bytes> pending_; // reply packets waiting for the client's acknowledgement
    std::uint32_t replySeq_ = 0;
};

class FakeConnector final : public Connector {
public:
    bool Open(TcpPort& p) override;

    FakeGateway& Gateway(std::size_t i) { return *gateways.at(i); }

    std::vector<std::unique_ptr<FakeGateway>> gateways;
    std::function<void(FakeGateway&)> prepare; // runs on every new gateway
    int traceLevel = 0;
    int timeout = 180;
    int maxMsg = 16384;
    int maxPacket = 16406;
    bool fail = false;
    // The stream opens only after this many polls (0: at once, inside VC_Connect); until then
    // the connection holds an opening, as a socket connect under way does.
    int openAfterPolls = 0;
};

class FakeConfig final : public ConfigSource {
public:
    int ReadInt(std::string_view, std::string_view, std::string_view key, int fallback) override;
    std::string ReadString(std::string_view, std::string_view, std::string_view key,
                           std::string_view fallback) override;
    std::map<std::string, std::string> values;
};

// Each test gets a fresh library, the fake backend, a manual clock and a private home folder.
class CommTest : public ::testing::Test {
protected:
    CommTest();
    ~CommTest() override;

    // Connects and polls until connected; the handle.
    VC_HANDLE Connect();
    // Connects, fetches the server list, creates a process and opens it: ready for writes.
    VC_HANDLE Ready();
    // Polls until VC_Complete gives true (at most `limit` polls); false when it never does.
    bool Poll(VC_HANDLE h, int limit = 50);
    TCommStatus Status(VC_HANDLE h);
    std::string StatusText(VC_HANDLE h);
    std::string State(VC_HANDLE h);
    TcpPort& Port(VC_HANDLE h);
    FakeGateway& Gw(std::size_t i = 0) { return connector.Gateway(i); }
    std::string ReadTrace(const std::string& name = "comm.trc");

    vek::test::TempHome home;
    ManualClock clock;
    FakeConnector connector;
    FakeConfig config;
};

} // namespace vek::comm::test
