// FtpSession over libcurl; see curl_ftp_session.h. This file holds the session's steps (logon,
// commands, the upload of a file) and its life; the sockets libcurl opens and closes are in
// curl_socket_callbacks.cpp, the loop that drives each step in curl_step_loop.cpp, and what
// libcurl's results mean to a caller in curl_result_mapping.cpp.
//
// Each step is one transfer on the same easy handle, so libcurl reuses the logged-on control
// connection: login is a transfer without body on the root, raw commands are QUOTE lines, uploads
// are relative to the working directory that CWD set (curl's own CWD handling is off, NOCWD, so
// it never changes directory behind our back). A reconnect after login is refused: it would log on
// again outside Guardian mode and the subvolume, and store files in the wrong place.
#include "xfr/transport/curl_ftp_session.h"

#include "common/text/percent_encoding.h"
#include "xfr/host_address.h"
#include "xfr/line_end_reader.h"
#include "xfr/setup_file_naming.h"
#include "xfr/transport/curl_wiped_heap.h"
#include "xfr/transport/socket_state.h"

#include <cstring>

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

// Bytes of the local file read before anything goes to the server: a file that opens but cannot
// be read then costs the host nothing, not even the old copy's DELE.
constexpr std::size_t kFirstBlock = 64 * 1024;

} // namespace

CurlFtpSession::CurlFtpSession(FtpOptions options) : options_(std::move(options))
{
    GlobalInit();
}

CurlFtpSession::~CurlFtpSession()
{
    Logout();
    for (const Ending& ending : ending_)
        ::close(ending.fd);
}

void CurlFtpSession::EnsureHandles()
{
    std::lock_guard lock(multiMutex_);
    if (!multi_)
        multi_ = curl_multi_init();
    if (!easy_)
        easy_ = curl_easy_init();
}

void CurlFtpSession::Logout()
{
    if (aborted_ || !loggedOn_)
        CloseSockets();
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
    password_.Clear();
    loggedOn_ = false;
    encrypted_ = false;
    aborted_ = false;
}

void CurlFtpSession::Abort()
{
    aborted_ = true;
    CloseSockets();
    std::lock_guard lock(multiMutex_);
    if (multi_)
        curl_multi_wakeup(multi_);
}

bool CurlFtpSession::Connected() const
{
    std::lock_guard lock(socketsMutex_);
    return loggedOn_ && !aborted_ && control_ != CURL_SOCKET_BAD;
}

FtpStatus CurlFtpSession::Login(FtpLogin login)
{
    // An abort that came before this step started still ends it (Logout() clears it).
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
    FtpStatus status = Perform(baseUrl_, [](CURL* e) { curl_easy_setopt(e, CURLOPT_NOBODY, 1L); });
    if (!status.Ok()) {
        Logout();
        if (status.error == FtpError::Aborted)
            aborted_ = true; // still aborted for the caller's later steps
        return status;
    }
    loggedOn_ = true;
    return status;
}

FtpStatus CurlFtpSession::Quote(const std::string& line, std::string_view watch)
{
    const SList list(line);
    return Perform(
        baseUrl_,
        [&list](CURL* e) {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
            curl_easy_setopt(e, CURLOPT_QUOTE, list.list);
        },
        watch);
}

FtpStatus CurlFtpSession::Command(std::string_view line)
{
    // "*" tells libcurl to go on whatever the reply says: callers do not examine it.
    return Quote("*" + std::string(line));
}

FtpStatus CurlFtpSession::CheckedQuote(const std::string& line, std::string_view watch,
                                       const char* refusal)
{
    // With "*", as libcurl would close the connection on a refusal (no QUIT could end the
    // session, and nothing more could be sent over it); the reply decides instead.
    FtpStatus status = Quote("*" + line, watch);
    if (!status.Ok())
        return status;
    if (watch_.reply.empty() || watch_.reply[0] != '2')
        return {FtpError::Refused, refusal, watch_.reply};
    return {};
}

FtpStatus CurlFtpSession::ChangeWorkingDir(std::string_view dir)
{
    return CheckedQuote("CWD " + std::string(dir), "CWD ", "the server refused the subvolume");
}

FtpStatus CurlFtpSession::DeleteFile(std::string_view name)
{
    return CheckedQuote("DELE " + std::string(name), "DELE ", "the server did not delete the file");
}

FtpStatus CurlFtpSession::StoreFile(const std::filesystem::path& localPath,
                                    std::string_view remoteName, std::string_view replaces,
                                    const UploadProgress& progress)
{
    if (aborted_)
        return {FtpError::Aborted, "aborted"};
    // Opened and read from before anything is sent: a file that cannot be read costs the host
    // nothing.
    LineEndReader reader(localPath, !binary_);
    if (!reader.IsOpen())
        return {FtpError::LocalFile, "cannot open " + PrintableText(localPath.string()) + ": " +
                                         std::strerror(reader.Error())};
    const auto unreadable = [&] {
        return FtpStatus{FtpError::LocalFile, "cannot read " + PrintableText(localPath.string()) +
                                                  ": " + std::strerror(reader.Error())};
    };
    if (!reader.ReadAhead(kFirstBlock))
        return unreadable();
    if (progress)
        progress(0, reader.Size());
    const bool text = !binary_;
    // libcurl sends the pre-transfer commands once the data connection stands, just before STOR,
    // so no old copy goes when passive mode or the data connection fails. "*": its refusal
    // (no old file) does not stop the upload.
    const SList deleteOld("*DELE " + std::string(replaces));
    upload_ = &reader;
    progress_ = &progress;
    uploadWhole_ = false;
    FtpStatus status = Perform(
        baseUrl_ + common::PercentEncode(remoteName),
        [this, text, &deleteOld, replaces](CURL* e) {
            curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, text ? 1L : 0L);
            curl_easy_setopt(e, CURLOPT_READFUNCTION, &CurlFtpSession::ReadUpload);
            curl_easy_setopt(e, CURLOPT_READDATA, this);
            curl_easy_setopt(e, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBuffer);
            if (!replaces.empty()) {
                curl_easy_setopt(e, CURLOPT_PREQUOTE, deleteOld.list);
                replaceWatch_.Reset("DELE ");
            }
        },
        "STOR ");
    // The server's reply to the whole file says it took every byte.
    if (status.Ok() && progress && reader.Consumed() != progressShown_)
        progress(reader.Consumed(), reader.Size());
    upload_ = nullptr;
    progress_ = nullptr;
    // The file ended early: whatever the server answered, it does not hold all of it.
    if (status.Ok() && dataCut_)
        status = {FtpError::DataLost, "the server cut off the data connection", lastReply_};
    if (status.Ok())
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
    if (reader.Failed()) {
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
