// The session as the request functions see it: its connection object, its home node (where a
// request without a node goes), the busy state and the message boxes, and the check of a reply
// header that the session's own messages use.
#pragma once

#include "client/session/busy_control.h"
#include "client/session/vek_serv.h"
#include "common/window/message_service.h"

#include <span>
#include <string>
#include <string_view>

namespace vek::session {

class TVekSession {
public:
    TVekSession(TVekServ& serv, BusyControl& busy, common::MessageService& messages)
        : serv_(serv), busy_(busy), messages_(messages)
    {}

    TVekServ& Serv() { return serv_; }
    BusyControl& Busy() { return busy_; }
    common::MessageService& Messages() { return messages_; }

    // The node the logon reply named.
    const std::string& HomeNode() const { return homeNode_; }
    void SetHomeNode(std::string_view node) { homeNode_ = node; }

    // Reads the reply header of the request just completed into `statusOut` (-1 when there is
    // none). A status outside accepted[0..lastIndex] has its host text (at most 255 characters)
    // fetched into `text` unless `noText`; the text is never shown here. A header that cannot be
    // read clears the busy state and shows the library's record, except a text cut to its room.
    void CheckReplyHeader(const TCommStatus& status, int& statusOut, int lastIndex,
                          std::span<const int> accepted, bool noText, std::string* text = nullptr);

private:
    TVekServ& serv_;
    BusyControl& busy_;
    common::MessageService& messages_;
    std::string homeNode_;
};

} // namespace vek::session
