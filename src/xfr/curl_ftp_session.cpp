// FtpSession over libcurl; see curl_ftp_session.h.
//
// Each step is one transfer on the same easy handle, so libcurl reuses the logged-on control
// connection: login is a transfer without body on the root, raw commands are QUOTE lines, uploads
// are relative to the working directory that CWD set (curl's own CWD handling is off, NOCWD, so
// it never changes directory behind our back). A reconnect after login is refused: it would log on
// again outside Guardian mode and the subvolume, and store files in the wrong place.
#include "xfr/curl_ftp_session.h"

#include "common/text/percent_encoding.h"
#include "xfr/curl_wiped_heap.h"
#include "xfr/cut_data_guard.h"
#include "xfr/host_address.h"
#include "xfr/line_end_reader.h"
#include "xfr/setup_file_naming.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace vek::xfr {
namespace {

struct SList {
    curl_slist* list = nullptr;
    explicit SList(const std::string& line) { list = curl_slist_append(nullptr, line.c_str()); }
    ~SList() { curl_slist_free_all(list); }
    SList(const SList&) = delete;
    SList& operator=(const SList&) = delete;
};

// Bytes libcurl reads from the file and sends at once: large, as an upload is bulk.
constexpr long kUploadBuffer = 1L << 20;

void GlobalInit()
{
    static const CURLcode once = CurlGlobalInitWiped(CURL_GLOBAL_DEFAULT);
    (void)once;
}

std::uint16_t PortOf(const curl_sockaddr* address)
{
    if (address->family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_port);
    if (address->family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6*>(&address->addr)->sin6_port);
    return 0;
}

// A server's reply as a message may show it: printable characters only, and not without end.
std::string PrintableReply(const char* data, size_t size)
{
    constexpr size_t kLongest = 200;
    std::string_view line(data, size);
    line = line.substr(0, std::min(line.find_first_of("\r\n"), kLongest));
    return PrintableText(line);
}

// A server opens the file when it answers STOR with 1xx, and stores nothing when it refuses STOR at
// once (4xx, 5xx). A STOR without any reply leaves it open whether the file was created.
HostCopy HostCopyAfter(bool storeSent, const std::string& firstReply)
{
    if (!storeSent)
        return HostCopy::None;
    if (firstReply.empty())
        return HostCopy::Unknown;
    return firstReply[0] == '4' || firstReply[0] == '5' ? HostCopy::None : HostCopy::Partial;
}

// True when the server has closed its side of the connection (or it is gone altogether).
bool ServerClosed(int fd)
{
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0)
        return true;
    switch (info.tcpi_state) {
    case TCP_ESTABLISHED:
    case TCP_SYN_SENT:
    case TCP_SYN_RECV:
    case TCP_FIN_WAIT1:
    case TCP_FIN_WAIT2:
        return false;
    default:
        return true;
    }
}

// The longest wait for libcurl's sockets; abort() wakes it at once.
constexpr int kLongestWaitMs = 1000;
// The wait while libcurl watches no socket even after one more call: nothing would end a longer
// one before its limit.
constexpr int kUnwatchedWaitMs = 20;

// True when libcurl watches no socket now. It does so when a step has moved on to one that it
// starts only at its next call (the data connection, after a reply to EPSV that came at once):
// a wait then lasts until its limit, however soon the server answers.
bool WatchesNoSocket(CURLM* multi)
{
    fd_set readable;
    fd_set writable;
    fd_set failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    int highest = -1;
    return curl_multi_fdset(multi, &readable, &writable, &failed, &highest) == CURLM_OK &&
           highest < 0;
}

// The socket's close resets the connection instead of ending it with a FIN.
void ResetOnClose(int fd)
{
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

// True when the handle's control connection runs over TLS now, as libcurl itself has it: not
// what a server's reply claims.
bool ControlConnectionEncrypted(CURL* e)
{
    curl_tlssessioninfo* info = nullptr;
    return curl_easy_getinfo(e, CURLINFO_TLS_SSL_PTR, &info) == CURLE_OK && info &&
           info->backend != CURLSSLBACKEND_NONE && info->internals != nullptr;
}

// Bytes of the local file read before anything goes to the server: a file that opens but cannot
// be read then costs the host nothing, not even the old copy's DELE.
constexpr std::size_t kFirstBlock = 64 * 1024;

// OpenSSL's verification results (X509_V_ERR_*) that a server's certificate most often gets.
CertificateProblem ProblemOf(long verifyResult, std::string_view detail)
{
    switch (verifyResult) {
    case 10: // certificate has expired
        return CertificateProblem::Expired;
    case 9: // certificate is not yet valid
        return CertificateProblem::NotYetValid;
    case 2:  // unable to get issuer certificate
    case 18: // self-signed certificate
    case 19: // self-signed certificate in chain
    case 20: // unable to get local issuer certificate
    case 21: // unable to verify the first certificate
        return CertificateProblem::UnknownIssuer;
    case 62: // host name mismatch
    case 64: // IP address mismatch
        return CertificateProblem::HostMismatch;
    default:
        break;
    }
    // libcurl checks the name itself, after a verification that passed.
    if (detail.find("subject name") != std::string_view::npos ||
        detail.find("host name") != std::string_view::npos)
        return CertificateProblem::HostMismatch;
    return CertificateProblem::Other;
}

} // namespace

CurlFtpSession::CurlFtpSession(FtpOptions options) : options_(std::move(options))
{
    GlobalInit();
}

CurlFtpSession::~CurlFtpSession()
{
    logout();
    for (const Ending& ending : ending_)
        ::close(ending.fd);
}

void CurlFtpSession::ensureHandles()
{
    std::lock_guard lock(multiMutex_);
    if (!multi_)
        multi_ = curl_multi_init();
    if (!easy_)
        easy_ = curl_easy_init();
}

void CurlFtpSession::closeSockets()
{
    // Shut the sockets down first, so closing the handles does not wait for a QUIT reply from a
    // server that has stopped answering. From abort() this also wakes a wait inside libcurl
    // itself (for the reply that ends an upload), which no wake-up of the multi handle reaches.
    std::lock_guard lock(socketsMutex_);
    resetDataLocked();
    for (const curl_socket_t fd : sockets_)
        if (fd != dataServer_)
            ::shutdown(fd, SHUT_RDWR);
}

void CurlFtpSession::resetDataLocked()
{
    // A shutdown would end the upload's data with a FIN, and the server would store the part
    // that came as a complete file. Disconnecting the socket resets the connection instead (and
    // still wakes every wait on it), so the host knows that the file is incomplete.
    if (dataServer_ == CURL_SOCKET_BAD)
        return;
    // The sends that fail now are this end's, not a cut by the server: libcurl sees them.
    UnguardDataConnection(dataServer_);
    ResetOnClose(dataServer_);
    sockaddr unspecified{};
    unspecified.sa_family = AF_UNSPEC;
    // Nothing to do when it fails: the connection is gone already.
    (void)::connect(dataServer_, &unspecified, sizeof unspecified);
}

void CurlFtpSession::logout()
{
    if (aborted_ || !loggedOn_)
        closeSockets();
    {
        std::lock_guard lock(multiMutex_);
        if (easy_)
            curl_easy_cleanup(easy_);
        if (multi_)
            curl_multi_cleanup(multi_);
        easy_ = nullptr;
        multi_ = nullptr;
    }
    {
        std::lock_guard lock(socketsMutex_);
        sockets_.clear();
        control_ = CURL_SOCKET_BAD;
    }
    password_.clear();
    loggedOn_ = false;
    encrypted_ = false;
    aborted_ = false;
}

void CurlFtpSession::abort()
{
    aborted_ = true;
    closeSockets();
    std::lock_guard lock(multiMutex_);
    if (multi_)
        curl_multi_wakeup(multi_);
}

curl_socket_t CurlFtpSession::openSocket(void* self, curlsocktype purpose, curl_sockaddr* address)
{
    auto* session = static_cast<CurlFtpSession*>(self);
    if (purpose == CURLSOCKTYPE_IPCXN && session->loggedOn_ && PortOf(address) == session->port_)
        return CURL_SOCKET_BAD;
    const curl_socket_t fd = ::socket(address->family, address->socktype, address->protocol);
    if (fd != CURL_SOCKET_BAD) {
        std::lock_guard lock(session->socketsMutex_);
        session->sockets_.insert(fd);
        if (purpose == CURLSOCKTYPE_IPCXN && PortOf(address) == session->port_)
            session->control_ = fd;
        else if (purpose == CURLSOCKTYPE_IPCXN && session->upload_) {
            session->dataSocket_ = fd;
            session->dataServer_ = fd;
            GuardDataConnection(fd);
            // An abort that came before found no data connection to reset; registered before
            // the flag is looked at, so an abort either sees the socket or is seen here.
            if (session->aborted_)
                ResetOnClose(fd);
        }
    }
    return fd;
}

size_t CurlFtpSession::readUpload(char* buffer, size_t size, size_t count, void* self)
{
    auto* session = static_cast<CurlFtpSession*>(self);
    session->dataFlowing_ = true;
    // The server took nothing for the stall time: an abort, as libcurl would otherwise wait for
    // a reply to the upload as well, for another time-out.
    if (session->dataStalled_)
        return CURL_READFUNC_ABORT;
    // The server cut the data connection off: the file ends here, so libcurl reads the reply.
    if (session->dataCut_ || DataConnectionCut(session->dataSocket_)) {
        session->dataCut_ = true;
        return 0;
    }
    LineEndReader* reader = session->upload_;
    const size_t got = reader->read(buffer, size * count);
    if (reader->failed())
        return CURL_READFUNC_ABORT;
    session->uploadWhole_ = got == 0;
    return got;
}

void CurlFtpSession::watchData(CURL* e)
{
    int queued = 0;
    {
        std::lock_guard lock(socketsMutex_);
        if (dataServer_ == CURL_SOCKET_BAD)
            return;
        if (DataConnectionCut(dataServer_)) {
            dataCut_ = true;
            return;
        }
        if (::ioctl(dataServer_, SIOCOUTQ, &queued) != 0)
            queued = 0;
    }
    // What libcurl has sent, less what still sits in the socket's queue unacknowledged, is what
    // the server's side has taken. Over TLS both count the records' few bytes of framing too.
    curl_off_t sent = 0;
    curl_easy_getinfo(e, CURLINFO_SIZE_UPLOAD_T, &sent);
    const Clock::time_point now = Clock::now();
    const curl_off_t taken = std::max<curl_off_t>(0, sent - queued);
    // Only data that the server does not take counts as a stall, from when it began to wait; an
    // idle connection waits for libcurl, whose own time-outs hold.
    if (!dataWaiting_ && queued > 0)
        lastTaken_ = now;
    dataWaiting_ = queued > 0;
    if (static_cast<std::uint64_t>(taken) > dataTaken_) {
        dataTaken_ = static_cast<std::uint64_t>(taken);
        lastTaken_ = now;
        lastHeard_ = now;
    }
    if (dataWaiting_ && now - lastTaken_ >= options_.stallTime)
        dataStalled_ = true;
    if (upload_ && progress_ && *progress_) {
        const std::uint64_t done = std::min(dataTaken_, upload_->consumed());
        if (done != progressShown_) {
            progressShown_ = done;
            (*progress_)(done, upload_->size());
        }
    }
}

int CurlFtpSession::closeSocket(void* self, curl_socket_t fd)
{
    auto* session = static_cast<CurlFtpSession*>(self);
    if (fd == session->dataSocket_) {
        std::lock_guard lock(session->socketsMutex_);
        session->sockets_.erase(fd);
        session->dataCut_ = session->dataCut_ || DataConnectionCut(fd);
        // libcurl ends the data connection the same way whether the file went whole or the
        // upload was given up (a read error, a time-out): only the first may end in a FIN,
        // or the server would store the part that came as the complete file.
        if (!session->uploadWhole_)
            session->resetDataLocked();
        UnguardDataConnection(fd);
        session->dataSocket_ = CURL_SOCKET_BAD;
        session->dataServer_ = CURL_SOCKET_BAD;
        return ::close(fd);
    }
    // Forgotten before it is closed, so abort() never shuts down a number reused meanwhile.
    std::lock_guard lock(session->socketsMutex_);
    session->sockets_.erase(fd);
    if (fd == session->control_) {
        session->control_ = CURL_SOCKET_BAD;
        // The copy keeps the connection open for awaitEndedSessions(); the shutdown still tells
        // the server that this end is closed, as the close alone no longer would.
        ::shutdown(fd, SHUT_WR);
        // The server has the stall time from when it last answered or took data to end the
        // session (one that took no data for the stall time has had it), and never more than
        // the response time-out from now.
        const Clock::time_point now = Clock::now();
        Clock::time_point heard = session->lastHeard_;
        if (session->dataStalled_)
            heard = std::min(heard, now - session->options_.stallTime);
        const Clock::time_point deadline =
            std::min(heard + session->options_.stallTime, now + session->options_.responseTimeout);
        if (const int copy = ::dup(fd); copy >= 0)
            session->ending_.push_back({copy, deadline});
        session->pruneEnding();
    }
    return ::close(fd);
}

void CurlFtpSession::pruneEnding()
{
    std::erase_if(ending_, [](const Ending& ending) {
        if (!ServerClosed(ending.fd))
            return false;
        ::close(ending.fd);
        return true;
    });
}

bool CurlFtpSession::connected() const
{
    std::lock_guard lock(socketsMutex_);
    return loggedOn_ && !aborted_ && control_ != CURL_SOCKET_BAD;
}

bool CurlFtpSession::awaitEndedSessions()
{
    bool allEnded = true;
    while (true) {
        {
            std::lock_guard lock(socketsMutex_);
            pruneEnding();
            // Not waited for again: the next wait is for the sessions cut off after this.
            const Clock::time_point now = Clock::now();
            std::erase_if(ending_, [&](const Ending& ending) {
                if (!aborted_ && now < ending.deadline)
                    return false;
                ::close(ending.fd);
                allEnded = false;
                return true;
            });
            if (ending_.empty())
                return allEnded;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::chrono::milliseconds CurlFtpSession::endingWait()
{
    std::lock_guard lock(socketsMutex_);
    pruneEnding();
    Clock::time_point last = Clock::now();
    const Clock::time_point now = last;
    for (const Ending& ending : ending_)
        last = std::max(last, ending.deadline);
    return std::chrono::ceil<std::chrono::milliseconds>(last - now);
}

void CurlFtpSession::Watch::reset(std::string_view start)
{
    command = start;
    sent = false;
    reply.clear();
}

void CurlFtpSession::Watch::sending(std::string_view line)
{
    if (!command.empty() && line.substr(0, command.size()) == command)
        sent = true;
}

void CurlFtpSession::Watch::replied(const std::string& line)
{
    if (sent && reply.empty())
        reply = line;
}

// Keeps the server's reply lines; of what is sent it only notes that the watched commands went
// out, and keeps nothing (PASS holds the password).
int CurlFtpSession::trace(CURL* e, curl_infotype type, char* data, size_t size, void* self)
{
    auto* session = static_cast<CurlFtpSession*>(self);
    if (type == CURLINFO_HEADER_OUT) {
        const std::string_view line(data, size);
        session->watch_.sending(line);
        session->replaceWatch_.sending(line);
        // Whether the logon itself is readable on the path: what the connection carries it
        // over, whatever the server has said about encryption.
        if (line.substr(0, 5) == "USER ")
            session->encrypted_ = ControlConnectionEncrypted(e);
    }
    if (type != CURLINFO_HEADER_IN || size < 3)
        return 0;
    session->lastHeard_ = Clock::now();
    session->lastReply_ = PrintableReply(data, size);
    session->watch_.replied(session->lastReply_);
    session->replaceWatch_.replied(session->lastReply_);
    return 0;
}

FtpStatus CurlFtpSession::perform(const std::string& url, const Setup& setup,
                                  std::string_view watch)
{
    if (aborted_)
        return {FtpError::Aborted, "aborted"};
    ensureHandles();
    CURL* e = easy_;
    curl_easy_reset(e);
    errorBuffer_[0] = '\0';
    lastReply_.clear();
    watch_.reset(watch);
    replaceWatch_.reset({});
    dataCut_ = false;
    dataStalled_ = false;
    dataFlowing_ = false;
    dataWaiting_ = false;
    dataTaken_ = 0;
    progressShown_ = 0;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(e, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, password_.c_str());
    curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options_.connectTimeout.count()));
    const long responseSeconds =
        std::max<long>(1, static_cast<long>((options_.responseTimeout.count() + 999) / 1000));
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, responseSeconds);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options_.stallTime.count()));
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &CurlFtpSession::openSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &CurlFtpSession::closeSocket);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &CurlFtpSession::trace);
    curl_easy_setopt(e, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(e, CURLOPT_USE_SSL, useSsl_);
    curl_easy_setopt(e, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    if (tlsCapped_)
        curl_easy_setopt(e, CURLOPT_SSLVERSION,
                         static_cast<long>(CURL_SSLVERSION_DEFAULT) |
                             static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
    if (!options_.caFile.empty())
        curl_easy_setopt(e, CURLOPT_CAINFO, options_.caFile.c_str());
    setup(e);

    curl_multi_add_handle(multi_, e);
    CURLcode result = CURLE_OK;
    bool done = false;
    bool calledAgain = false; // the last call was made at once, as libcurl watched no socket
    while (!done) {
        int running = 0;
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
            if (msg->msg == CURLMSG_DONE) {
                result = msg->data.result;
                done = true;
            }
        }
        if (done)
            break;
        if (aborted_) {
            closeSockets();
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        watchData(e);
        // The server took no data for the stall time: waiting for its reply as well would cost
        // another time-out. The upload and its session are given up now.
        if (dataStalled_) {
            closeSockets();
            result = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        // libcurl's next step waits for nothing yet: it starts at the next call, at once. Should
        // it still watch no socket after that, the wait is kept short.
        int timeout = kLongestWaitMs;
        if (WatchesNoSocket(multi_)) {
            if (!calledAgain) {
                calledAgain = true;
                continue;
            }
            timeout = kUnwatchedWaitMs;
        }
        calledAgain = false;
        const int ownLimit = timeout;
        curl_waitfd extraFds[1] = {};
        unsigned extraCount = 0;
        // Until an upload's bytes flow, libcurl may watch only the data connection, for its
        // TLS handshake, which a server such as vsftpd answers only after STOR; the replies that
        // lead there come on the control connection, and wake the wait too.
        if (!dataFlowing_) {
            std::lock_guard lock(socketsMutex_);
            if (control_ != CURL_SOCKET_BAD)
                extraFds[extraCount++] = {control_, CURL_WAIT_POLLIN, 0};
        }
        // Bytes that wait for the server end the wait in time to see a stall.
        if (dataWaiting_) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                lastTaken_ + options_.stallTime - Clock::now());
            timeout = std::clamp(static_cast<int>(left.count()), 1, timeout);
        }
        // A wait that libcurl's own timer or the stall time ends has its reason.
        long curlTimer = -1;
        curl_multi_timeout(multi_, &curlTimer);
        const bool idleUntilLimit = timeout == ownLimit && (curlTimer < 0 || curlTimer >= timeout);
        int ready = 0;
        curl_multi_poll(multi_, extraFds, extraCount, timeout, &ready);
        if (ready == 0 && idleUntilLimit && !aborted_)
            ++idleWaits_;
    }
    if (dataStalled_ && result != CURLE_OK)
        result = CURLE_OPERATION_TIMEDOUT;
    long osErrno = 0;
    curl_easy_getinfo(e, CURLINFO_OS_ERRNO, &osErrno);
    long verifyResult = 0;
    curl_easy_getinfo(e, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
    curl_multi_remove_handle(multi_, e);
    FtpStatus status = mapResult(result, verifyResult);
    if (dataStalled_) {
        const auto seconds = options_.stallTime.count();
        status.detail = "it took no data for " + std::to_string(seconds) +
                        (seconds == 1 ? " second" : " seconds");
    }
    if (!status.ok()) {
        status.reply = lastReply_;
        // A refused or unreachable connection says best what the system said.
        if (status.error == FtpError::Connect && osErrno != 0)
            status.detail = std::strerror(static_cast<int>(osErrno));
    }
    return status;
}

FtpStatus CurlFtpSession::mapResult(CURLcode code, long verifyResult) const
{
    if (code == CURLE_OK)
        return {};
    std::string detail = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(code);
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION: {
        FtpStatus failed{FtpError::TlsFailed, detail};
        failed.certificate = ProblemOf(verifyResult, detail);
        return failed;
    }
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
        return {FtpError::Passive, detail};
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        return {FtpError::Connect, detail};
    case CURLE_LOGIN_DENIED:
        return {FtpError::Login, detail};
    case CURLE_USE_SSL_FAILED:
        return {FtpError::TlsRefused, detail};
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return {FtpError::TlsFailed, detail};
    case CURLE_OPERATION_TIMEDOUT:
        return {FtpError::Timeout, detail};
    case CURLE_ABORTED_BY_CALLBACK:
        return {aborted_ ? FtpError::Aborted : FtpError::LocalFile, detail};
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
    case CURLE_PARTIAL_FILE: // the server's last reply says why: 426, 451, 552
    case CURLE_REMOTE_ACCESS_DENIED:
        return {FtpError::Refused, detail};
    case CURLE_READ_ERROR:
        return {FtpError::LocalFile, detail};
    default:
        return {FtpError::Other, detail};
    }
}

FtpStatus CurlFtpSession::login(FtpLogin login)
{
    // An abort that came before this step started still ends it (logout() clears it).
    loggedOn_ = false;
    encrypted_ = false;
    baseUrl_ = "ftp://" + UrlHost(login.host) + ":" + std::to_string(login.port) + "/";
    port_ = login.port;
    user_ = login.user;
    // Under `try` the password goes in the clear only after the user has agreed to it.
    useSsl_ = options_.tls == FtpTls::Off || (options_.tls == FtpTls::Try && login.clearAllowed)
                  ? CURLUSESSL_NONE
                  : CURLUSESSL_ALL;
    password_ = std::move(login.password);
    FtpStatus status = perform(baseUrl_, [](CURL* e) { curl_easy_setopt(e, CURLOPT_NOBODY, 1L); });
    if (!status.ok()) {
        logout();
        if (status.error == FtpError::Aborted)
            aborted_ = true; // still aborted for the caller's later steps
        return status;
    }
    loggedOn_ = true;
    return status;
}

FtpStatus CurlFtpSession::quote(const std::string& line, std::string_view watch)
{
    const SList list(line);
    return perform(
        baseUrl_,
        [&list](CURL* e) {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
            curl_easy_setopt(e, CURLOPT_QUOTE, list.list);
        },
        watch);
}

FtpStatus CurlFtpSession::command(std::string_view line)
{
    // "*" tells libcurl to go on whatever the reply says: callers do not examine it.
    return quote("*" + std::string(line));
}

FtpStatus CurlFtpSession::checkedQuote(const std::string& line, std::string_view watch,
                                       const char* refusal)
{
    // With "*", as libcurl would close the connection on a refusal (no QUIT could end the
    // session, and nothing more could be sent over it); the reply decides instead.
    FtpStatus status = quote("*" + line, watch);
    if (!status.ok())
        return status;
    if (watch_.reply.empty() || watch_.reply[0] != '2')
        return {FtpError::Refused, refusal, watch_.reply};
    return {};
}

FtpStatus CurlFtpSession::changeWorkingDir(std::string_view dir)
{
    return checkedQuote("CWD " + std::string(dir), "CWD ", "the server refused the subvolume");
}

FtpStatus CurlFtpSession::deleteFile(std::string_view name)
{
    return checkedQuote("DELE " + std::string(name), "DELE ", "the server did not delete the file");
}

FtpStatus CurlFtpSession::storeFile(const std::filesystem::path& localPath,
                                    std::string_view remoteName, std::string_view replaces,
                                    const UploadProgress& progress)
{
    if (aborted_)
        return {FtpError::Aborted, "aborted"};
    // Opened and read from before anything is sent: a file that cannot be read costs the host
    // nothing.
    LineEndReader reader(localPath, !binary_);
    if (!reader.isOpen())
        return {FtpError::LocalFile, "cannot open " + PrintableText(localPath.string()) + ": " +
                                         std::strerror(reader.error())};
    const auto unreadable = [&] {
        return FtpStatus{FtpError::LocalFile, "cannot read " + PrintableText(localPath.string()) +
                                                  ": " + std::strerror(reader.error())};
    };
    if (!reader.readAhead(kFirstBlock))
        return unreadable();
    if (progress)
        progress(0, reader.size());
    const bool text = !binary_;
    // libcurl sends the pre-transfer commands once the data connection stands, just before STOR,
    // so no old copy goes when passive mode or the data connection fails. "*": its refusal
    // (no old file) does not stop the upload.
    const SList deleteOld("*DELE " + std::string(replaces));
    upload_ = &reader;
    progress_ = &progress;
    uploadWhole_ = false;
    FtpStatus status = perform(
        baseUrl_ + common::PercentEncode(remoteName),
        [this, text, &deleteOld, replaces](CURL* e) {
            curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, text ? 1L : 0L);
            curl_easy_setopt(e, CURLOPT_READFUNCTION, &CurlFtpSession::readUpload);
            curl_easy_setopt(e, CURLOPT_READDATA, this);
            curl_easy_setopt(e, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBuffer);
            if (!replaces.empty()) {
                curl_easy_setopt(e, CURLOPT_PREQUOTE, deleteOld.list);
                replaceWatch_.reset("DELE ");
            }
        },
        "STOR ");
    // The server's reply to the whole file says it took every byte.
    if (status.ok() && progress && reader.consumed() != progressShown_)
        progress(reader.consumed(), reader.size());
    upload_ = nullptr;
    progress_ = nullptr;
    // The file ended early: whatever the server answered, it does not hold all of it.
    if (status.ok() && dataCut_)
        status = {FtpError::DataLost, "the server cut off the data connection", lastReply_};
    if (status.ok())
        return status;
    status.left = HostCopyAfter(watch_.sent, watch_.reply);
    status.oldCopyDeleted = !replaceWatch_.reply.empty() && replaceWatch_.reply[0] == '2';
    status.storeSent = watch_.sent;
    // libcurl may keep a control connection that the server closed, and find it dead only at the
    // next step, which must not be another upload over it but a new logon.
    bool controlLost = false;
    {
        std::lock_guard lock(socketsMutex_);
        controlLost = control_ == CURL_SOCKET_BAD || ServerClosed(control_);
    }
    if (controlLost)
        loggedOn_ = false;
    if (reader.failed()) {
        const FtpStatus failed = status;
        status = unreadable();
        status.left = failed.left;
        status.oldCopyDeleted = failed.oldCopyDeleted;
        status.storeSent = failed.storeSent;
    }
    // Its data connection's TLS session was refused: however libcurl saw the end of it.
    else if (useSsl_ == CURLUSESSL_ALL && watch_.sent && lastReply_.rfind("522", 0) == 0) {
        status.error = FtpError::DataTlsRefused;
        status.reply = lastReply_;
    }
    // A broken or refused connection in this step is the data connection's while the control
    // connection still stands; when that went too, the session is lost, whatever the server's
    // last line said before it went (a server that dies may still write one).
    else if (status.error == FtpError::Connect && !controlLost)
        status.error = FtpError::DataLost;
    else if (controlLost && status.error != FtpError::Aborted &&
             status.error != FtpError::Timeout) {
        status.error = FtpError::Connect;
        // A preliminary reply says nothing of how the connection ended; the system does.
        if (status.reply.rfind('1', 0) == 0)
            status.reply.clear();
    }
    return status;
}

} // namespace vek::xfr
