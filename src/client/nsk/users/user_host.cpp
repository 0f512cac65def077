#include "client/nsk/users/user_host.h"

#include "client/nsk/session_nsk_engine.h"
#include "client/session/logon/vek_session.h"

#include <QCoreApplication>

namespace vek::nsk {

NskReply SessionUserHost::Send(std::span<std::uint8_t> buffer, std::uint16_t code,
                               std::string_view node, std::size_t requestSize)
{
    return SendSessionRequest(session_, buffer, code, node, true, buffer.size(), requestSize);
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
    const NskReply sent = host.Send(buffer, kMsgLookupId, node, kLookupRequestSize);
    if (!sent.ok)
        return false;
    if (!session::ReplyHolds(sent.received, 0, lookup::kReplyKind + 2)) {
        ShowCutPage(host.Messages());
        return false;
    }
    reply = ParseLookupReply(buffer);
    return true;
}

} // namespace vek::nsk
