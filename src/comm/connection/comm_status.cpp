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
    const auto line = [](std::uint32_t code) {
        return std::string(Left(ErrorText(static_cast<std::uint16_t>(code), ""), 254));
    };
    std::string text = p.errorMessage;
    if (p.winsockError != 0)
        text += "\r\nWinsock Error:" + line(static_cast<std::uint32_t>(p.winsockError));
    text += "\r\nEcode:" + line(static_cast<std::uint32_t>(p.ecode));
    if (p.detail != p.winsockError)
        text += "\r\nDetail:" + line(static_cast<std::uint32_t>(p.detail));
    const std::size_t n = std::min<std::size_t>(text.size(), sizeof status.Text);
    status.TextLength = static_cast<std::uint8_t>(n);
    std::memcpy(status.Text, text.data(), n);
}

} // namespace vek::comm
