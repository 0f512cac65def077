// Literal address checks; see host_address.h.
#include "xfr/host_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace vek::xfr {

// IPv4 is tried first with inet_pton, which takes only the four-part dotted decimal form;
// everything else must parse as a numeric IPv6 address, or the result is 0.
int CheckHostAddress(std::string_view host)
{
    const std::string text(host);
    if (text.empty() || text.size() != host.size())
        return 0;
    in_addr v4{};
    if (::inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return 4;
    addrinfo hints{};
    hints.ai_family = AF_INET6;
    // AI_NUMERICHOST makes getaddrinfo parse the text as a numeric address only, so no name is
    // ever looked up; a zone suffix such as %lo is accepted there.
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* found = nullptr;
    if (::getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0)
        return 0;
    ::freeaddrinfo(found);
    return 6;
}

std::string UrlHost(std::string_view host)
{
    // Any colon marks an IPv6 literal; an IPv4 address goes into the URL unchanged.
    if (host.find(':') == std::string_view::npos)
        return std::string(host);
    std::string out = "[";
    for (const char c : host) {
        // Example: fe80::1%lo becomes [fe80::1%25lo], since a bare % would start a percent-escape
        // in the URL.
        if (c == '%')
            out += "%25";
        else
            out += c;
    }
    return out + "]";
}

} // namespace vek::xfr
