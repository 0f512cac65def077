// The host gateway simulator (tests/peer/gwsim.py) for one test, and the gateway's service
// numbers as the simulator's transcript and fixtures carry them.
#pragma once

#include "support/peer_process.h"

#include <string>
#include <string_view>
#include <vector>

namespace vek::test {

// Service numbers of the gateway packet header, named as the library names them. Written out
// here on purpose rather than taken from the library: these tests see the library through its C
// interface and the wire only, so a number the library got wrong shows up against them.
enum GwService : int {
    kSvcConnect = 1,
    kSvcConnectReply = 2,
    kSvcVerifyUser = 3,
    kSvcVerifyReply = 4,
    kSvcOpen = 5,
    kSvcClose = 7,
    kSvcCloseReply = 8,
    kSvcHeartBeat = 11,
    kSvcHeartBeatReply = 12,
    kSvcAck = 13,
    kSvcError = 14,
    kSvcNewProcess = 15,
    kSvcNewProcessReply = 16,
    kSvcData = 17,
    kSvcWarning = 18,
    kSvcServerList = 19,
    kSvcServerListReply = 20,
};

class GatewaySim : public PeerProcess {
public:
    // Starts the simulator with the fixture (JSON text) and waits until it listens.
    explicit GatewaySim(const std::string& fixtureJson = "{}", double limitSeconds = 60);
};

// A fixture with one fault for the nth request of `service` (the nth acknowledgement the
// gateway would send, for kSvcAck): {"faults": [{"service": S, "nth": n, "action": A, <more>}]}.
// `more` holds further members of the fault ("code": 922, ...), `top` further members of the
// fixture ("gateway": {...}).
std::string FaultFixture(GwService service, std::string_view action, std::string_view more = {},
                         std::string_view top = {}, int nth = 1);

// The host's record of every request, as "code node" in order of arrival.
std::vector<std::string> HostRequests(const PeerProcess& sim);

// Whether a transcript line (with `packetsOnly` a received packet's) holds `text` as it is or
// in hexadecimal.
bool TranscriptHolds(const PeerProcess& sim, const std::string& text, bool packetsOnly = false);

} // namespace vek::test
