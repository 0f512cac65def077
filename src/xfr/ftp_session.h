// The FTP client as the upload road and the transfer dialog use it: one logged-on control
// connection at a time, raw commands whose replies are not examined, a working directory, text or
// binary mode, direct uploads from disk, and an abort that may come from another thread.
#pragma once

#include "platform/secrets/secret_string.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace vek::xfr {

// Encryption of the control and data connections (explicit FTPS, AUTH TLS).
enum class FtpTls {
    Off,     // plain FTP; user and password travel in the clear
    Try,     // AUTH TLS first; plain FTP when the server refuses AUTH and the user agrees
    Require, // AUTH TLS or no logon at all
};

struct FtpOptions {
    FtpTls tls = FtpTls::Try;
    std::string caFile; // extra trusted certificates (PEM), besides the system's
    // Per step, never for a whole transfer, so large files are not cut off.
    std::chrono::milliseconds connectTimeout{60000};
    std::chrono::milliseconds responseTimeout{60000};
    std::chrono::seconds stallTime{60}; // no data moving for this long ends an upload
};

struct FtpLogin {
    std::string host; // a literal address
    std::uint16_t port = 21;
    std::string user;
    platform::SecretString password;
    // With FtpTls::Try: the user agreed to log on unencrypted, so the logon goes in plain FTP.
    // Without it a server that refuses AUTH gets no USER or PASS (TlsRefused).
    bool clearAllowed = false;
};

enum class FtpError {
    None,
    Connect,    // no connection (refused, unreachable)
    Login,      // user or password refused
    TlsRefused, // the server refused AUTH, and a plain logon was neither allowed nor agreed to
    TlsFailed,  // the TLS handshake or the certificate check failed
    Timeout,    // no reply or no progress within the time-outs
    Aborted,    // Abort() was called
    Refused,    // the server refused the command or the upload
    Passive,    // the server refused passive mode (EPSV and PASV), so no data connection
    DataLost,   // the data connection could not be made or broke during the upload
    // The server refused the TLS session of an upload's data connection (522) and stored
    // nothing; vsftpd then ends the session.
    DataTlsRefused,
    LocalFile, // the local file could not be read
    Other,
};

// Why a certificate did not verify, for advice that fits it.
enum class CertificateProblem {
    None,
    Expired,       // its validity has ended
    NotYetValid,   // its validity has not begun (or a clock is wrong)
    HostMismatch,  // it does not name the address that was connected to
    UnknownIssuer, // no trusted authority signed it (self-signed, or its authority unknown)
    Other,
};

// What a failed upload may have left on the host, as the server's replies to STOR tell it.
enum class HostCopy {
    None,    // STOR was not sent, or the server refused it before storing anything
    Partial, // the server had begun to store the file (a 1xx reply): a truncated copy is there
    Unknown, // STOR went out and no reply came: the server may have opened the file
};

struct FtpStatus {
    FtpStatus() = default;
    FtpStatus(FtpError e, std::string d = {}, std::string r = {})
        : error(e), detail(std::move(d)), reply(std::move(r))
    {}

    FtpError error = FtpError::None;
    std::string detail; // what the client library or the system said; never holds a password
    std::string reply;  // the server's last reply line, when the failure came with one
    HostCopy left = HostCopy::None;                            // of a failed upload
    CertificateProblem certificate = CertificateProblem::None; // with TlsFailed
    bool oldCopyDeleted = false; // of an upload: the server deleted the file it was to replace
    bool storeSent = false;      // of an upload: its STOR went out
    bool Ok() const { return error == FtpError::None; }
};

// How far an upload has come: `done` of its local file's `size` bytes (size 0: not known) are with
// the server, as its side of the data connection acknowledged them. Called on the uploading thread.
using UploadProgress = std::function<void(std::uint64_t done, std::uint64_t size)>;

class FtpSession {
public:
    virtual ~FtpSession() = default;

    // Ends any earlier session (QUIT when the connection is still fine) and forgets the password.
    virtual void Logout() = 0;
    // Connects and logs on; true only when logged on.
    virtual FtpStatus Login(FtpLogin login) = 0;
    // True when the logged-on control connection is encrypted.
    virtual bool Encrypted() const = 0;
    // True while the logged-on control connection stands: a step that broke it (a data
    // connection cut mid-way, a time-out) or an abort ends it, and only a new login goes on.
    virtual bool Connected() const = 0;
    // Sends one raw command line; the reply is not examined, only whether it could be sent.
    virtual FtpStatus Command(std::string_view line) = 0;
    // Fails with the server's reply when it refuses; the connection stays logged on.
    virtual FtpStatus ChangeWorkingDir(std::string_view dir) = 0;
    // Deletes a file in the working directory; fails when the server refuses.
    virtual FtpStatus DeleteFile(std::string_view name) = 0;
    // Takes effect with the next upload.
    virtual void SetBinaryMode(bool binary) = 0;
    // Caps TLS at version 1.2 for the connections made from now on, or lifts the cap. A server
    // may let a data connection in only when it resumes the control connection's TLS session:
    // TLS 1.3 resumes with tickets that such a server takes once each, and the next one comes
    // inside a data connection that an upload closes straight after its data; TLS 1.2 resumes
    // one session by its ID as often as needed.
    virtual void CapTlsAt12(bool capped) = 0;
    // Uploads the local file under the remote name in the working directory, without resuming.
    // `replaces` (when not empty) is the old file to delete first, with a DELE whose refusal does
    // no harm: it goes only once the local file's first bytes are read and the data connection
    // stands, so a file that cannot follow never costs the host its old copy. An upload that ends
    // early is cut off as an abort, so the server never takes it for a complete file.
    // `progress` (when set) follows what the server has taken of the file, not its reading.
    virtual FtpStatus StoreFile(const std::filesystem::path& localPath, std::string_view remoteName,
                                std::string_view replaces, const UploadProgress& progress) = 0;
    // Ends the current step at once and closes the connections; later steps fail until the next
    // logout. The only call that may come from another thread while a step runs, and it is never
    // lost: a step that starts after it fails at once.
    virtual void Abort() = 0;
    // Waits until the server has ended every earlier control connection of this session that
    // was cut off rather than ended with QUIT (an abort ends the wait). A host keeps the file of a
    // cut-off upload open until it has ended that session, and refuses to delete it meanwhile.
    // Each is waited for until the stall time has passed since the server last answered or took
    // data over it (a server that stalled is not given that time twice), and at most the
    // response time-out from when it was cut off. False when some did not end in time.
    virtual bool AwaitEndedSessions() = 0;
    // How long AwaitEndedSessions() would wait at most, from now; zero when nothing is left to
    // wait for.
    virtual std::chrono::milliseconds EndingWait() = 0;
};

} // namespace vek::xfr
