// The loop that drives each step of a CurlFtpSession through libcurl's multi handle, and the
// callbacks it serves while a step runs: the file's bytes, the watch on the data connection, and
// the trace of the server's replies; see curl_ftp_session.h.
#include "xfr/line_end_reader.h"
#include "xfr/setup_file_naming.h"
#include "xfr/transport/curl_ftp_session.h"
#include "xfr/transport/cut_data_guard.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <linux/sockios.h>
#include <sys/ioctl.h>

namespace vek::xfr {
namespace {

// A server's reply as a message may show it: printable characters only, and not without end.
std::string PrintableReply(const char* data, size_t size)
{
    constexpr size_t kLongest = 200;
    std::string_view line(data, size);
    line = line.substr(0, std::min(line.find_first_of("\r\n"), kLongest));
    return PrintableText(line);
}

// The longest wait for libcurl's sockets; Abort() wakes it at once.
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

// True when the handle's control connection runs over TLS now, as libcurl itself has it: not
// what a server's reply claims.
bool ControlConnectionEncrypted(CURL* e)
{
    curl_tlssessioninfo* info = nullptr;
    return curl_easy_getinfo(e, CURLINFO_TLS_SSL_PTR, &info) == CURLE_OK && info &&
           info->backend != CURLSSLBACKEND_NONE && info->internals != nullptr;
}

} // namespace

size_t CurlFtpSession::ReadUpload(char* buffer, size_t size, size_t count, void* self)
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
    const size_t got = reader->Read(buffer, size * count);
    if (reader->Failed())
        return CURL_READFUNC_ABORT;
    session->uploadWhole_ = got == 0;
    return got;
}

void CurlFtpSession::WatchData(CURL* e)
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
        const std::uint64_t done = std::min(dataTaken_, upload_->Consumed());
        if (done != progressShown_) {
            progressShown_ = done;
            (*progress_)(done, upload_->Size());
        }
    }
}

void CurlFtpSession::Watch::Reset(std::string_view start)
{
    command = start;
    sent = false;
    reply.clear();
}

void CurlFtpSession::Watch::Sending(std::string_view line)
{
    if (!command.empty() && line.substr(0, command.size()) == command)
        sent = true;
}

void CurlFtpSession::Watch::Replied(const std::string& line)
{
    if (sent && reply.empty())
        reply = line;
}

// Keeps the server's reply lines; of what is sent it only notes that the watched commands went
// out, and keeps nothing (PASS holds the password).
int CurlFtpSession::Trace(CURL* e, curl_infotype type, char* data, size_t size, void* self)
{
    auto* session = static_cast<CurlFtpSession*>(self);
    if (type == CURLINFO_HEADER_OUT) {
        const std::string_view line(data, size);
        session->watch_.Sending(line);
        session->replaceWatch_.Sending(line);
        // Whether the logon itself is readable on the path: what the connection carries it
        // over, whatever the server has said about encryption.
        if (line.substr(0, 5) == "USER ")
            session->encrypted_ = ControlConnectionEncrypted(e);
    }
    if (type != CURLINFO_HEADER_IN || size < 3)
        return 0;
    session->lastHeard_ = Clock::now();
    session->lastReply_ = PrintableReply(data, size);
    session->watch_.Replied(session->lastReply_);
    session->replaceWatch_.Replied(session->lastReply_);
    return 0;
}

FtpStatus CurlFtpSession::Perform(const std::string& url, const Setup& setup,
                                  std::string_view watch)
{
    if (aborted_)
        return {FtpError::Aborted, "aborted"};
    EnsureHandles();
    CURL* e = easy_;
    curl_easy_reset(e);
    errorBuffer_[0] = '\0';
    lastReply_.clear();
    watch_.Reset(watch);
    replaceWatch_.Reset({});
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
    curl_easy_setopt(e, CURLOPT_PASSWORD, password_.CStr());
    curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(options_.connectTimeout.count()));
    const long responseSeconds =
        std::max<long>(1, static_cast<long>((options_.responseTimeout.count() + 999) / 1000));
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, responseSeconds);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options_.stallTime.count()));
    curl_easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &CurlFtpSession::OpenSocket);
    curl_easy_setopt(e, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETFUNCTION, &CurlFtpSession::CloseSocket);
    curl_easy_setopt(e, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &CurlFtpSession::Trace);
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
            CloseSockets();
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        WatchData(e);
        // The server took no data for the stall time: waiting for its reply as well would cost
        // another time-out. The upload and its session are given up now.
        if (dataStalled_) {
            CloseSockets();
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
    FtpStatus status = MapResult(result, verifyResult);
    if (dataStalled_) {
        const auto seconds = options_.stallTime.count();
        status.detail = "it took no data for " + std::to_string(seconds) +
                        (seconds == 1 ? " second" : " seconds");
    }
    if (!status.Ok()) {
        status.reply = lastReply_;
        // A refused or unreachable connection says best what the system said.
        if (status.error == FtpError::Connect && osErrno != 0)
            status.detail = std::strerror(static_cast<int>(osErrno));
    }
    return status;
}

} // namespace vek::xfr
