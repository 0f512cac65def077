// The connector that reads a connection's settings and opens its TCP socket to the gateway.
#pragma once

#include "comm/backend.h"

namespace vek::comm {

class SocketConnector final : public Connector {
public:
    bool Open(TcpPort& p) override;
};

} // namespace vek::comm
