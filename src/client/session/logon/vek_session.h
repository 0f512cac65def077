// The logged-on session of korvane with one host gateway. Given the logon dialog it shows it,
// connects through its own connection object, agrees on the encryption of message bodies, logs
// on (changing an expired password when asked), asks for the node information and the system
// list, and logs off when it goes. The request functions see it as its connection object, its
// home node (where a request without a node goes), the busy state and the message boxes.
#pragma once

#include "client/session/logon/logon_identity.h"
#include "client/session/logon/logon_messages.h"
#include "client/session/road/host_requester.h"
#include "client/session/road/vek_serv.h"
#include "common/identity/app_record.h"
#include "common/window/busy_control.h"
#include "common/window/message_service.h"
#include "platform/secrets/secret_string.h"
#include "platform/secrets/secure_random.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vek::session {

class TIni;

static_assert(sizeof(TLogonRequest) == kLogonRequestSize);
static_assert(sizeof(TLogonReply) == kLogonReplySize);

// What the logon dialog hands over when the user presses OK.
struct TLogonValues {
    std::string sessionName;
    std::string server;
    std::string logonName;
    platform::SecretString password;
    std::string policyName;
};

// The logon dialog as the session shows it; the windows implement it with TfrmConnect.
class LogonDialog {
public:
    virtual ~LogonDialog() = default;
    // Shows the dialog modally; its server-list button borrows `serv`. Nothing on Cancel.
    virtual std::optional<TLogonValues> Execute(TVekServ& serv) = 0;
};

// The splash window shown while the logon runs.
class LogonSplash {
public:
    virtual ~LogonSplash() = default;
    virtual void ShowStatus(std::string_view text) = 0;
};

// What a session works with; nothing of it is owned.
struct SessionServices {
    GatewayLibrary& library;
    common::MessageService& messages;
    LogonPrompts& prompts;
    PollTimer& timer;
    platform::Clock& clock;
    std::string programTitle;
    common::tSystems* systems = nullptr;       // the program's list of known systems
    std::filesystem::path templateFile;        // DavUvavX.cmd
    session::TIni* ini = nullptr;              // the program's settings object; none: no settings
    common::AppRecord record{};                // names the configuration the library reads
    platform::UniformRandom* random = nullptr; // the seed of message 67; none: the kernel's
    std::function<std::unique_ptr<LogonSplash>()> makeSplash; // none: no splash
};

class TVekSession final : public HostRequester {
public:
    // A session on a connection object of someone else's (tools and tests).
    TVekSession(TVekServ& serv, common::BusyControl& busy, common::MessageService& messages)
        : serv_(&serv), busy_(busy), messages_(messages)
    {}
    // A session with a connection object of its own; with a dialog it logs on at once (the
    // outcome: LogonEnded, the connection's state, LoggedOn and LogonMessage). Null when the
    // connection object cannot be made (its reason has been shown).
    static std::unique_ptr<TVekSession> Create(const SessionServices& services,
                                               common::BusyControl& busy, LogonDialog* dialog);
    // Logs off when logged on and closes the connection.
    ~TVekSession();
    TVekSession(const TVekSession&) = delete;
    TVekSession& operator=(const TVekSession&) = delete;

    TVekServ& Serv() override { return *serv_; }
    common::BusyControl& Busy() override { return busy_; }
    common::MessageService& Messages() override { return messages_; }

    // Shows the dialog and starts the logon road; it runs on in the connection's timer events.
    void Logon(LogonDialog& dialog);
    // True once the logon road has ended, however it ended.
    bool LogonEnded() const { return roadEnded_; }
    std::function<void()> OnLogonEnded;

    // The node the logon reply named.
    const std::string& HomeNode() const override { return homeNode_; }
    void SetHomeNode(std::string_view node) { homeNode_ = node; }
    bool LoggedOn() const { return loggedOn_; }
    const std::string& SessionName() const { return sessionName_; }
    // The host's text when the logon reply's status was not 0.
    const std::string& LogonMessage() const { return logonMessage_; }
    bool Encrypted() const { return encrypted_; }
    const std::string& EncryptionStatus() const { return encryptionStatus_; }
    const TLogonReply& LogonReply() const { return logonReply_; }
    // The logon reply's fields through their one reader; none when no reply has been read.
    std::optional<TLogonIdentity> LogonIdentity() const;
    int Attempts() const { return attempts_; }

    std::string GetServer() const { return server_; }
    void SetServer(std::string_view server);
    void SetUser(std::string_view user);
    void SetPassword(std::string_view password);
    void SetPolicyName(std::string_view policy);
    void CloseSplash();
    // Wipes the passwords it and its connection object keep, for a program that ends without
    // freeing the session.
    void WipeSecrets();

    // Reads the reply header of the request just completed into `statusOut` (-1 when there is
    // none). A status outside accepted[0..lastIndex] has its host text (at most 255 characters)
    // fetched into `text` unless `noText`; the text is never shown here. A header that cannot be
    // read clears the busy state and shows the library's record, except a text cut to its room.
    void CheckReplyHeader(const TCommStatus& status, int& statusOut, int lastIndex,
                          std::span<const int> accepted, bool noText, std::string* text = nullptr);

    // The texts the splash and the main window's lock symbol show.
    // A local key follows from the seed that travels in clear: its text says that it hides
    // nothing from an eavesdropper.
    static std::string EncryptionText(std::uint16_t cipher, std::uint16_t keyLength,
                                      bool localKey = false);
    static constexpr std::string_view kNotEncrypted = "Data is not being encrypted";
    static constexpr std::string_view kUnknownError = "Unknown error event occurred";
    static constexpr std::string_view kInvalidAddress =
        "Invalid IP address, contact your system administrator.";
    static constexpr std::string_view kNotStarted =
        "The connection to the host could not be started.";
    static constexpr std::string_view kEncryptionRequired =
        "The host did not agree to encrypt the logon, and this session requires encryption. "
        "The logon was not sent.";
    static constexpr std::string_view kStrongEncryptionRequired =
        "The host offered only a local key or single DES, which an eavesdropper can read, and "
        "this session requires strong encryption. The logon was not sent.";

private:
    TVekSession(const SessionServices& services, common::BusyControl& busy,
                std::unique_ptr<TVekServ> serv);

    void ConnectDone(const TCommStatus& status);
    void NegotiateEncryption();
    bool AgreeKey(const TEncryptionReply& reply, std::uint16_t seed, TCryptParams& params);
    void SendLogon();
    void LogonDone(const TCommStatus& status);
    void ForgetLogonRequest(); // wipes the request with its passwords
    void RequestNodeInfo();
    void RequestSystemList();
    // Sends message 12 for the system list of RequestSystemNames: what arrived of a reply with
    // status 0 and its count, else nothing (a refusal's text is fetched, not shown).
    std::optional<std::size_t> SendSystemList(std::span<std::uint8_t> buffer);
    void Splash(std::string_view text);
    void ShowLibraryText(); // the library's text of the last step
    // Whether the reply just received holds its first `wholeAt` bytes; else its box is shown.
    bool WholeReply(std::size_t wholeAt);
    void EndRoad();
    void Fail(); // the attempt is over for good: quit request, road ended
    std::uint16_t NewSeed();

    const SessionServices* services_ = nullptr; // set for a session that logs on
    std::unique_ptr<TVekServ> ownServ_;
    TVekServ* serv_;
    common::BusyControl& busy_;
    common::MessageService& messages_;

    int attempts_ = 1;
    std::string sessionName_;
    std::unique_ptr<LogonSplash> splash_;
    std::string server_;
    bool encrypted_ = false;
    bool requireEncryption_ = false;
    bool requireStrongEncryption_ = false; // no local key, no single DES
    std::uint16_t bitOffset_ = 133;
    std::string encryptionStatus_;
    std::string logonMessage_;
    TLogonRequest logonRequest_{};
    TLogonReply logonReply_{};
    bool loggedOn_ = false;
    bool roadEnded_ = false;
    bool cutReply_ = false; // a reply of the road's last steps came cut
    std::string homeNode_;
};

// Whether a session value `Encryption` asks for encrypted logons: "1" (a text boolean), "TRUE"
// (a switch), in any case, or the strong "2"; anything else, or no value, does not.
bool EncryptionRequired(std::string_view value);
// Whether it asks for strong encryption: "2" requires encryption and also refuses the local-key
// mode and single DES.
bool StrongEncryptionRequired(std::string_view value);

} // namespace vek::session
