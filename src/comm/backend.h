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

class Connector {
public:
    virtual ~Connector() = default;
    // Reads the connection's configuration and opens the stream: fills the port's settings,
    // host address, PortInfo host fields, this end's name, address and port, and its transport.
    // On failure the error fields say why, and the result is false.
    virtual bool Open(TcpPort& p) = 0;
};

ConfigSource& CurrentConfig();
Connector& CurrentConnector();
// Replaces either service (nullptr: the built-in one again).
void SetBackendForTesting(ConfigSource* config, Connector* connector);

} // namespace vek::comm
