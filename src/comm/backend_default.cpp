// The built-in configuration source and connector: the INI and registry readers, and TCP
// sockets. Tests put in-memory ones in their place.
#include "comm/backend.h"
#include "comm/config/profile_config.h"
#include "comm/socket/socket_connector.h"

namespace vek::comm {
namespace {

ProfileConfig profileConfig;
SocketConnector socketConnector;
ConfigSource* currentConfig = &profileConfig;
Connector* currentConnector = &socketConnector;

} // namespace

ConfigSource& CurrentConfig()
{
    return *currentConfig;
}
Connector& CurrentConnector()
{
    return *currentConnector;
}

void SetBackendForTesting(ConfigSource* c, Connector* k)
{
    currentConfig = c ? c : &profileConfig;
    currentConnector = k ? k : &socketConnector;
}

} // namespace vek::comm
