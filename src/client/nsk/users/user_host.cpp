#include "client/nsk/users/user_host.h"

#include "client/session/logon/vek_session.h"
#include "client/session/road/host_request.h"

#include <QCoreApplication>
#include <algorithm>

namespace vek::nsk {

NskReply SessionUserHost::Send(std::span<std::uint8_t> buffer, std::uint16_t code,
                               std::string_view node, std::size_t requestSize)
{
    NskReply reply;
    reply.ok = session::SendHostRequest(buffer, session_, code, node, buffer.size(), requestSize);
    reply.received =
        reply.ok ? std::min<std::size_t>(session_.Serv().BytesReceived(), buffer.size()) : 0;
    return reply;
}

void SessionUserHost::Pump()
{
    QCoreApplication::processEvents();
}

common::MessageService& SessionUserHost::Messages()
{
    return session_.Messages();
}

bool LookupNskId(UserHost& host, std::string_view node, std::string_view name, TLookupReply& reply)
{
    std::vector<std::uint8_t> buffer = LookupRequest(name);
    if (!host.Send(buffer, kMsgLookupId, node, kLookupRequestSize).ok)
        return false;
    reply = ParseLookupReply(buffer);
    return true;
}

} // namespace vek::nsk
