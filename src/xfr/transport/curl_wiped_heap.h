// libcurl's process-wide set-up over a heap that wipes what libcurl frees. libcurl copies the FTP
// password into buffers of its own for every transfer (the option's copy, the connection's, the
// PASS line it sends) and would free them as they are, where a read of the running program's
// memory finds them long after the logon.
#pragma once

#include <curl/curl.h>

namespace vek::xfr {

// curl_global_init(flags) with allocators that wipe every block before it goes back to the heap,
// the old block of a realloc that has to move included. Must come before any other libcurl call
// of the process, as curl_global_init itself; it is kept to the one call that libcurl needs.
CURLcode CurlGlobalInitWiped(long flags);

} // namespace vek::xfr
