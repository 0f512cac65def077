// An FtpSession that records what it is asked to do as the command lines a server would see, and
// fails the logon, the CWD, the DELE or chosen uploads on request.
#pragma once

#include "xfr/ftp_session.h"

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vek::xfr::test {

class FakeFtpSession : public FtpSession {
public:
    FtpError loginError = FtpError::None;
    std::string loginReply;          // the server's reply to a refused logon
    std::deque<FtpError> nextLogins; // the results of the next logons in turn; then loginError
    bool tls = false;                // the logon is encrypted
    FtpError deleteError = FtpError::None;
    std::string deleteReply = "550 file in use"; // with a deleteError
    bool cwdOk = true;
    std::string cwdReply = "550 no such subvolume"; // when !cwdOk
    bool standing = true;                           // Connected(): the control connection stands
    int awaits = 0;                                 // calls of AwaitEndedSessions()
    std::chrono::milliseconds ending{0};            // what EndingWait() says
    std::set<std::string> failStore;
    std::set<std::string> dropStore;             // these uploads break the control connection too
    std::map<std::string, HostCopy> storeLeaves; // what a failing upload leaves (else nothing)
    std::vector<std::string> calls;
    std::string lastPassword;

    // These uploads find the control connection gone before their STOR, once each.
    std::set<std::string> lostBeforeStore;
    // These uploads have their data connection's TLS session refused (522) while TLS is not
    // capped at 1.2, and the server ends the session; an empty file is left.
    std::set<std::string> refuseDataTls;
    bool tlsCapped = false;

    void Logout() override
    {
        calls.push_back("logout");
        standing = false;
    }
    void CapTlsAt12(bool capped) override
    {
        calls.push_back(capped ? "cap TLS at 1.2" : "lift the TLS cap");
        tlsCapped = capped;
    }
    FtpStatus Login(FtpLogin l) override
    {
        lastPassword = std::string(l.password.View());
        calls.push_back("login " + l.host + ":" + std::to_string(l.port) + " " + l.user +
                        (l.clearAllowed ? " (plain)" : ""));
        FtpError error = loginError;
        if (!nextLogins.empty()) {
            error = nextLogins.front();
            nextLogins.pop_front();
        }
        standing = error == FtpError::None;
        return {error, "", error == FtpError::None ? "" : loginReply};
    }
    bool Encrypted() const override { return tls; }
    bool Connected() const override { return standing; }
    FtpStatus Command(std::string_view line) override
    {
        calls.push_back(std::string(line));
        return {};
    }
    FtpStatus ChangeWorkingDir(std::string_view dir) override
    {
        calls.push_back("CWD " + std::string(dir));
        if (cwdOk)
            return {};
        return {FtpError::Refused, "", cwdReply};
    }
    FtpStatus DeleteFile(std::string_view name) override
    {
        calls.push_back("DELE " + std::string(name) + " (checked)");
        return {deleteError, "", deleteError == FtpError::None ? "" : deleteReply};
    }
    void SetBinaryMode(bool binary) override { calls.push_back(binary ? "TYPE I" : "TYPE A"); }
    std::set<std::string> replaceGone; // failing uploads whose old copy the DELE removed
    FtpStatus StoreFile(const std::filesystem::path& local, std::string_view remote,
                        std::string_view replaces, const UploadProgress&) override
    {
        // Nothing goes over a lost connection; libcurl finds it dead when it sends EPSV.
        if (!standing)
            return {FtpError::Connect, "the connection was lost"};
        if (lostBeforeStore.erase(std::string(remote)) > 0) {
            standing = false;
            return {FtpError::Connect, "response reading failed (errno: 0)"};
        }
        if (!replaces.empty())
            calls.push_back("DELE " + std::string(replaces));
        calls.push_back("STOR " + std::string(remote) + " < " + local.filename().string());
        if (refuseDataTls.count(std::string(remote)) && !tlsCapped) {
            standing = false;
            FtpStatus refused{FtpError::DataTlsRefused, "",
                              "522 SSL connection failed: session reuse required"};
            refused.storeSent = true;
            refused.left = HostCopy::Partial;
            refused.oldCopyDeleted = true;
            return refused;
        }
        if (dropStore.count(std::string(remote))) {
            standing = false;
            FtpStatus dropped{FtpError::DataLost, "Send failure: Broken pipe"};
            dropped.storeSent = true;
            return dropped;
        }
        if (!failStore.count(std::string(remote)))
            return {};
        FtpStatus failed{FtpError::Refused, "", "550 " + std::string(remote) + ": refused"};
        failed.oldCopyDeleted = replaceGone.count(std::string(remote)) > 0;
        failed.storeSent = true;
        if (const auto it = storeLeaves.find(std::string(remote)); it != storeLeaves.end())
            failed.left = it->second;
        return failed;
    }
    void Abort() override { calls.push_back("abort"); }
    bool AwaitEndedSessions() override
    {
        ++awaits;
        calls.push_back("await ended sessions");
        ending = {};
        return true;
    }
    std::chrono::milliseconds EndingWait() override { return ending; }
};

} // namespace vek::xfr::test
