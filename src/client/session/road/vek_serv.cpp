// The connection object; see vek_serv.h.
#include "client/session/road/vek_serv.h"

#include "common/nsk/nsk_names.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cstring>

namespace vek::session {

namespace {

using namespace std::chrono_literals;

// The longest step of the waits of Transact, Close and the list-only connect.
constexpr auto kTransactStep = 90ms;
constexpr auto kResendStep = 5ms; // the polls of the other-node logon and resend
constexpr std::size_t kNodeFieldOffset = 22;
constexpr std::size_t kNodeFieldLength = 9;
constexpr std::size_t kPasswordOffset = 93;
constexpr std::size_t kPasswordFieldLength = 65;
constexpr std::size_t kPasswordLength = 64;
constexpr std::size_t kNewPasswordOffset = 187;
constexpr std::size_t kChangeFlagOffset = 252;
constexpr int kMaxShowings = 3;
constexpr std::int32_t kMaxServers = 0xFFFF;
constexpr std::int16_t kCallFailed = 1; // the library's "call failed"

constexpr const char* kStateNames[] = {
    "idle",  "connecting", "listing servers", "starting process", "opening process",
    "ready", "requesting", "closing",         "disconnecting",
};
static_assert(std::size(kStateNames) == TVekServ::kStateCount, "one name per state");

void PutText(std::span<std::uint8_t> out, std::size_t at, std::size_t width, std::string_view text,
             std::uint8_t pad)
{
    const std::size_t n = std::min(width, text.size());
    std::memcpy(out.data() + at, text.data(), n);
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(at + n), width - n, pad);
}

} // namespace

const char* TVekServ::StateName(State state)
{
    const auto i = static_cast<std::size_t>(state);
    return i < std::size(kStateNames) ? kStateNames[i] : "?";
}

std::string TVekServ::ConnectRefusalText(ConnectRefusal refusal)
{
    switch (refusal) {
    case ConnectRefusal::NotIdle:
        return "The connection to the host is already open.";
    case ConnectRefusal::ServerNameTooLong:
        return "The server name is longer than 48 characters.";
    case ConnectRefusal::None:
    case ConnectRefusal::Library:
        break;
    }
    return {};
}

TVekServ::TVekServ(ServEnvironment env) : env_(std::move(env)) {}

TVekServ::~TVekServ()
{
    env_.timer.Stop();
}

std::unique_ptr<TVekServ>
TVekServ::Create(ServEnvironment env, const std::filesystem::path& templateFile, int pollIntervalMs)
{
    std::unique_ptr<TVekServ> serv(new TVekServ(std::move(env)));
    serv->SetPollInterval(pollIntervalMs);
    auto& messages = serv->env_.messages;
    const std::string caption = platform::Trim(serv->env_.programTitle);
    if (!serv->templates_.Load(templateFile)) {
        messages.Show(caption, "Cannot open file " + templateFile.string(),
                      common::MessageIcon::Error, common::MessageButtons::Ok);
        return nullptr;
    }
    if (serv->env_.library.Version() < kMinLibraryVersion) {
        messages.Show(caption, "Invalid DAVUVAVX.DLL version.  Contact VEK technical support.",
                      common::MessageIcon::Error, common::MessageButtons::Ok);
        return nullptr;
    }
    return serv;
}

void TVekServ::SetPollInterval(int milliseconds)
{
    pollInterval_ = milliseconds > 0 ? milliseconds : 200;
    if (env_.timer.Active())
        env_.timer.Start(std::chrono::milliseconds(pollInterval_), [this] { OnTick(); });
}

std::string TVekServ::LogicalServerName() const
{
    return {logicalServer_.data(), ::strnlen(logicalServer_.data(), logicalServer_.size())};
}

// ---- polling -------------------------------------------------------------------------------

void TVekServ::StartPolling(Handler handler)
{
    handler_ = handler;
    env_.busy.BeginBusy();
    env_.timer.Start(std::chrono::milliseconds(pollInterval_), [this] { OnTick(); });
}

void TVekServ::StopPolling()
{
    env_.busy.EndBusy();
    env_.timer.Stop();
}

void TVekServ::OnTick()
{
    if (handler_ != nullptr)
        (this->*handler_)();
}

bool TVekServ::PollStep()
{
    if (!env_.library.Complete(handle_))
        return false;
    StopPolling();
    if (!env_.library.Error(handle_, &status_))
        status_ = TCommStatus{}; // the slot is gone (after a disconnect): nothing to report
    return true;
}

void TVekServ::ShowError(std::string_view text)
{
    env_.messages.Show(platform::Trim(env_.programTitle), HostTextToUtf8(text),
                       common::MessageIcon::Error, common::MessageButtons::Ok);
}

void TVekServ::CallOldest()
{
    if (auto completion = ring_.Pop(); completion && completion->callback)
        completion->callback(status_);
}

void TVekServ::StepFailed()
{
    env_.busy.ClearBusy();
    ShowError(StatusRecordText(status_));
    if (const TCompletion* oldest = ring_.Peek(); oldest != nullptr && oldest->listOnly) {
        // A list-only connect that failed: nobody waits for this connection any more, so it is
        // dropped here and the object is idle again for the real connect.
        ring_.Pop();
        DropConnectionNow();
        state_ = State::Idle;
        serverList_.clear();
        listOnlyFailed_ = true;
        EndListOnly();
        return;
    }
    CallOldest();
}

void TVekServ::FollowUpFailed()
{
    if (!env_.library.Error(handle_, &status_))
        status_ = TCommStatus{};
    if (status_.Ecode == 0) {
        // The export said no without recording why: the completion must still see a failure.
        static constexpr std::string_view kText = "The next step of the connection was refused.";
        status_.Ecode = kCallFailed;
        status_.TextLength = static_cast<std::uint8_t>(kText.size());
        std::memcpy(status_.Text, kText.data(), kText.size());
    }
    StepFailed();
}

bool TVekServ::Pause(std::chrono::milliseconds span)
{
    // A wait looks at its step at least once per poll, so a short poll interval is not lost in
    // a long wait step.
    span = std::min(span, std::chrono::milliseconds(pollInterval_));
    return env_.clock.SleepUntil(env_.clock.Now() + span);
}

bool TVekServ::WaitForEmptyRing()
{
    while (!ring_.Empty())
        if (!Pause(kTransactStep))
            return false;
    return true;
}

void TVekServ::DropConnectionNow()
{
    env_.library.Disconnect(handle_, 1);
    env_.library.Complete(handle_); // frees the library's slot
}

void TVekServ::EndListOnly()
{
    if (!listOnly_)
        return;
    listOnly_ = false;
    env_.busy.EndBusy(); // the busy period Connect began
}

// ---- the connect road ----------------------------------------------------------------------

bool TVekServ::Connect(const std::string& configName, std::uint8_t comType, Completion callback,
                       const std::string& serverName)
{
    refusal_ = ConnectRefusal::None;
    if (state_ != State::Idle) {
        refusal_ = ConnectRefusal::NotIdle;
        return false;
    }
    if (serverName.size() > kMaxServerName) {
        refusal_ = ConnectRefusal::ServerNameTooLong;
        return false;
    }
    ring_.Push({std::move(callback), listOnly_});
    VC_HANDLE handle = 0;
    if (!env_.library.Connect(configName.c_str(), comType, &handle)) {
        ring_.Pop(); // removed again without being called
        handle_ = handle;
        refusal_ = ConnectRefusal::Library;
        return false;
    }
    handle_ = handle;
    lost_ = lostShown_ = false;
    env_.busy.UseHourglass();
    env_.busy.BeginBusy();
    logicalServer_.fill('\0');
    std::memcpy(logicalServer_.data(), serverName.data(), serverName.size());
    state_ = State::Connecting;
    StartPolling(&TVekServ::ConnectDone);
    return true;
}

void TVekServ::ConnectDone()
{
    if (!PollStep())
        return;
    if (status_.Ecode != 0)
        return StepFailed();
    if (!env_.library.ServerList(handle_))
        return FollowUpFailed();
    state_ = State::ListingServers;
    StartPolling(&TVekServ::ServerListDone);
}

void TVekServ::ServerListDone()
{
    if (!PollStep())
        return;
    if (status_.Ecode != 0)
        return StepFailed();
    serverList_.clear();
    std::int32_t count = 0;
    if (env_.library.CountLServers(handle_, &count)) {
        for (std::int32_t i = 0; i < std::min(count, kMaxServers); ++i) {
            char name[49] = {};
            if (env_.library.GetLServer(handle_, i, name, sizeof name))
                serverList_.emplace_back(name, ::strnlen(name, sizeof name));
        }
    }
    if (logicalServer_[0] == '\0')
        state_ = State::Closing;
    if (const TCompletion* oldest = ring_.Peek(); oldest != nullptr && oldest->listOnly) {
        ring_.Pop(); // the list-only connect ends here, its marker uncalled
        listOnlyParked_ = true;
        return;
    }
    if (!env_.library.NewProcess(handle_, logicalServer_.data()))
        return FollowUpFailed();
    state_ = State::StartingProcess;
    StartPolling(&TVekServ::NewProcessDone);
}

void TVekServ::NewProcessDone()
{
    if (!PollStep())
        return;
    if (status_.Ecode != 0)
        return StepFailed();
    const bool named = env_.library.NewProcessDescr(handle_, logicalServer_.data(), 48);
    logicalServer_[49] = '\0';
    multi_.serverNode =
        platform::UpperCase(platform::Trim(common::ExtractSystemName(LogicalServerName())));
    // Without the process's name there is nothing to open: the road ends here like a failed
    // step instead of waiting for a completion that cannot come.
    if (!named || !env_.library.OpenSvr(handle_, logicalServer_.data()))
        return FollowUpFailed();
    state_ = State::OpeningProcess;
    StartPolling(&TVekServ::OpenDone);
}

void TVekServ::OpenDone()
{
    if (!PollStep())
        return;
    if (status_.Ecode != 0)
        return StepFailed();
    state_ = State::Ready;
    CallOldest();
}

bool TVekServ::ListServersAndWait(const std::string& configName, std::uint8_t comType)
{
    if (state_ != State::Idle)
        return false;
    listOnly_ = true;
    listOnlyParked_ = listOnlyFailed_ = false;
    if (!Connect(configName, comType, Completion{}, std::string{})) {
        listOnly_ = false;
        return false;
    }
    while (!listOnlyParked_ && !listOnlyFailed_)
        if (!Pause(kTransactStep))
            return false;
    if (listOnlyFailed_)
        return false;
    // Parked in the closing state with the list: drop the connection through the timer, so a
    // library that needs more than one poll for it is waited for as well.
    listOnlyParked_ = false;
    disconnectMode_ = 0;
    StartPolling(&TVekServ::CloseDone);
    while (state_ != State::Idle)
        if (!Pause(kTransactStep))
            return false;
    return true;
}

// ---- requests ------------------------------------------------------------------------------

bool TVekServ::SendRequest(std::span<std::uint8_t> message, Completion callback)
{
    if (lost_ && !lostShown_) {
        lostShown_ = true;
        env_.messages.Show(platform::Trim(env_.programTitle),
                           "The connection to the host has been lost. Please log on again.",
                           common::MessageIcon::Error, common::MessageButtons::Ok);
    }
    if (state_ != State::Ready || intercepting_ || lost_)
        return false;
    if (message.size() < kHostHeaderSize || message.size() > 0xFFFF)
        return false;
    message[20] = 0;
    message[21] = 0;
    multi_.lastRequest.Assign(message.first(std::min(kMaxKeptRequest, message.size())));
    multi_.lastNode = platform::UpperCase(platform::Trim(NodeFieldOf(message)));
    multi_.lastSend = env_.clock.Now();
    const std::uint16_t code = MessageCodeOf(message);
    if (code == 1)
        multi_.savedLogon.Assign(message.first(std::min(kLogonRequestSize, message.size())));

    if (!env_.library.Write(handle_, message.data(), static_cast<std::uint16_t>(message.size()))) {
        TCommStatus status;
        FetchStatus(status);
        env_.busy.ClearBusy();
        ShowError(StatusRecordText(status_));
        return false;
    }
    systemEntry_ = nullptr;
    if (env_.systems != nullptr) {
        systemEntry_ = env_.systems->FindSystem(NodeFieldOf(message).substr(0, 8));
        if (systemEntry_ != nullptr) {
            systemEntry_->lastRequest = code;
            systemEntry_->lastStatus = 0;
        }
    }
    ring_.Push({std::move(callback), false});
    state_ = State::Requesting;
    StartPolling(&TVekServ::RequestDone);
    if (OnTrace) {
        if (const std::string line = templates_.Render(message); !line.empty())
            OnTrace(line);
    }
    return true;
}

void TVekServ::RequestDone()
{
    if (ring_.Empty() || !PollStep())
        return;
    traceLines_ = 0;
    if (status_.Ecode != 0) {
        // The state stays "requesting", so this connection takes no further request. Its
        // library slot is freed now rather than left until the program ends.
        env_.busy.ClearBusy();
        ShowError(StatusRecordText(status_));
        DropConnectionNow();
        lost_ = true;
        multi_.lastRequest.Wipe(); // never sent again on a lost connection
        CallOldest();
        return;
    }
    state_ = State::Ready;
    std::array<std::uint8_t, kHostHeaderSize> header{};
    ReadReply(header, 0, kHostHeaderSize);
    const ReplyStatus reply = ParseReplyStatus(header);
    if (systemEntry_ != nullptr)
        systemEntry_->lastStatus = reply.status;
    if (OnTrace && reply.status != 0 && reply.status != 73 && reply.status != 11)
        TraceReply(reply.textOffset);
    CallOldest();
}

void TVekServ::TraceReply(std::uint16_t textOffset)
{
    const std::uint16_t received = BytesReceived();
    if (textOffset >= received)
        return;
    std::vector<std::uint8_t> text(received - textOffset);
    if (!env_.library.Read(handle_, text.data(), textOffset,
                           static_cast<std::uint16_t>(text.size())))
        return;
    std::string line;
    const auto flushLine = [&] {
        if (!line.empty()) {
            OnTrace("  " + line);
            ++traceLines_;
        }
        line.clear();
    };
    for (const std::uint8_t b : text) {
        if (b == 0 || line.size() == 255) {
            flushLine();
            continue;
        }
        line += (b < ' ' || b > '~') ? ' ' : static_cast<char>(b);
    }
    flushLine();
}

bool TVekServ::Transact(std::span<std::uint8_t> message, TCommStatus& statusOut)
{
    // A request started while another node is being logged on would wait for a ring that
    // cannot empty until that logon, further down the stack, returns.
    if (intercepting_ || !WaitForEmptyRing())
        return false;
    auto done = std::make_shared<bool>(false);
    // The completion wakes the wait, so the reply is taken at the poll that saw it rather than
    // at the end of a wait step that began before it.
    platform::Clock& clock = env_.clock;
    if (!SendRequest(message, [done, &clock](const TCommStatus&) {
            *done = true;
            clock.Wake();
        }))
        return false;
    try {
        while (!*done && Pause(kTransactStep)) {
        }
    } catch (...) {
    }
    statusOut = status_;
    return *done;
}

// ---- the reply -----------------------------------------------------------------------------

bool TVekServ::ReadReply(std::span<std::uint8_t> buffer, std::uint16_t offset, std::uint16_t length)
{
    if (lost_)
        return false;
    if (!intercepting_ && multi_.lastSend && !multi_.lastNode.empty() &&
        multi_.lastNode != multi_.serverNode)
        Intercept();
    // Its reply is being read: the request is never sent again, so its copy goes.
    if (!intercepting_)
        multi_.lastRequest.Wipe();
    const auto n = static_cast<std::uint16_t>(std::min<std::size_t>(length, buffer.size()));
    return env_.library.Read(handle_, buffer.data(), offset, n);
}

bool TVekServ::GetText(std::uint16_t offset, char* buffer, std::uint16_t room)
{
    return !lost_ && env_.library.GetText(handle_, offset, buffer, room);
}

std::uint16_t TVekServ::BytesReceived()
{
    std::uint16_t length = 0;
    if (!lost_ && !env_.library.ByteReceived(handle_, &length))
        length = 0;
    return length;
}

void TVekServ::FetchStatus(TCommStatus& statusOut)
{
    if (!lost_)
        env_.library.Error(handle_, &status_);
    statusOut = status_;
}

void TVekServ::BuildRequestHeader(std::span<std::uint8_t> message, std::uint16_t code,
                                  std::string_view node)
{
    InitRequestHeader(message, kProductCode, node, 0, code);
}

ReplyStatus TVekServ::ParseReplyStatus(std::span<const std::uint8_t> header)
{
    return session::ParseReplyStatus(header);
}

void TVekServ::EncryptionNext()
{
    env_.library.EncryptionNext(handle_);
}

// ---- the other-node logons -----------------------------------------------------------------

namespace {

// The logon request for another node: the node, the session's logon name, the old password and,
// for a change, the new one and the change marker (the bytes FF 00).
void BuildNodeLogon(platform::SecretBuffer& logon, std::string_view node,
                    std::span<const std::uint8_t> saved, std::string_view password,
                    const std::string_view* newPassword)
{
    logon.Zero(kLogonRequestSize);
    const auto out = logon.Bytes();
    PutText(out, kNodeFieldOffset, kNodeFieldLength, node, 0);
    if (saved.size() > kLogonRequestNameOffset) {
        const auto name = saved.subspan(
            kLogonRequestNameOffset,
            std::min(kLogonRequestNameLength, saved.size() - kLogonRequestNameOffset));
        std::copy(name.begin(), name.end(), out.begin() + kLogonRequestNameOffset);
    }
    PutText(out, kPasswordOffset, kPasswordLength, password, ' ');
    if (newPassword != nullptr) {
        PutText(out, kNewPasswordOffset, kPasswordLength, *newPassword, ' ');
        out[kChangeFlagOffset] = 0xFF;
        out[kChangeFlagOffset + 1] = 0x00;
    }
}

} // namespace

void TVekServ::WipeSecrets()
{
    multi_.lastRequest.Wipe();
    multi_.savedLogon.Wipe();
}

void TVekServ::Intercept()
{
    intercepting_ = true;
    std::array<std::uint8_t, kHostHeaderSize> header{};
    // A reply cut inside its header names no status to act on; its reader fails it.
    if (ReplyHolds(BytesReceived(), 0, kHostHeaderSize))
        env_.library.Read(handle_, header.data(), 0, kHostHeaderSize);
    const std::uint16_t status = session::ParseReplyStatus(header).status;
    const std::string node = multi_.lastNode;
    auto& prompted = multi_.promptedNodes;
    if ((status == kStatusPasswordExpired || status == kStatusLogonNeeded) &&
        std::find(prompted.begin(), prompted.end(), node) == prompted.end()) {
        prompted.push_back(node);
        platform::SecretBuffer request(kMaxKeptRequest);
        request.Assign(multi_.lastRequest.Bytes());
        platform::SecretBuffer logon(kLogonRequestSize);

        const std::string title = platform::Trim(env_.programTitle);
        const auto saved = multi_.savedLogon.Bytes();
        const std::string logonName =
            FieldText(saved, kLogonRequestNameOffset, kLogonRequestNameLength);
        platform::SecretString oldPassword(FieldText(saved, kPasswordOffset, kPasswordFieldLength));
        bool expired = status == kStatusPasswordExpired;
        for (int showings = 0; showings < kMaxShowings;) {
            ++showings;
            if (expired) {
                auto typed = env_.prompts.AskNewPassword(title + " Change Password");
                if (!typed)
                    continue; // shown again until the third showing
                const std::string_view newPassword = typed->View();
                BuildNodeLogon(logon, node, saved, oldPassword.View(), &newPassword);
                if (ResendLogon(logon.Bytes()))
                    break;
            } else {
                auto typed = env_.prompts.AskNodePassword(title + " Logon", node, logonName);
                if (!typed)
                    break;
                BuildNodeLogon(logon, node, saved, typed->View(), nullptr);
                if (ResendLogon(logon.Bytes()))
                    break;
                if (session::ParseReplyStatus(logon.Bytes()).status == kStatusPasswordExpired) {
                    // The node's password has expired: the password just typed for it is the
                    // old one of the change, not the session's own.
                    expired = true;
                    showings = 0;
                    oldPassword.Assign(typed->View());
                }
            }
        }
        logon.Wipe();
        ResendRequest(request.Bytes());
    }
    multi_.lastSend.reset();
    env_.prompts.EndPrompting();
    intercepting_ = false;
}

bool TVekServ::WaitStepEnd()
{
    while (!env_.library.Complete(handle_))
        if (!Pause(kResendStep))
            return false;
    return true;
}

bool TVekServ::ResendLogon(std::span<std::uint8_t> logon)
{
    BuildRequestHeader(logon, 1, multi_.lastNode);
    EncryptionNext();
    // Busy while waiting outside the dialogs, so no window starts a request of its own.
    env_.busy.BeginBusy();
    bool ok = false;
    std::string text;
    if (!env_.library.Write(handle_, logon.data(), static_cast<std::uint16_t>(logon.size()))) {
        TCommStatus status;
        FetchStatus(status);
        text = StatusRecordText(status);
    } else if (!WaitStepEnd()) {
        text.clear(); // the program is ending: nothing more to say
    } else {
        const std::uint16_t received = BytesReceived();
        const std::size_t n = std::min<std::size_t>(received, kLogonReplySize);
        // The request's bytes (passwords included) go before the reply comes in, so nothing of
        // them is read as a reply field when the reply is short.
        std::fill(logon.begin(), logon.end(), std::uint8_t{0});
        TCommStatus status{};
        env_.library.Error(handle_, &status);
        if (status.Ecode != 0 ||
            !env_.library.Read(handle_, logon.data(), 0, static_cast<std::uint16_t>(n))) {
            FetchStatus(status);
            text = StatusRecordText(status);
        } else {
            const auto reply = logon.first(n);
            const ReplyStatus rs = session::ParseReplyStatus(reply);
            const bool headerCame = ReplyHolds(n, 0, kHostHeaderSize);
            ok = headerCame && rs.status == kStatusOk;
            if (!headerCame)
                text = kIncompleteReplyText;
            // The host's text runs from its offset to the end of the whole reply, which may lie
            // beyond the fields read above.
            if (!ok && headerCame && rs.textOffset < received) {
                std::vector<std::uint8_t> whole(received);
                if (env_.library.Read(handle_, whole.data(), 0, received))
                    text = ReplyText(whole, rs.textOffset);
            }
        }
    }
    env_.busy.EndBusy();
    if (!ok) {
        text = CutAtNulTrimmed(text);
        if (!text.empty()) {
            env_.messages.Show("Error", HostTextToUtf8(text), common::MessageIcon::Error,
                               common::MessageButtons::Ok);
        }
    }
    return ok;
}

void TVekServ::ResendRequest(std::span<const std::uint8_t> request)
{
    env_.busy.BeginBusy();
    if (env_.library.Write(handle_, request.data(), static_cast<std::uint16_t>(request.size())))
        WaitStepEnd();
    env_.busy.EndBusy();
}

// ---- closing -------------------------------------------------------------------------------

bool TVekServ::Close(std::uint8_t mode, Completion callback)
{
    if (state_ == State::Idle)
        return false;
    disconnectMode_ = mode;
    const bool closing = !lost_ && (state_ == State::Ready || state_ == State::Requesting) &&
                         env_.library.Close(handle_);
    if (!WaitForEmptyRing())
        return false;
    ring_.Push({std::move(callback), false});
    if (lost_) {
        // The slot was freed when the connection was lost: only the completion is left to run.
        state_ = State::Disconnecting;
        StartPolling(&TVekServ::DisconnectDone);
    } else if (closing) {
        state_ = State::Closing;
        StartPolling(&TVekServ::CloseDone);
    } else {
        // Nothing open that the library would close (a failed step, a connect under way):
        // drop the connection at once so its slot and socket are freed.
        disconnectMode_ = 1;
        StartDisconnect();
    }
    return true;
}

void TVekServ::CloseDone()
{
    if (!PollStep())
        return;
    if (status_.Ecode != 0) {
        env_.busy.ClearBusy();
        ShowError(StatusRecordText(status_));
    }
    StartDisconnect(); // also after a failed close, or the slot would stay taken
}

void TVekServ::StartDisconnect()
{
    if (!env_.library.Disconnect(handle_, disconnectMode_) && !env_.library.Disconnect(handle_, 1))
        return FollowUpFailed();
    state_ = State::Disconnecting;
    StartPolling(&TVekServ::DisconnectDone);
}

void TVekServ::DisconnectDone()
{
    if (!PollStep())
        return;
    if (status_.Ecode != 0)
        ShowError(StatusRecordText(status_));
    state_ = State::Idle;
    lost_ = false;
    EndListOnly();
    CallOldest(); // none is queued after a list-only connect
}

bool TVekServ::CloseAndWait(std::uint8_t mode, TCommStatus& statusOut)
{
    if (state_ == State::Idle)
        return true;
    auto done = std::make_shared<bool>(false);
    if (!Close(mode, [done](const TCommStatus&) { *done = true; }))
        return false;
    while (!*done)
        if (!Pause(kTransactStep))
            return false;
    statusOut = status_;
    return true;
}

} // namespace vek::session
