// The host field takes only literal addresses, never a name to look up.
#pragma once

#include <string>
#include <string_view>

namespace vek::xfr {

// 4 for an IPv4 literal (four dotted decimal numbers), 6 for an IPv6 literal (a zone such as
// fe80::1%lo is allowed, so a link-local address can be reached), 0 for anything else.
int CheckHostAddress(std::string_view host);

// The host as it goes into an FTP URL: IPv6 in brackets with the zone's % encoded.
std::string UrlHost(std::string_view host);

} // namespace vek::xfr
