// A stand-in for the communications library that the connection object's tests script: each
// started step ends after a number of polls, with success or a scripted error; a written message
// is answered by a scripted host; every export call is recorded. Also a manual poll timer and
// scripted answers of the logon dialogs.
#pragma once

#include "client/session/road/gateway_library.h"
#include "client/session/road/logon_prompts.h"
#include "client/session/road/poll_timer.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vek::test {

TCommStatus LibraryError(int ecode, const std::string& text);

class ScriptedLibrary final : public session::GatewayLibrary {
public:
    // A fault of the nth call (from 1) of an export: it returns false ("refuse"), or the step it
    // starts ends with `error` ("fail").
    struct Fault {
        std::string exportName;
        int nth = 1;
        bool refuse = true;
        TCommStatus error = LibraryError(905, "scripted failure");
    };

    int version = 4;
    int pollsPerStep = 2;
    std::vector<std::string> servers{"$KV", "$KV2"};
    std::string descriptor = "\\HOME.$KV01";
    std::vector<Fault> faults;
    // The host: the reply to each written message (an echo of the header with status 0 unless
    // set).
    std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)> host;

    std::vector<std::string> calls;                // export names, in order
    std::vector<std::vector<std::uint8_t>> writes; // every message written
    bool slotTaken = false;
    int encryptionNextCalls = 0;
    // The encryption as the session set it up: the parameters, the key it set, the public key
    // it gave, the bit offset; whether bodies would go encrypted now.
    TCryptParams cryptParams{};
    std::vector<std::uint8_t> localKey;
    std::vector<std::uint8_t> hostPublicKey;
    std::array<std::uint8_t, 64> ownPublicKey{};
    int bitOffset = -1;
    bool encrypting = false;

    int Count(const std::string& exportName) const;
    // Forgets the calls, the writes and the counts the faults go by.
    void ClearRecord();

    int Version() override;
    bool Connect(const char* configName, std::uint8_t comType, VC_HANDLE* handle) override;
    bool Complete(VC_HANDLE handle) override;
    bool Disconnect(VC_HANDLE handle, std::uint8_t force) override;
    bool Error(VC_HANDLE handle, TCommStatus* status) override;
    bool ServerList(VC_HANDLE handle) override;
    bool CountLServers(VC_HANDLE handle, std::int32_t* count) override;
    bool GetLServer(VC_HANDLE handle, std::int32_t index, char* dest, std::uint16_t room) override;
    bool NewProcess(VC_HANDLE handle, const char* startupText) override;
    bool NewProcessDescr(VC_HANDLE handle, char* dest, std::uint16_t room) override;
    bool OpenSvr(VC_HANDLE handle, const char* processName) override;
    bool Close(VC_HANDLE handle) override;
    bool Write(VC_HANDLE handle, const void* message, std::uint16_t length) override;
    bool Read(VC_HANDLE handle, void* dest, std::uint16_t offset, std::uint16_t length) override;
    bool GetText(VC_HANDLE handle, std::uint16_t offset, char* dest, std::uint16_t room) override;
    bool ByteReceived(VC_HANDLE handle, std::uint16_t* length) override;
    bool EncryptionNext(VC_HANDLE handle) override;
    bool InitEncryption(VC_HANDLE, const TCryptParams* params) override;
    TKeyRef* GetPublicKey(VC_HANDLE, TKeyRef* keyRef) override;
    bool SetPublicKey(VC_HANDLE, const TKeyRef* keyRef) override;
    bool GenLocalKey(VC_HANDLE, std::uint16_t bitOffset) override;
    bool SetLocalKey(VC_HANDLE, const std::uint8_t* key) override;
    void ReSetEncryption() override;
    void ResetTimer() override { calls.push_back("VC_ResetTimer"); }
    void ResetTimerMax() override { calls.push_back("VC_ResetTimerMax"); }
    std::uint16_t RandomInt(std::uint16_t range, std::uint16_t* seed) override;

private:
    // Records the call; false when a refusal is scripted for it (the record then holds it).
    bool Enter(const std::string& exportName);
    void Start(const std::string& exportName);
    bool StartStep(const std::string& exportName);

    std::map<std::string, int> counts_;
    std::string step_;
    int pollsLeft_ = 0;
    std::optional<TCommStatus> stepError_;
    TCommStatus status_{};
    std::vector<std::uint8_t> pending_, reply_;
    bool disconnecting_ = false;
};

// A poll timer that ticks only when told.
class ManualTimer final : public session::PollTimer {
public:
    void Start(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void Stop() override { active_ = false; }
    bool Active() const override { return active_; }
    void Fire();

    std::chrono::milliseconds interval{0};

private:
    std::function<void()> tick_;
    bool active_ = false;
};

// Answers of the two dialogs: taken in order, Cancel when none is left.
class ScriptedPrompts final : public session::LogonPrompts {
public:
    std::deque<std::optional<std::string>> newPasswords;
    std::deque<std::optional<std::string>> nodePasswords;
    std::vector<std::string> captions;
    std::vector<std::string> nodes;
    std::vector<std::string> logonNames;
    int endings = 0;
    std::function<void()> during; // runs while a dialog is shown

    std::optional<platform::SecretString> AskNewPassword(std::string_view caption) override;
    std::optional<platform::SecretString> AskNodePassword(std::string_view caption,
                                                          std::string_view node,
                                                          std::string_view logonName) override;
    void EndPrompting() override { ++endings; }
};

// A host reply: the echo of the request's code, the text offset 22, the status and a text.
std::vector<std::uint8_t> HostReply(std::uint16_t code, std::uint16_t status,
                                    const std::string& text = "", std::size_t length = 0);
// A request of `length` bytes with the "KV" header for `node`.
std::vector<std::uint8_t> HostRequest(std::uint16_t code, const std::string& node,
                                      std::size_t length = 22);

} // namespace vek::test
