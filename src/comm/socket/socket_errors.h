// Socket error numbers as the gateway library has always reported them (the Winsock numbering),
// so that codes, details and texts are the same whatever the platform's own numbers are.
#pragma once

#include <cstdint>

namespace vek::comm {

constexpr std::int32_t kWsaEaddrnotavail = 10049;
constexpr std::int32_t kWsaEconnreset = 10054;
constexpr std::int32_t kWsaEtimedout = 10060;
constexpr std::int32_t kWsaEconnrefused = 10061;
constexpr std::int32_t kWsaEmfile = 10024;
constexpr std::int32_t kWsaEnobufs = 10055;
constexpr std::int32_t kWsaHostNotFound = 11001;
constexpr std::int32_t kWsaTryAgain = 11002;

// The socket error number for a POSIX errno value; an errno without a counterpart keeps its own
// value, so it still shows in the detail.
std::int32_t SocketErrorFromErrno(int err);

// The socket error number for a getaddrinfo result (EAI_*); EAI_SYSTEM uses errno.
std::int32_t SocketErrorFromResolver(int eai, int err);

} // namespace vek::comm
