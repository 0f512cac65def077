// The status record of VC_Error.
#include "comm/connection/comm_status.h"

#include "comm/error_text.h"
#include "comm/util/text.h"

#include <algorithm>
#include <cstring>

namespace vek::comm {

void FillCommStatus(const TcpPort& p, TCommStatus& status)
{
    status.Ecode = static_cast<std::int16_t>(p.ecode);
    status.ReadStatus = static_cast<std::uint16_t>(p.readStatus);
    status.WriteStatus = static_cast<std::uint16_t>(p.writeStatus);
    status.OpenStatus = static_cast<std::uint16_t>(p.openStatus);
    status.ConnStatus = static_cast<std::uint16_t>(p.connStatus);
    status.Detail = static_cast<std::uint16_t>(p.detail);
    // Put together in the record itself: a caller reads the record after every step, and the
    // text needs no string of its own.
    BoundedText text{status.Text, sizeof status.Text};
    AppendPiece(text, p.errorMessage);
    // Each code's line is cut to 254 characters.
    const auto line = [&text](std::string_view label, std::int32_t code) {
        AppendPiece(text, label);
        BoundedText cut{text.data + text.used, std::min<std::size_t>(254, text.room - text.used)};
        AppendErrorText(cut, static_cast<std::uint16_t>(code), "");
        text.used += cut.used;
    };
    if (p.winsockError != 0)
        line("\r\nWinsock Error:", p.winsockError);
    line("\r\nEcode:", p.ecode);
    if (p.detail != p.winsockError)
        line("\r\nDetail:", p.detail);
    status.TextLength = static_cast<std::uint8_t>(text.used);
}

} // namespace vek::comm
