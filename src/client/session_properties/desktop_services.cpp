// The session properties dialog's services on this desktop; see desktop_services.h.
#include "client/session_properties/desktop_services.h"

#include "client/session_properties/zone_list.h"
#include "common/bridge/pc_time_zone.h"
#include "common/mail/mail_clients.h"
#include "common/mail/mapi_mail.h"

namespace vek::session_properties {

ConfigureServices DesktopConfigureServices(common::MessageService& messages,
                                           platform::RegistryStore store, session::TIni* programIni,
                                           platform::SecretStore* secrets,
                                           std::string programFolder)
{
    ConfigureServices services(messages, std::move(store));
    services.programIni = programIni;
    services.secrets = secrets;
    // The zone list is read once, when the services are built.
    services.zones = TimeZoneChoices();
    // The PC's zone is read again on each call, not captured now.
    services.pcZone = []() -> std::optional<common::TTimeZoneInformation> {
        return common::PcTimeZoneInformation();
    };
    services.programFolder = std::move(programFolder);
    services.mailAvailable = common::IsMapiAvailable();
    services.mailClients = common::ListMailClients();
    // Called with false, it fills defaultMailClient with the current default, or leaves it empty
    // when there is none. The setter below calls it with true.
    common::DefaultMailClient(services.defaultMailClient, false);
    services.setDefaultMailClient = [](const std::string& id) {
        // A mutable copy, since the same call writes into its argument when reading.
        std::string chosen = id;
        return common::DefaultMailClient(chosen, true);
    };
    return services;
}

} // namespace vek::session_properties
