// What the session's files share about a socket's connection; see curl_socket_callbacks.cpp.
#pragma once

namespace vek::xfr {

// True when the server has closed its side of the connection (or it is gone altogether).
bool ServerClosed(int fd);

} // namespace vek::xfr
