/*
 * Connects the user side to the host through a session. SessionUserHost forwards requests to the
 * session's request function, runs waiting Qt events, and exposes the session's message service.
 * Request adds a length check on top of any UserHost: a reply shorter than its whole size is shown
 * as a cut page and turned into a failure. LookupNskId builds message 34 on that, reusing one
 * buffer for the request and the reply.
 */
#include "client/nsk/users/user_host.h"

#include "client/nsk/session_nsk_engine.h"
#include "client/session/logon/vek_session.h"

#include <QCoreApplication>

namespace vek::nsk {

NskReply SessionUserHost::Send(std::span<std::uint8_t> buffer, std::uint16_t code,
                               std::string_view node, std::size_t requestSize)
{
    // The whole buffer's size is given as room for the reply, which overwrites the request in
    // place.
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

NskReply Request(UserHost& host, std::span<std::uint8_t> buffer, std::uint16_t code,
                 std::string_view node, std::size_t requestSize, std::size_t wholeAt)
{
    NskReply reply = host.Send(buffer, code, node, requestSize);
    // Only a reply the host accepted is checked; one holding fewer than wholeAt bytes is marked
    // cut, so callers can tell it from a refused request.
    if (reply.ok && !session::ReplyHolds(reply.received, 0, wholeAt)) {
        ShowCutPage(host.Messages());
        reply.ok = false;
        reply.cut = true;
    }
    return reply;
}

bool LookupNskId(UserHost& host, std::string_view node, std::string_view name, TLookupReply& reply)
{
    std::vector<std::uint8_t> buffer = LookupRequest(name);
    // The reply must reach two bytes past the kind field's offset before it is parsed.
    if (!Request(host, buffer, kMsgLookupId, node, kLookupRequestSize, lookup::kReplyKind + 2).ok)
        return false;
    reply = ParseLookupReply(buffer);
    return true;
}

} // namespace vek::nsk
