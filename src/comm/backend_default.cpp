// The built-in configuration source and connector: every value at its default, and no stream.
// The socket layer and the configuration readers replace them.
#include "backend.h"
#include "connection/tcp_port.h"
#include "error_codes.h"

namespace vek::comm {
namespace {

class DefaultConfig final : public ConfigSource {
public:
    int ReadInt(std::string_view, std::string_view, std::string_view, int fallback) override
    {
        return fallback;
    }
    std::string ReadString(std::string_view, std::string_view, std::string_view,
                           std::string_view fallback) override
    {
        return std::string(fallback);
    }
};

class NoConnector final : public Connector {
public:
    bool Open(TcpPort& p) override
    {
        SetError(p, 0, code::LE_Call_failed, code::VCERR_INTERNAL,
                 "DAVUVAV.DLL internal error, contact VEK technical support.");
        return false;
    }
};

DefaultConfig defaultConfig;
NoConnector noConnector;
ConfigSource* config = &defaultConfig;
Connector* connector = &noConnector;

} // namespace

ConfigSource& CurrentConfig()
{
    return *config;
}
Connector& CurrentConnector()
{
    return *connector;
}

void SetBackendForTesting(ConfigSource* c, Connector* k)
{
    config = c ? c : &defaultConfig;
    connector = k ? k : &noConnector;
}

} // namespace vek::comm
