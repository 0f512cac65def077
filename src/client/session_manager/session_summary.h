// What the session list shows of a session beside its name.
#pragma once

#include "client/explorer/shell_node.h"
#include "platform/registry/registry_store.h"

#include <string>

namespace vek::session_manager {

class TVekSessionSummary : public explorer::NodePayload {
public:
    std::string HostAddress = "0.0.0.0"; // Host_IP_Addr, trimmed
    std::string Port = "1024";           // TcpIp_Port as decimal text
    std::string Server;                  // Server, trimmed
    std::string Comment;                 // Comment_Remarks, its first 128 characters, trimmed

    // Reads the four values of a session key; missing or unreadable values keep their defaults.
    static TVekSessionSummary Read(const platform::RegKey& session);
};

} // namespace vek::session_manager
