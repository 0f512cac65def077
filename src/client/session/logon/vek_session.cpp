// The session object: the logon road, the encryption negotiation and the logoff; see
// vek_session.h.
#include "client/session/logon/vek_session.h"

#include "client/session/road/host_request.h"
#include "client/session/road/system_list_reply.h"
#include "client/session/settings/ini.h"
#include "client/session/settings/settings.h"
#include "common/nsk/system_list.h"
#include "platform/secrets/wipe.h"
#include "platform/text/byte_order.h"
#include "platform/text/text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vek::session {

namespace {

constexpr std::uint8_t kComTypeTcp = 2;
constexpr std::uint16_t kDetailBadAddress = 801;
constexpr int kMaxLogonRequests = 3; // the first and two with a new password
constexpr std::string_view kChangePasswordCaption = "Change Password";
constexpr std::uint16_t kDefaultBitOffset = 133;
constexpr std::size_t kMaxPublicKey = 64;
constexpr std::size_t kLocalKeyRoom = 32; // VC_SetLocalKey copies this many bytes
constexpr std::size_t kMaxServerField = 50;
constexpr std::size_t kHomeNodeLength = 8;
constexpr std::size_t kSystemNameRoom = 10;
constexpr std::string_view kNoPassword = "**NONE**";

// Copies at most N bytes and fills the rest with pad, leaving no terminator. A 61-byte field given
// 70 characters keeps the first 61; given "ab" with pad ' ', it holds a, b and 59 blanks.
template <std::size_t N>
void PutField(char (&field)[N], std::string_view text, char pad)
{
    const std::size_t n = std::min(N, text.size());
    if (n > 0)
        std::memcpy(field, text.data(), n);
    std::memset(field + n, pad, N - n);
}

// Stops at the first NUL or at N, so a field filled to its end without a NUL still gives a bounded
// view.
template <std::size_t N>
std::string_view FieldView(const char (&field)[N])
{
    return {field, ::strnlen(field, N)};
}

struct CipherName {
    const char* name;
    int bitsPerByte; // DES keys carry 7 key bits a byte
};
// Indexed by the wire cipher code minus one: 1 DES, 2 DES3, 3 AES. Code 0 (none) has no entry.
constexpr CipherName kCiphers[] = {{"DES", 7}, {"DES3", 7}, {"AES", 8}};

} // namespace

bool StrongEncryptionRequired(std::string_view value)
{
    // Only "2", once trimmed, counts as strong; "2" also makes EncryptionRequired true.
    return platform::Trim(value) == "2";
}

bool EncryptionRequired(std::string_view value)
{
    // Case and surrounding blanks are ignored, so " true " and "TRUE" both require encryption; "0"
    // or any other text does not.
    const std::string v = platform::UpperCase(platform::Trim(value));
    return v == "TRUE" || v == "1" || StrongEncryptionRequired(v);
}

std::string TVekSession::EncryptionText(std::uint16_t cipher, std::uint16_t keyLength,
                                        bool localKey)
{
    // Codes outside 1..3 report no encryption. Example: AES (3) with a 16-byte key gives 128-bit,
    // and DES3 (2) with 24 bytes gives 168-bit at 7 bits a byte.
    if (cipher < 1 || cipher > std::size(kCiphers))
        return std::string(kNotEncrypted);
    const CipherName& c = kCiphers[cipher - 1];
    char text[128];
    std::snprintf(text, sizeof text, "Data is being encrypted (%s %d-bit)%s", c.name,
                  keyLength * c.bitsPerByte,
                  localKey ? " with a local key: it hides nothing from an eavesdropper" : "");
    return text;
}

TVekSession::TVekSession(const SessionServices& services, common::BusyControl& busy,
                         std::unique_ptr<TVekServ> serv)
    : services_(&services), ownServ_(std::move(serv)), serv_(ownServ_.get()), busy_(busy),
      messages_(services.messages)
{}

std::unique_ptr<TVekSession> TVekSession::Create(const SessionServices& services,
                                                 common::BusyControl& busy, LogonDialog* dialog)
{
    // Without an ini the poll interval is 200; Logon later sets it again from the ini.
    const int pollInterval = services.ini != nullptr ? services.ini->GetPollInterval() : 200;
    auto serv =
        TVekServ::Create({services.library, busy, services.messages, services.prompts,
                          services.timer, services.clock, services.programTitle, services.systems},
                         services.templateFile, pollInterval);
    // If no connection object could be made, no session is made either.
    if (!serv)
        return nullptr;
    std::unique_ptr<TVekSession> session(new TVekSession(services, busy, std::move(serv)));
    // With a dialog the logon road starts at once; without one, Logon is left for a later call.
    if (dialog != nullptr)
        session->Logon(*dialog);
    return session;
}

TVekSession::~TVekSession()
{
    // The splash and busy state go first. Then, only while logged on, a logoff goes to the home
    // node. Last, the owned connection is closed and its secrets wiped.
    CloseSplash();
    if (loggedOn_) {
        TSystemListHead logoff{}; // 22 bytes out, 22 back
        SendHostRequest(BytesOf(logoff), *this, 2, homeNode_, kHostHeaderSize, kHostHeaderSize);
        loggedOn_ = false;
    }
    if (ownServ_) {
        TCommStatus status{};
        ownServ_->CloseAndWait(1, status);
        ownServ_->WipeSecrets(); // the copy kept for the logons on other nodes
    }
    // The request holds passwords, so it is wiped whenever the session goes, whether or not it
    // logged on.
    ForgetLogonRequest();
}

// ---- the fields of the logon request ---------------------------------------------------------

void TVekSession::SetServer(std::string_view server)
{
    // The server is cut to 50 characters first, then upper-cased.
    server_ = platform::UpperCase(server.substr(0, kMaxServerField));
}

void TVekSession::SetUser(std::string_view user)
{
    // The name is zero-padded to 61 bytes; a name of 61 bytes or more leaves no NUL.
    PutField(logonRequest_.logonName, user, '\0');
}

void TVekSession::SetPassword(std::string_view password)
{
    // The literal "**NONE**" means no password: the whole 65-byte field becomes blanks.
    PutField(logonRequest_.password, password == kNoPassword ? std::string_view{} : password, ' ');
}

void TVekSession::SetPolicyName(std::string_view policy)
{
    // The policy is upper-cased, then zero-padded to 29 bytes.
    PutField(logonRequest_.policyName, platform::UpperCase(policy), '\0');
}

// ---- the road's ends -------------------------------------------------------------------------

void TVekSession::Splash(std::string_view text)
{
    if (splash_)
        splash_->ShowStatus(text);
}

void TVekSession::CloseSplash()
{
    splash_.reset();
    // The busy state is cleared on every close, even when no splash was made.
    busy_.ClearBusy();
}

void TVekSession::EndRoad()
{
    // OnLogonEnded fires at most once per logon road; Logon clears roadEnded_ to arm it again.
    if (roadEnded_)
        return;
    roadEnded_ = true;
    if (OnLogonEnded)
        OnLogonEnded();
}

void TVekSession::Fail()
{
    CloseSplash();
    // Unlike the paths that end with a message kept in logonMessage_, a failure also asks the busy
    // control to quit.
    busy_.RequestQuit();
    EndRoad();
}

void TVekSession::ShowLibraryText()
{
    TCommStatus status{};
    serv_->FetchStatus(status);
    // The status text is cut at its first NUL, trimmed and converted from host text to UTF-8
    // before it is shown.
    messages_.Show("Error", HostTextToUtf8(CutAtNulTrimmed(StatusRecordText(status))),
                   common::MessageIcon::Error, common::MessageButtons::Ok);
}

// ---- the logon road --------------------------------------------------------------------------

void TVekSession::Logon(LogonDialog& dialog)
{
    if (services_ == nullptr)
        return; // a session on a borrowed connection has nothing to log on with
    // Each call starts a fresh road, clearing the earlier logon's state and wiping the old request
    // with its passwords.
    roadEnded_ = false;
    loggedOn_ = false;
    logonMessage_.clear();
    ForgetLogonRequest();
    // After the wipe, the record is value-initialised, so fields no setter touches (newPassword,
    // changeFlag, reserved) go out as zeros.
    logonRequest_ = TLogonRequest{};
    std::optional<TLogonValues> values = dialog.Execute(*serv_);
    // A cancelled dialog quits and ends the road without connecting.
    if (!values) {
        busy_.RequestQuit();
        EndRoad();
        return;
    }
    SetServer(values->server);
    SetUser(values->logonName);
    SetPassword(values->password.View());
    SetPolicyName(values->policyName);
    sessionName_ = platform::Trim(values->sessionName);
    // The typed password is cleared once it sits in the request, leaving the request's copy as the
    // only one here.
    values->password.Clear();

    if (services_->makeSplash)
        splash_ = services_->makeSplash();

    // The library reads the connection values of the session named as current.
    session::TIni* ini = services_->ini;
    if (ini != nullptr) {
        ini->SetSessionName(sessionName_);
        try {
            session::SetCurrentSessionName(ini->Store(), services_->record, sessionName_);
        } catch (const std::exception&) {
            // The library then reads the session named before; the logon still goes on.
        }
        serv_->SetPollInterval(ini->GetPollInterval());
        const std::string encryption = ini->ReadString(sessionName_, "Encryption", "0");
        requireEncryption_ = EncryptionRequired(encryption);
        requireStrongEncryption_ = StrongEncryptionRequired(encryption);
        const std::int32_t offset =
            ini->ReadInteger(sessionName_, "SharedBitOffset", kDefaultBitOffset);
        // Values outside 0..65535 fall back to 133, so both -1 and 70000 become 133.
        bitOffset_ = offset >= 0 && offset <= 0xFFFF ? static_cast<std::uint16_t>(offset)
                                                     : kDefaultBitOffset;
    }

    const std::string configName =
        common::ApplicationKey(services_->record) + "\\" +
        common::VersionKey(common::FieldText(services_->record.ProductVersion));
    // A true return means the connect is under way and ConnectDone follows; the code below handles
    // a connect refused at once.
    if (serv_->Connect(
            configName, kComTypeTcp, [this](const TCommStatus& s) { ConnectDone(s); }, server_))
        return;

    CloseSplash();
    std::string text;
    if (serv_->LastConnectRefusal() != TVekServ::ConnectRefusal::Library) {
        text = TVekServ::ConnectRefusalText(serv_->LastConnectRefusal());
    } else {
        // A connect refused before it had a slot leaves no record to read.
        TCommStatus record{};
        if (!serv_->Library().Error(serv_->Handle(), &record))
            text = kNotStarted;
        else if (record.Detail == kDetailBadAddress)
            text = kInvalidAddress;
        else
            text = HostTextToUtf8(CutAtNulTrimmed(StatusRecordText(record)));
    }
    // An empty text from any branch shows kNotStarted instead.
    messages_.Show("Error", text.empty() ? kNotStarted : text, common::MessageIcon::Error,
                   common::MessageButtons::Ok);
    busy_.RequestQuit();
    EndRoad();
}

void TVekSession::WipeSecrets()
{
    ForgetLogonRequest();
    // The connection object wipes its own kept copy; the request is wiped here even when no
    // connection is attached.
    if (serv_ != nullptr)
        serv_->WipeSecrets();
}

void TVekSession::ConnectDone(const TCommStatus& status)
{
    if (status.Ecode != 0) // the connection object has shown why
        return Fail();
    // Any NUL left in the password field is sent as a blank, so the field goes out wholly
    // blank-padded.
    std::replace(std::begin(logonRequest_.password), std::end(logonRequest_.password), '\0', ' ');
    // WholeReply and CheckReplyHeader set this flag when a negotiation reply comes cut; it is
    // cleared first so an earlier road's value is not seen.
    cutReply_ = false;
    NegotiateEncryption();
    if (cutReply_) {
        // The negotiation's reply came cut (its box has said so): a logon after it could go
        // in clear where the host meant to encrypt, so none is sent.
        CloseSplash();
        return EndRoad();
    }
    if (requireEncryption_ && !encrypted_) {
        // The password never goes out in clear for a session that asks for encryption.
        CloseSplash();
        logonMessage_ = requireStrongEncryption_ ? kStrongEncryptionRequired : kEncryptionRequired;
        return EndRoad();
    }
    SendLogon();
}

void TVekSession::SendLogon()
{
    // The header is rebuilt on every send, which also covers the resend with a new password.
    InitRequestHeader(logonRequest_.header, kProductCode, "", 0, 1);
    serv_->EncryptionNext();
    if (!serv_->SendRequest(BytesOf(logonRequest_), [this](const TCommStatus& s) { LogonDone(s); }))
        Fail(); // a refused write has shown the library's text
}

std::uint16_t TVekSession::NewSeed()
{
    // 15 bits, never 0: the gateway derives the local key from it.
    platform::SecureRandom kernel;
    // The kernel source is used unless the services supply their own random source.
    platform::UniformRandom& random = services_->random != nullptr ? *services_->random : kernel;
    return static_cast<std::uint16_t>(1 + random.Below(0x7FFF));
}

void TVekSession::NegotiateEncryption()
{
    Splash("Generating Public Keys...");
    GatewayLibrary& lib = serv_->Library();
    encrypted_ = false;
    encryptionStatus_.clear();
    // Earlier encryption state is reset before negotiating, and reset again below if no key is
    // agreed.
    lib.ReSetEncryption();

    const std::uint16_t seed = NewSeed();
    TEncryptionRequest request{};
    InitRequestHeader(request.header, kProductCode, "", 0, 67);
    // The seed is written big-endian at offset 18, after InitRequestHeader, so filling the header
    // does not overwrite it.
    platform::PutBe16(BytesOf(request), kSeedOffset, seed);
    lib.ResetTimerMax();
    Splash("Requesting Encryption Data...");
    TCommStatus status{};
    TCryptParams params{};
    bool agreed = false;
    if (serv_->Transact(BytesOf(request), status)) {
        static constexpr int kAccepted[] = {0};
        int replyStatus = -1;
        // Only status 0 is accepted; replyStatus stays -1 when the header cannot be read.
        CheckReplyHeader(status, replyStatus, 0, kAccepted, false);
        TEncryptionReply reply{};
        // The reply must reach the end of publicKeyLength (offset 28) before it is read; a shorter
        // one sets cutReply_ and is not used.
        if (replyStatus == 0 && WholeReply(offsetof(TEncryptionReply, unused)) &&
            serv_->ReadReply(BytesOf(reply), 0, sizeof reply))
            agreed = AgreeKey(reply, seed, params);
    }
    if (agreed) {
        encrypted_ = true;
        // The params hold the cipher zero-based, so +1 turns it back into the wire code; a public
        // length of 0 marks a local key.
        encryptionStatus_ = EncryptionText(static_cast<std::uint16_t>(params.Cipher + 1),
                                           params.KeyLen, params.PublicKeyLen == 0);
    } else {
        // No key was set: bodies go in clear, and the status says so.
        lib.ReSetEncryption();
        encryptionStatus_ = kNotEncrypted;
    }
    Splash(encryptionStatus_);
}

bool TVekSession::AgreeKey(const TEncryptionReply& reply, std::uint16_t seed, TCryptParams& params)
{
    const auto bytes = std::span<const std::uint8_t>(reply.header, sizeof reply);
    const std::uint16_t cipher = platform::GetBe16(bytes, offsetof(TEncryptionReply, cipher));
    const std::uint16_t keyLength = platform::GetBe16(bytes, offsetof(TEncryptionReply, keyLength));
    const std::uint16_t publicLength =
        platform::GetBe16(bytes, offsetof(TEncryptionReply, publicKeyLength));
    // Example: a keyLength of 33 exceeds the 32-byte local-key room, and a public length over 64
    // exceeds TPublicKeyMessage's key, so both are refused.
    if (cipher < 1 || cipher > std::size(kCiphers) || keyLength == 0 || keyLength > kLocalKeyRoom ||
        publicLength > kMaxPublicKey)
        return false; // none, or nothing this client can set up
    if (requireStrongEncryption_ && (publicLength == 0 || cipher == 1))
        return false; // a key an eavesdropper can make, or one found by trying them all
    // The cipher is stored zero-based here, matching the +1 in NegotiateEncryption.
    params = TCryptParams{10, static_cast<std::uint16_t>(cipher - 1), 1, keyLength, publicLength};
    GatewayLibrary& lib = serv_->Library();
    const VC_HANDLE handle = serv_->Handle();

    if (publicLength == 0) {
        // The gateway makes the same key from the seed it received.
        Splash("Generating Local Key...");
        std::array<std::uint8_t, kLocalKeyRoom> key{};
        // The sequence starts from the seed that was sent. Only keyLength bytes are filled; the
        // rest of the 32 stay zero for SetLocalKey, which copies all 32.
        std::uint16_t state = seed;
        for (std::size_t i = 0; i < keyLength; ++i)
            key[i] = static_cast<std::uint8_t>(lib.RandomInt(255, &state));
        const bool set = lib.InitEncryption(handle, &params) && lib.SetLocalKey(handle, key.data());
        // The key is wiped whether or not setting it succeeded.
        platform::WipeSecret(key.data(), key.size());
        return set;
    }

    Splash("Generating Public Keys...");
    bool set = false;
    TKeyRef mine{};
    TPublicKeyMessage request{};
    if (lib.InitEncryption(handle, &params) && lib.GetPublicKey(handle, &mine) != nullptr &&
        mine.Data != nullptr) {
        // Only publicLength bytes are copied; the rest of the 64-byte key stays zero.
        std::memcpy(request.key, mine.Data, publicLength);
        InitRequestHeader(request.header, kProductCode, "", 0, 68);
        TCommStatus status{};
        if (serv_->Transact(BytesOf(request), status)) {
            static constexpr int kAccepted[] = {0};
            int replyStatus = -1;
            CheckReplyHeader(status, replyStatus, 0, kAccepted, false);
            TPublicKeyMessage hostKey{};
            // The reply must hold the 22-byte header plus publicLength key bytes, for example 22 +
            // 64 = 86 for the largest key.
            if (replyStatus == 0 && WholeReply(offsetof(TPublicKeyMessage, key) + publicLength)) {
                Splash("Generating Private Key...");
                if (serv_->ReadReply(BytesOf(hostKey), 0, sizeof hostKey)) {
                    TKeyRef theirs{0, hostKey.key};
                    set = lib.SetPublicKey(handle, &theirs) && lib.GenLocalKey(handle, bitOffset_);
                }
            }
        }
    }
    // The timer is reset on every path through the public-key exchange; the local-key path returns
    // before reaching this.
    lib.ResetTimer();
    return set;
}

void TVekSession::ForgetLogonRequest()
{
    // The whole record is wiped, header and padding fields included.
    platform::WipeSecret(&logonRequest_, sizeof logonRequest_);
}

std::optional<TLogonIdentity> TVekSession::LogonIdentity() const
{
    // The stored reply is a whole TLogonReply, longer than the fields read, so the length check
    // never fails here; before a logon its fields are all zeros.
    return ParseLogonIdentity(
        std::span(reinterpret_cast<const std::uint8_t*>(&logonReply_), sizeof logonReply_));
}

void TVekSession::LogonDone(const TCommStatus& status)
{
    // The previous reply is cleared first, so no failure path leaves an earlier logon's fields
    // behind.
    logonReply_ = TLogonReply{};
    if (status.Ecode != 0) { // the connection object has shown why
        ForgetLogonRequest();
        return Fail();
    }
    const std::uint16_t received = serv_->BytesReceived();
    const auto replyBytes = BytesOf(logonReply_);
    const bool read =
        serv_->ReadReply(replyBytes, 0, std::min<std::uint16_t>(received, sizeof logonReply_));
    const ReplyStatus reply = ParseReplyStatus(replyBytes);
    // A logon reply cut before its status, or before the fields a logon takes (home node,
    // features, the user's number and name), logs nothing on: its zeros are no host's answer.
    // With a message (26) those fields end before its text: a text that starts among them took
    // their place, and its characters are no home node.
    const bool loggingOn = reply.status == kStatusOk || reply.status == kStatusLoggedOnWithText;
    // Example: with status 26, text at offset 120 gives fieldsEnd 120, short of the 136 the fields
    // need, so the reply counts as cut; text at 136 or later passes.
    const std::size_t fieldsEnd = reply.status == kStatusLoggedOnWithText
                                      ? std::min<std::size_t>(received, reply.textOffset)
                                      : received;
    // This check applies only when the read succeeded; a failed read is handled below with the
    // library's text.
    if (read && (!ReplyHolds(received, 0, kHostHeaderSize) ||
                 (loggingOn && !ReplyHolds(fieldsEnd, 0, kLogonReplyReadSize)))) {
        ForgetLogonRequest();
        logonReply_ = TLogonReply{};
        CloseSplash();
        ShowIncompleteReply(*this);
        return EndRoad();
    }
    // The request is sent again only with a new password for an expired one; else its passwords
    // go now. The connection object keeps the one wiped copy that the logons on other nodes
    // need, until the session goes.
    if (!read || reply.status != kStatusPasswordExpired || attempts_ >= kMaxLogonRequests)
        ForgetLogonRequest();
    if (!read) {
        CloseSplash();
        ShowLibraryText();
        return EndRoad();
    }
    if (reply.status != kStatusOk) {
        CloseSplash();
        // The reply is read again into a buffer of the full received length, since logonReply_
        // holds only 186 bytes.
        std::vector<std::uint8_t> whole(received);
        if (reply.textOffset < received &&
            serv_->ReadReply(whole, 0, static_cast<std::uint16_t>(whole.size())))
            // As the host wrote it, blanks included.
            logonMessage_ =
                HostTextToUtf8(FieldText(whole, reply.textOffset, whole.size() - reply.textOffset));
        // A reply with no text still ends with a message, so the caller never sees an empty
        // logonMessage_ after a non-zero status.
        if (logonMessage_.empty())
            logonMessage_ = kUnknownError;
        // Status 26 still logs on, keeping the message and the home node, but the road ends here
        // just as it does for an error.
        loggedOn_ = reply.status == kStatusLoggedOnWithText;
        if (loggedOn_)
            homeNode_ = platform::Trim(FieldView(logonReply_.homeNode).substr(0, kHomeNodeLength));
        busy_.ClearBusy();
        // Only an expired password with attempts left goes on; every other non-zero status ends
        // the road with logonMessage_ set.
        if (reply.status != kStatusPasswordExpired || attempts_ >= kMaxLogonRequests)
            return EndRoad();
        ++attempts_;
        // The logon's own dialog keeps its caption; the connection object's names the program.
        auto typed = services_->prompts.AskNewPassword(kChangePasswordCaption);
        // Prompting is ended whether the user typed a password or cancelled.
        services_->prompts.EndPrompting();
        if (!typed) {
            ForgetLogonRequest();
            return EndRoad();
        }
        logonMessage_.clear();
        // FF 00 marks the request as carrying a new password, as TLogonRequest's changeFlag
        // records.
        logonRequest_.changeFlag[0] = 0xFF;
        logonRequest_.changeFlag[1] = 0x00;
        // The old password is still in the request, since it was not wiped for this case; the new
        // one is blank-padded to 65 bytes.
        PutField(logonRequest_.newPassword, typed->View(), ' ');
        return SendLogon();
    }

    loggedOn_ = true;
    // The home node is cut to 8 characters and trimmed; the node-info, system-list and logoff
    // requests are addressed to it.
    homeNode_ = platform::Trim(FieldView(logonReply_.homeNode).substr(0, kHomeNodeLength));
    RequestNodeInfo();
    RequestSystemList();
    // EndBusy, not ClearBusy, closes the busy period on success.
    busy_.EndBusy(); // the busy period the connect began
    EndRoad();
}

void TVekSession::RequestNodeInfo()
{
    // The buffer has room for the whole 258-byte reply, but only its header is sent.
    std::array<std::uint8_t, kNodeInfoReplySize> buffer{};
    InitRequestHeader(buffer, kProductCode, platform::UpperCase(homeNode_), 0, 10);
    TCommStatus status{};
    if (!serv_->Transact(std::span(buffer).first(kHostHeaderSize), status))
        return;
    static constexpr int kAccepted[] = {0};
    int replyStatus = -1;
    CheckReplyHeader(status, replyStatus, 0, kAccepted, false);
    if (replyStatus != 0)
        return;
    const auto n = std::min<std::uint16_t>(serv_->BytesReceived(), kNodeInfoReplySize);
    // Anything short of the full 258 bytes is treated as cut and reported.
    if (!WholeReply(kNodeInfoReplySize))
        return;
    if (!serv_->ReadReply(buffer, 0, n)) {
        ShowLibraryText();
    }
}

void TVekSession::RequestSystemList()
{
    // A name longer than a system name can be is skipped, the rest still read; a list cut
    // before its last name adds none of them.
    const auto names = RequestSystemNames(
        [this](std::span<std::uint8_t> buffer) { return SendSystemList(buffer); },
        [this] { ShowIncompleteReply(*this); });
    // No names are added when the list request failed or came cut.
    if (!names)
        return;
    // Names of 10 or more characters do not fit a system name and are skipped; nothing is added
    // when no system list is given.
    for (const std::string& name : *names)
        if (name.size() < kSystemNameRoom && services_->systems != nullptr)
            services_->systems->AddSystem(name);
}

std::optional<std::size_t> TVekSession::SendSystemList(std::span<std::uint8_t> buffer)
{
    InitRequestHeader(buffer, kProductCode, platform::UpperCase(homeNode_), 0, kMsgSystemList);
    TCommStatus status{};
    // A failed transact or a non-zero Ecode gives no list and shows nothing.
    if (!serv_->Transact(buffer.first(kHostHeaderSize), status) || status.Ecode != 0)
        return std::nullopt;
    static constexpr int kAccepted[] = {0};
    int replyStatus = -1;
    std::string text; // fetched, not shown
    CheckReplyHeader(status, replyStatus, 0, kAccepted, false, &text);
    if (replyStatus != 0)
        return std::nullopt;
    // The count is clamped to the buffer, so a longer reply is read only as far as it fits.
    const std::size_t received = std::min<std::size_t>(serv_->BytesReceived(), buffer.size());
    if (!WholeReply(kSystemListNamesAt))
        return std::nullopt; // no count: no names
    if (!serv_->ReadReply(buffer, 0, static_cast<std::uint16_t>(received))) {
        ShowLibraryText();
        return std::nullopt;
    }
    return received;
}

bool TVekSession::WholeReply(std::size_t wholeAt)
{
    // A reply shorter than wholeAt sets cutReply_ and shows the incomplete-reply box; the caller
    // then drops the reply.
    if (ReplyHolds(serv_->BytesReceived(), 0, wholeAt))
        return true;
    cutReply_ = true;
    ShowIncompleteReply(*this);
    return false;
}

void TVekSession::CheckReplyHeader(const TCommStatus& status, int& statusOut, int lastIndex,
                                   std::span<const int> accepted, bool noText, std::string* text)
{
    // statusOut is -1 on every failure path, so it never matches an accepted status.
    statusOut = -1;
    if (status.Ecode != 0) {
        busy_.ClearBusy();
        return;
    }
    if (!ReplyHolds(serv_->BytesReceived(), 0, kHostHeaderSize)) {
        busy_.ClearBusy();
        cutReply_ = true;
        return ShowIncompleteReply(*this);
    }
    std::array<std::uint8_t, kHostHeaderSize> header{};
    if (!serv_->ReadReply(header, 0, kHostHeaderSize)) {
        busy_.ClearBusy();
        TCommStatus record{};
        serv_->FetchStatus(record);
        // A record with Ecode 0 and ReadStatus 3 shows no box; any other record shows its text.
        if (!(record.Ecode == 0 && record.ReadStatus == 3))
            messages_.Show("Error", HostTextToUtf8(StatusRecordText(record)),
                           common::MessageIcon::Error, common::MessageButtons::Ok);
        return;
    }
    const ReplyStatus reply = ParseReplyStatus(header);
    statusOut = reply.status;
    // lastIndex limits how many accepted statuses count: 0 uses only the first, a negative value
    // none, and one past the end the whole list.
    const auto last = static_cast<std::size_t>(std::max(lastIndex + 1, 0));
    const auto list = accepted.first(std::min(last, accepted.size()));
    const bool listed = std::find(list.begin(), list.end(), statusOut) != list.end();
    // The host's text is fetched only for a status not in the list, when text is wanted and a
    // string is given. At most 256 bytes are taken, cut at the first NUL.
    if (!listed && !noText && text != nullptr) {
        char buffer[256] = {};
        serv_->GetText(reply.textOffset, buffer, sizeof buffer);
        *text = HostTextToUtf8(std::string(buffer, ::strnlen(buffer, sizeof buffer)));
    }
}

} // namespace vek::session
