// Helpers of the end-to-end tests: a test INI file pointing at the simulator, polling a step to
// its end, reading the status record, and fields of transcript lines.
#pragma once

#include "DavUvavX.h"
#include "support/gateway_sim.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vek::test {

struct Status {
    int ecode = 0, detail = 0;
    int readStatus = 0, writeStatus = 0, openStatus = 0, connStatus = 0;
    std::string text;
};

// An INI configuration for the simulator's port, with extra "Key=value" lines of section Tcpip.
std::filesystem::path WriteIni(const PeerProcess& peer, const std::string& extra = "",
                               const std::string& name = "gateway.ini");
std::filesystem::path WriteIniFor(const std::filesystem::path& folder, int port,
                                  const std::string& extra, const std::string& name);

// Polls VC_Complete until the step ends.
void Wait(VC_HANDLE h);
Status StatusOf(VC_HANDLE h);

// Connects and waits for the connect reply; the handle, or -1 when VC_Connect refused.
int ConnectTo(const std::filesystem::path& config);
// Connects and opens server $SRV, ready for messages; -1 when VC_Connect refused.
int OpenedTo(const std::filesystem::path& config);
// Disconnects and frees the slot.
void Release(VC_HANDLE h);

// A header field of a packet in the transcript ("service", "msg_len", ...), or -1.
long Field(const JsonLine& packet, const std::string& key);
// The body of a packet in the transcript, in hex.
std::string Body(const JsonLine& packet);
// The packets the client sent, in order.
std::vector<JsonLine> Sent(const PeerProcess& peer);

} // namespace vek::test
