// FtpSession over libcurl: one easy handle driven by a multi handle, so that Abort() from the
// window thread can wake a blocked step at once.
#pragma once

#include "xfr/ftp_session.h"
#include "xfr/line_end_reader.h"

#include <atomic>
#include <chrono>
#include <curl/curl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace vek::xfr {

class CurlFtpSession final : public FtpSession {
public:
    explicit CurlFtpSession(FtpOptions options);
    ~CurlFtpSession() override;
    CurlFtpSession(const CurlFtpSession&) = delete;
    CurlFtpSession& operator=(const CurlFtpSession&) = delete;

    void Logout() override;
    FtpStatus Login(FtpLogin login) override;
    bool Encrypted() const override { return encrypted_; }
    bool Connected() const override;
    FtpStatus Command(std::string_view line) override;
    FtpStatus ChangeWorkingDir(std::string_view dir) override;
    FtpStatus DeleteFile(std::string_view name) override;
    void SetBinaryMode(bool binary) override { binary_ = binary; }
    void CapTlsAt12(bool capped) override { tlsCapped_ = capped; }
    FtpStatus StoreFile(const std::filesystem::path& localPath, std::string_view remoteName,
                        std::string_view replaces, const UploadProgress& progress) override;
    void Abort() override;
    bool AwaitEndedSessions() override;
    std::chrono::milliseconds EndingWait() override;
    // The waits for the server so far that ended with nothing to do: no socket ready and no
    // abort. Each is a pause of the upload that no reply, data or time-out asked for, unless the
    // server was silent for as long.
    std::size_t IdleWaits() const { return idleWaits_; }

private:
    using Setup = std::function<void(CURL*)>;
    using Clock = std::chrono::steady_clock;
    // A closed control connection whose server has not closed its side yet, and until when
    // AwaitEndedSessions() waits for that.
    struct Ending {
        int fd = -1;
        Clock::time_point deadline;
    };
    // A command of the current step whose first reply is kept.
    struct Watch {
        std::string command; // the start of its line; empty: none
        bool sent = false;
        std::string reply; // none yet: empty
        void Reset(std::string_view start);
        void Sending(std::string_view line);
        void Replied(const std::string& line);
    };
    // `watch`: the start of a command whose first reply the step keeps (watch_.reply).
    FtpStatus Perform(const std::string& url, const Setup& setup, std::string_view watch = {});
    // One raw command on the logged-on connection.
    FtpStatus Quote(const std::string& line, std::string_view watch = {});
    // A raw command sent with "*", so that libcurl keeps the connection whatever the reply;
    // fails with the reply unless it is a 2xx.
    FtpStatus CheckedQuote(const std::string& line, std::string_view watch, const char* refusal);
    void EnsureHandles();
    // Shuts the sockets down; an upload's data connection is reset instead, so the server takes
    // the file for cut off, never for complete.
    void CloseSockets();
    FtpStatus MapResult(CURLcode code, long verifyResult) const;
    // Closes the copies of ended control connections whose server has closed its side too.
    void PruneEnding();
    // After each of libcurl's steps of an upload: notices a data connection that the server cut
    // off (see cut_data_guard.h), and one on which it took nothing for the stall time, and
    // hands on the progress.
    void WatchData(CURL* e);
    // Resets the upload's data connection to the server, so the server takes the file for cut
    // off; the caller holds socketsMutex_.
    void ResetDataLocked();

    static curl_socket_t OpenSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int CloseSocket(void* self, curl_socket_t fd);
    static size_t ReadUpload(char* buffer, size_t size, size_t count, void* self);
    static int Trace(CURL*, curl_infotype type, char* data, size_t size, void* self);

    FtpOptions options_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    std::string baseUrl_; // ftp://host:port/
    std::uint16_t port_ = 0;
    std::string user_;
    platform::SecretString password_;
    bool binary_ = true;
    bool loggedOn_ = false;
    bool encrypted_ = false;       // the last login's USER and PASS went over TLS
    long useSsl_ = CURLUSESSL_ALL; // for every step of the session, set by Login()
    bool tlsCapped_ = false;       // see CapTlsAt12()
    Watch watch_;                  // see Perform()
    Watch replaceWatch_;           // the DELE of the file an upload replaces
    std::string lastReply_;        // the server's last reply line in the current step
    std::atomic<bool> aborted_{false};
    std::mutex multiMutex_;                   // guards multi_ against Abort() from another thread
    mutable std::mutex socketsMutex_;         // guards sockets_, which Abort() shuts down
    std::set<curl_socket_t> sockets_;         // the open sockets of the session
    curl_socket_t control_ = CURL_SOCKET_BAD; // the logged-on control connection, while open
    // Copies of closed control connections, held until the server has closed its side: while
    // it has not, the host may still hold that session's files open.
    std::vector<Ending> ending_;
    // When the server last answered or took data in this session's steps.
    Clock::time_point lastHeard_ = Clock::now();
    // The running upload's data connection, which libcurl sends over itself: dataSocket_ for
    // the step's own thread, dataServer_ (guarded by socketsMutex_) for Abort().
    curl_socket_t dataSocket_ = CURL_SOCKET_BAD;
    curl_socket_t dataServer_ = CURL_SOCKET_BAD;
    bool dataCut_ = false;            // the server cut off the data connection of this step
    bool dataStalled_ = false;        // the server took no data for the stall time in this step
    bool dataFlowing_ = false;        // libcurl has begun to read the file of this step
    std::uint64_t dataTaken_ = 0;     // what the server has acknowledged of the file so far
    std::uint64_t progressShown_ = 0; // what the progress was last told
    Clock::time_point lastTaken_;     // when dataTaken_ last grew, or the data began to wait
    bool dataWaiting_ = false;        // bytes sit in the data connection's send queue
    LineEndReader* upload_ = nullptr; // the file of the running upload
    const UploadProgress* progress_ = nullptr; // of the running upload, when wanted
    bool uploadWhole_ = false;  // the running upload has handed libcurl its whole file
    std::size_t idleWaits_ = 0; // see IdleWaits()
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

} // namespace vek::xfr
