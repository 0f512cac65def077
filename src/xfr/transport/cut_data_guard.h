// Keeps a server's cut of an upload's data connection from reaching libcurl as a send error.
//
// libcurl takes any send error on a data connection for a broken control connection: it closes
// that too, without QUIT and without reading the server's reply to the cut-off upload. libcurl
// sends the file over the data connection itself (its bytes are copied once, as by curl), so the
// error is caught where it arises: this program's send(), which libcurl's sends reach first,
// takes a send into a guarded socket that failed because the server cut the connection off
// (EPIPE, ECONNRESET) for one that went, and notes the cut. The upload then ends the file early
// (DataConnectionCut()), and libcurl reads the server's reply (426) and keeps the control
// connection for the next file and its QUIT.
#pragma once

namespace vek::xfr {

// Guards `fd` until UnguardDataConnection(fd). A few sockets at a time: one more is not
// guarded, and a cut of it ends its session.
void GuardDataConnection(int fd);
void UnguardDataConnection(int fd);
// True once a send into the guarded `fd` failed because the server cut the connection off.
bool DataConnectionCut(int fd);

} // namespace vek::xfr
