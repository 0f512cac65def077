// The built-in configuration source and connector: the INI and registry readers, and TCP
// sockets. Tests put in-memory ones in their place.
#include "comm/backend.h"
#include "comm/config/profile_config.h"
#include "comm/socket/socket_connector.h"

namespace vek::comm {
namespace {

ProfileConfig profileConfig;
SocketConnector socketConnector;
ConfigSource* config = &profileConfig;
Connector* connector = &socketConnector;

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
    config = c ? c : &profileConfig;
    connector = k ? k : &socketConnector;
}

} // namespace vek::comm
