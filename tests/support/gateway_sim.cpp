// Starting the gateway simulator; see gateway_sim.h.
#include "support/gateway_sim.h"

namespace vek::test {

namespace {

// The fixture is handed over as a file named fixture.json, and --fixture names that file to the
// simulator.
PeerOptions Options(const std::string& fixtureJson, double limitSeconds)
{
    PeerOptions options;
    options.args = {"--fixture", "fixture.json"};
    options.files = {{"fixture.json", fixtureJson}};
    options.limitSeconds = limitSeconds;
    return options;
}

} // namespace

GatewaySim::GatewaySim(const std::string& fixtureJson, double limitSeconds)
    : PeerProcess("gwsim.py", Options(fixtureJson, limitSeconds))
{}

std::string FaultFixture(GwService service, std::string_view action, std::string_view more,
                         std::string_view top, int nth)
{
    // Built by joining text, so action, more and top go in raw and must already be valid JSON
    // pieces. For example, FaultFixture(kSvcData, "drop") gives {"faults": [{"service": 17, "nth":
    // 1, "action": "drop"}]}.
    std::string json = R"({"faults": [{"service": )" + std::to_string(service) + R"(, "nth": )" +
                       std::to_string(nth) + R"(, "action": ")" + std::string(action) + '"';
    if (!more.empty())
        json += ", " + std::string(more);
    json += "}]";
    if (!top.empty())
        json += ", " + std::string(top);
    return json + "}";
}

std::vector<std::string> HostRequests(const PeerProcess& sim)
{
    std::vector<std::string> out;
    for (const JsonLine& line : sim.records())
        if (line.text("event") == "request")
            out.push_back(std::to_string(line.number("code").value_or(-1)) + " " +
                          line.text("node").value_or("?"));
    return out;
}

bool TranscriptHolds(const PeerProcess& sim, const std::string& text, bool packetsOnly)
{
    // Lowercase, two digits per byte: "AB" becomes "4142".
    std::string hex;
    for (const unsigned char c : text) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    for (const std::string& line : sim.transcript()) {
        // Received packets are recognised by the exact text "dir": "in", with that spacing.
        if (packetsOnly && line.find("\"dir\": \"in\"") == std::string::npos)
            continue;
        if (line.find(hex) != std::string::npos || line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace vek::test
