#include "client/nsk/users/user_host.h"

#include "client/session/logon/vek_session.h"
#include "client/session/road/host_request.h"

#include <QCoreApplication>

namespace vek::nsk {

bool SessionUserHost::Send(std::span<std::uint8_t> buffer, std::uint16_t code,
                           std::string_view node, std::size_t requestSize)
{
    return session::SendHostRequest(buffer, session_, code, node, buffer.size(), requestSize);
}

void SessionUserHost::Pump()
{
    QCoreApplication::processEvents();
}

bool LookupNskId(UserHost& host, std::string_view node, std::string_view name, TLookupReply& reply)
{
    std::vector<std::uint8_t> buffer = LookupRequest(name);
    if (!host.Send(buffer, kMsgLookupId, node, kLookupRequestSize))
        return false;
    reply = ParseLookupReply(buffer);
    return true;
}

} // namespace vek::nsk
