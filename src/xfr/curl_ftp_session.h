// FtpSession over libcurl: one easy handle driven by a multi handle, so that abort() from the
// window thread can wake a blocked step at once.
#pragma once

#include "xfr/ftp_session.h"

#include <atomic>
#include <curl/curl.h>
#include <functional>
#include <mutex>
#include <set>

namespace vek::xfr {

class CurlFtpSession final : public FtpSession {
public:
    explicit CurlFtpSession(FtpOptions options);
    ~CurlFtpSession() override;
    CurlFtpSession(const CurlFtpSession&) = delete;
    CurlFtpSession& operator=(const CurlFtpSession&) = delete;

    void logout() override;
    FtpStatus login(FtpLogin login) override;
    FtpStatus command(std::string_view line) override;
    bool changeWorkingDir(std::string_view dir) override;
    void setBinaryMode(bool binary) override { binary_ = binary; }
    FtpStatus storeFile(const std::filesystem::path& localPath,
                        std::string_view remoteName) override;
    void abort() override;

private:
    using Setup = std::function<void(CURL*)>;
    FtpStatus perform(const std::string& url, const Setup& setup);
    FtpStatus quote(const std::string& line); // one raw command on the logged-on connection
    void ensureHandles();
    void closeSockets();
    FtpStatus mapResult(CURLcode code) const;

    static curl_socket_t openSocket(void* self, curlsocktype purpose, curl_sockaddr* address);
    static int closeSocket(void* self, curl_socket_t fd);

    FtpOptions options_;
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    std::string baseUrl_; // ftp://host:port/
    std::uint16_t port_ = 0;
    std::string user_;
    platform::SecretString password_;
    bool binary_ = true;
    bool loggedOn_ = false;
    std::atomic<bool> aborted_{false};
    std::mutex multiMutex_;           // guards multi_ against abort() from another thread
    std::set<curl_socket_t> sockets_; // touched only by the thread running a step
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

} // namespace vek::xfr
