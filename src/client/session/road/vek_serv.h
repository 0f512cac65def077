// The connection object: the one part of korvane that drives the communications library. Every
// library step it starts queues a completion; a poll timer asks the library whether the step has
// ended and then moves the state on and calls the oldest completion with the status record.
// Requests to another node than the server process's are watched for "password expired" (86)
// and "logon needed" (94): the user is asked for a password, the node is logged on and the
// request is sent again.
#pragma once

#include "client/session/road/completion_ring.h"
#include "client/session/road/gateway_library.h"
#include "client/session/road/host_header.h"
#include "client/session/road/logon_prompts.h"
#include "client/session/road/poll_timer.h"
#include "client/session/road/trace_templates.h"
#include "common/nsk/system_list.h"
#include "common/window/busy_control.h"
#include "common/window/message_service.h"
#include "platform/process/clock.h"
#include "platform/secrets/secret_buffer.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vek::session {

inline constexpr std::size_t kLogonRequestSize = 262; // larger than the 186-byte logon reply
inline constexpr std::size_t kLogonReplySize = 186;
inline constexpr std::size_t kMaxKeptRequest = 24000;
inline constexpr std::size_t kMaxServerName = 48;
inline constexpr int kMinLibraryVersion = 4;

// What the connection object works with; none of it is owned.
struct ServEnvironment {
    GatewayLibrary& library;
    common::BusyControl& busy;
    common::MessageService& messages;
    LogonPrompts& prompts;
    PollTimer& timer;
    platform::Clock& clock;   // every wait sleeps on it; the program's keeps events running
    std::string programTitle; // captions of the boxes and the dialogs
    common::tSystems* systems = nullptr; // the known systems, when the program keeps them
};

// The record of the last request and of the other-node logons. Every buffer that may hold a
// password is wiped when it is replaced and when the object goes.
struct TMultiNodeLogon {
    platform::SecretBuffer savedLogon{kLogonRequestSize}; // the last code-1 request
    platform::SecretBuffer lastRequest{kMaxKeptRequest};  // the last request, for a resend
    std::string lastNode; // node field of the last request, trimmed and upper-cased
    std::optional<platform::Clock::TimePoint> lastSend; // until its first read
    std::vector<std::string> promptedNodes; // nodes a dialog was shown for; never cleared
    std::string serverNode; // \SYSTEM of the server process, trimmed and upper-cased
};

class TVekServ {
public:
    using Completion = std::function<void(const TCommStatus&)>;

    enum class State : std::uint8_t {
        Idle = 0,            // no connection
        Connecting = 1,      // VC_Connect running
        ListingServers = 2,  // VC_ServerList running
        StartingProcess = 3, // VC_NewProcess running
        OpeningProcess = 4,  // VC_OpenSvr running
        Ready = 5,           // open, no request outstanding
        Requesting = 6,      // a request outstanding
        Closing = 7,         // VC_Close running (or a list-only connect parked)
        Disconnecting = 8,   // VC_Disconnect running
    };
    static constexpr int kStateCount = 9;
    static const char* StateName(State state);

    // Why Connect refused before the library was asked.
    enum class ConnectRefusal { None, NotIdle, ServerNameTooLong, Library };

    // Loads the trace templates and checks the library version. A missing template file shows
    // "Cannot open file <path>", a library older than 4 "Invalid DAVUVAVX.DLL version. ..."; the
    // result is then null and the program ends.
    static std::unique_ptr<TVekServ>
    Create(ServEnvironment env, const std::filesystem::path& templateFile, int pollIntervalMs);
    ~TVekServ();
    TVekServ(const TVekServ&) = delete;
    TVekServ& operator=(const TVekServ&) = delete;

    void SetPollInterval(int milliseconds);

    // ---- steps; each returns true when started, and its completion runs once, later ----
    // Opens the connection and the server process (at most 48 characters). Refused unless idle.
    bool Connect(const std::string& configName, std::uint8_t comType, Completion callback,
                 const std::string& serverName);
    // Sends one host message (header and body) and queues `callback` for its reply.
    bool SendRequest(std::span<std::uint8_t> message, Completion callback);
    // Closes the server process and drops the connection; when the library refuses the close,
    // or nothing is open, it drops the connection straight away so the library slot is freed.
    bool Close(std::uint8_t mode, Completion callback);

    // ---- waits that keep window events running ----
    // Sends and waits for the reply; false when the send was refused (status not written).
    bool Transact(std::span<std::uint8_t> message, TCommStatus& statusOut);
    bool CloseAndWait(std::uint8_t mode, TCommStatus& statusOut);
    // The logon dialog's server list: connects only to list the server processes, then drops
    // the connection and waits until idle. False (and an empty list) when a step failed; the
    // object is idle again either way.
    bool ListServersAndWait(const std::string& configName, std::uint8_t comType);

    // ---- the reply of the last request, valid after its completion ran ----
    bool ReadReply(std::span<std::uint8_t> buffer, std::uint16_t offset, std::uint16_t length);
    bool GetText(std::uint16_t offset, char* buffer, std::uint16_t room);
    std::uint16_t BytesReceived();
    void FetchStatus(TCommStatus& statusOut);

    // ---- helpers ----
    static void BuildRequestHeader(std::span<std::uint8_t> message, std::uint16_t code,
                                   std::string_view node);
    static ReplyStatus ParseReplyStatus(std::span<const std::uint8_t> header);
    void EncryptionNext();

    // The one-line trace sink; nothing in the programs attaches one.
    std::function<void(std::string_view)> OnTrace;

    State GetState() const { return state_; }
    const std::vector<std::string>& ServerList() const { return serverList_; }
    const std::string& ServerNode() const { return multi_.serverNode; }
    std::string LogicalServerName() const;
    const TCommStatus& LastStatus() const { return status_; }
    ConnectRefusal LastConnectRefusal() const { return refusal_; }
    // The fixed text for a refusal that did not reach the library.
    static std::string ConnectRefusalText(ConnectRefusal refusal);
    VC_HANDLE Handle() const { return handle_; }
    GatewayLibrary& Library() { return env_.library; }
    bool Intercepting() const { return intercepting_; }
    int TraceLineCount() const { return traceLines_; }
    const TCompletionRing& Ring() const { return ring_; }
    const TMultiNodeLogon& MultiNode() const { return multi_; }
    // Wipes every request it keeps (the last one and the saved logon), for a program that ends
    // without freeing its connection object.
    void WipeSecrets();

private:
    using Handler = void (TVekServ::*)();

    explicit TVekServ(ServEnvironment env);

    void StartPolling(Handler handler);
    void StopPolling();
    void OnTick();
    bool PollStep(); // true once the step has ended; then the record is fetched
    void StepFailed();
    void FollowUpFailed();
    void CallOldest();
    void ShowError(std::string_view text);
    // Lets window events run for about `span`; false when no more waiting is possible.
    bool Pause(std::chrono::milliseconds span);
    bool WaitForEmptyRing();

    void ConnectDone();
    void ServerListDone();
    void NewProcessDone();
    void OpenDone();
    void RequestDone();
    void CloseDone();
    void StartDisconnect();
    void DisconnectDone();
    void DropConnectionNow();
    void EndListOnly();

    void TraceReply(std::uint16_t textOffset);
    void Intercept();
    bool ResendLogon(std::span<std::uint8_t> logon);
    void ResendRequest(std::span<const std::uint8_t> request);
    bool WaitStepEnd();

    ServEnvironment env_;
    std::vector<std::string> serverList_;
    TMultiNodeLogon multi_;
    std::array<char, 50> logicalServer_{};
    TCommStatus status_{};
    State state_ = State::Idle;
    TCompletionRing ring_;
    std::uint8_t disconnectMode_ = 0;
    TraceTemplates templates_;
    int traceLines_ = 0;
    common::tSystemData* systemEntry_ = nullptr;
    int pollInterval_ = 200;
    VC_HANDLE handle_ = 0;
    Handler handler_ = nullptr;
    ConnectRefusal refusal_ = ConnectRefusal::None;
    bool intercepting_ = false;
    bool listOnly_ = false;       // a list-only connect is running
    bool listOnlyParked_ = false; // it has the list and waits for its disconnect
    bool listOnlyFailed_ = false;
    bool lost_ = false; // a request failed in the library; the slot is freed
    bool lostShown_ = false;
};

} // namespace vek::session
