// Starting the gateway simulator; see gateway_sim.h.
#include "support/gateway_sim.h"

namespace vek::test {

namespace {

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
    std::string json = R"({"faults": [{"service": )" + std::to_string(service) + R"(, "nth": )" +
                       std::to_string(nth) + R"(, "action": ")" + std::string(action) + '"';
    if (!more.empty())
        json += ", " + std::string(more);
    json += "}]";
    if (!top.empty())
        json += ", " + std::string(top);
    return json + "}";
}

} // namespace vek::test
