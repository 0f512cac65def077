// The road to the host (support/gateway_road.h) as a test fixture: every step asserted, the
// connection closed after each test, and the session's encryption negotiation. Shared by the
// end-to-end tests of everything that sends host requests.
#pragma once

#include "support/gateway_road.h"

#include <gtest/gtest.h>
#include <string>

namespace vek::test {

class RoadFixture : public ::testing::Test, protected GatewayRoad {
protected:
    // Starts the simulator with `fixture` and makes the connection object and the session.
    void Start(const std::string& fixture);
    void TearDown() override { Close(); }
    // Connects to $KV and waits until the connection is ready.
    void Connect();
    // The session's own logon; its system, \HOME, becomes the home node.
    void Logon(const std::string& name = "SUPER.OPER", const std::string& password = "homepw");
    // Messages 67 and 68 and the library's key, as the session negotiates them.
    void Negotiate();
};

} // namespace vek::test
