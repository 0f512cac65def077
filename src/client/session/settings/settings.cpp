// Key rule, sessions and the program's settings object; see settings.h.
#include "client/session/settings/settings.h"

#include "client/session/settings/upgrade.h"
#include "common/identity/version_info.h"
#include "common/text/text_utils.h"
#include "common/time/host_time.h"
#include "platform/registry/registry_values.h"

#include <memory>

namespace vek::session {

namespace {

std::unique_ptr<TIni>& GlobalIni()
{
    static std::unique_ptr<TIni> ini;
    return ini;
}

} // namespace

bool EnsureSessionDefaults(TIni& ini, std::string_view name)
{
    const std::string session = SessionKeyName(name);
    if (!IsKeyName(session) || IsReservedSessionName(session) || !ini.Key())
        return false;
    bool wrote = false;
    // One transaction: another program creating the same session at the same moment either
    // sees all of the defaults or writes them itself, never half of them.
    ini.Store().Transaction([&] {
        for (const auto& existing : ini.ReadSections())
            if (common::SameText(existing, session))
                return;
        for (const auto& v : NewSessionDefaults(ini.Flavour())) {
            if (v.kind == DefaultKind::Text)
                ini.WriteString(session, v.name, v.text);
            else
                platform::RegWriteDWord(*ini.Key(), session, v.name, v.dword);
        }
        wrote = true;
    });
    return wrote;
}

std::vector<std::string> ListSessions(TIni& ini)
{
    EnsureSessionDefaults(ini, ini.SessionName());
    return ini.ReadSections();
}

void InitSettings(TIni& ini, const common::AppRecord& record, common::MessageService* messages)
{
    if (common::FieldText(record.InternalName).empty() ||
        common::FieldText(record.ProductVersion).empty())
        return;
    try {
        UpgradePreviousVersion(ini.Store(), record, messages);
        const auto sessions = common::SessionsKeyPath(record);
        if (!sessions || !ini.OpenKey(*sessions, true))
            return;
        ini.SetSessionName(GetCurrentSessionName(ini.Store(), record));
        if (ini.Flavour() == IniFlavour::SessionConfig) {
            ini.Store()
                .CreateKey(*common::VersionKeyPath(record) + "\\Window")
                .WriteText("State", "0");
            ini.OpenKey(*sessions, true);
        }
    } catch (const std::exception&) {
        // The program starts without its settings rather than not at all.
    }
}

TIni& Ini()
{
    auto& ini = GlobalIni();
    if (!ini)
        ini = std::make_unique<TIni>(platform::RegistryStore::OpenUser());
    return *ini;
}

void StartSettings(platform::RegistryStore store, const common::AppRecord& record,
                   common::MessageService* messages, IniFlavour flavour)
{
    auto& ini = GlobalIni();
    ini = std::make_unique<TIni>(std::move(store), flavour);
    InitSettings(*ini, record, messages);
    // Host times of the current session follow its time base and zone.
    // A store that cannot be read shows Greenwich time rather than failing a listing.
    common::SetSessionTimeZoneSource([] {
        try {
            const TIni& current = Ini();
            return common::TSessionTimeZone{current.GetTimeBase(), current.GetSessionTZI()};
        } catch (const std::exception&) {
            return common::TSessionTimeZone{};
        }
    });
}

void StopSettings()
{
    common::SetSessionTimeZoneSource(nullptr);
    GlobalIni().reset();
}

} // namespace vek::session
