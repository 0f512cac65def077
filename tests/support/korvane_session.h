// korvane's current session in the private settings store, pointing at a host simulator on
// loopback: what the tests and benchmarks that run bin/korvane as a process write before it.
#pragma once

#include "platform/registry/registry_store.h"

#include <cstdint>
#include <string>

namespace vek::test {

// The maker's key above every product's, korvane's version key and its sessions.
inline const std::string kMakerKey = "Software\\Orvalent Inc.";
inline constexpr const char* kKorvaneVersionKey = "Software\\Orvalent Inc.\\Korvane\\2.3.0";
inline const std::string kKorvaneSessionsKey = std::string(kKorvaneVersionKey) + "\\Sessions";

// The session `name`, made current: the simulator at `port`, server $KV, a private data
// folder and the given poll interval (milliseconds, as the session keeps it: text).
inline void WriteKorvaneSession(const std::string& name, std::uint16_t port,
                                const std::string& pollInterval)
{
    auto store = platform::RegistryStore::OpenUser();
    store.CreateKey(kKorvaneVersionKey).WriteText("CurrentSession", name);
    const auto values = store.CreateKey(std::string(kKorvaneVersionKey) + "\\Sessions\\" + name);
    values.WriteText("Host_IP_Addr", "127.0.0.1");
    values.WriteDword("TcpIp_Port", port);
    values.WriteDword("Timeout", 10000);
    values.WriteText("Server", "$KV");
    values.WriteText("PollInterval", pollInterval);
    values.WriteText("PrivateData", "1");
}

} // namespace vek::test
