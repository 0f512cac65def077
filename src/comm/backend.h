// The two services a connection takes from outside the engine: the configuration store and the
// connector that opens the stream to the gateway. Tests put in their own.
#pragma once

#include <string>
#include <string_view>

namespace vek::comm {

struct TcpPort;

class ConfigSource {
public:
    virtual ~ConfigSource() = default;
    // A value of section `section` of the configuration named `config`, or the default.
    virtual int ReadInt(std::string_view config, std::string_view section, std::string_view key,
                        int fallback) = 0;
    virtual std::string ReadString(std::string_view config, std::string_view section,
                                   std::string_view key, std::string_view fallback) = 0;
};

// An opening of the stream that has not finished yet (a host name being looked up, a socket
// connect under way). The completion polls move it on; none of its calls waits.
class PendingOpen {
public:
    enum class Progress { Pending, Open, Failed };
    virtual ~PendingOpen() = default;
    // Open: the port's transport, host address and this end's address and port are set.
    // Failed: the error fields say why.
    virtual Progress Advance(TcpPort& p) = 0;
    // The step's time ran out before the opening finished: records why in the error fields.
    virtual void Expire(TcpPort& p) = 0;
};

class Connector {
public:
    virtual ~Connector() = default;
    // Reads the connection's configuration and starts opening the stream: fills the port's
    // settings, and either its transport with the host address, PortInfo host fields and this
    // end's name, address and port, or an opening (`TcpPort::opening`) that fills them later.
    // Fails at once, with the error fields saying why, only for what needs no waiting.
    virtual bool Open(TcpPort& p) = 0;
};

ConfigSource& CurrentConfig();
Connector& CurrentConnector();
// Replaces either service (nullptr: the built-in one again).
void SetBackendForTesting(ConfigSource* config, Connector* connector);

} // namespace vek::comm
