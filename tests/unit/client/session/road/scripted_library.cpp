// The scripted library, timer and prompts; see scripted_library.h.
#include "unit/client/session/road/scripted_library.h"

#include "client/session/road/host_header.h"
#include "platform/text/byte_order.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace vek::test {

// The text is cut to the size of the Text buffer, and TextLength records how many bytes were
// copied.
TCommStatus LibraryError(int ecode, const std::string& text)
{
    TCommStatus s{};
    s.Ecode = static_cast<std::int16_t>(ecode);
    s.TextLength = static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), sizeof s.Text));
    std::memcpy(s.Text, text.data(), s.TextLength);
    return s;
}

int ScriptedLibrary::Count(const std::string& exportName) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), exportName));
}

// Clearing counts_ restarts the nth numbering of the faults, so a Fault{nth = 1} applies again to
// the next call.
void ScriptedLibrary::ClearRecord()
{
    calls.clear();
    writes.clear();
    counts_.clear();
}

// Records the call, bumps that export's call count and matches the faults against (name, count). A
// refusal sets status_ for Error to report and returns false; a failure is kept in stepError_ and
// delivered when the step completes. If several failure faults match, the last one wins.
bool ScriptedLibrary::Enter(const std::string& exportName)
{
    calls.push_back(exportName);
    const int n = ++counts_[exportName];
    stepError_.reset();
    for (const Fault& f : faults) {
        if (f.exportName != exportName || f.nth != n)
            continue;
        if (f.refuse) {
            status_ = f.error;
            return false;
        }
        stepError_ = f.error;
    }
    return true;
}

// A step ends on the pollsPerStep-th Complete; with the default of 2, the first Complete returns
// false and the second returns true.
void ScriptedLibrary::Start(const std::string& exportName)
{
    step_ = exportName;
    pollsLeft_ = pollsPerStep;
    status_ = TCommStatus{};
}

int ScriptedLibrary::Version()
{
    calls.push_back("VC_Version");
    return version;
}

bool ScriptedLibrary::Connect(const char*, std::uint8_t, VC_HANDLE* handle)
{
    *handle = 3;
    slotTaken = true;
    disconnecting_ = false;
    if (!Enter("VC_Connect"))
        return false;
    Start("VC_Connect");
    return true;
}

bool ScriptedLibrary::Complete(VC_HANDLE)
{
    calls.push_back("VC_Complete");
    // After Disconnect, the next Complete frees the slot and drops any running step.
    if (disconnecting_) {
        disconnecting_ = false;
        slotTaken = false; // freed on the VC_Complete after VC_Disconnect
        step_.clear();
        return true;
    }
    if (step_.empty())
        return true;
    // Counts down the step's polls; it returns false until the last one.
    if (--pollsLeft_ > 0)
        return false;
    // A failed step leaves no reply, so Read fails and ByteReceived gives 0. A Write gets the
    // host's reply, an OpenSvr gets a bare header with code 0, and other steps leave reply_
    // untouched.
    if (stepError_) {
        status_ = *stepError_;
        reply_.clear();
    } else if (step_ == "VC_Write") {
        reply_ = host ? host(pending_) : HostReply(session::MessageCodeOf(pending_), 0);
    } else if (step_ == "VC_OpenSvr") {
        reply_ = HostReply(0, 0);
    }
    step_.clear();
    stepError_.reset();
    return true;
}

bool ScriptedLibrary::Disconnect(VC_HANDLE, std::uint8_t)
{
    // Without a slot the call is recorded directly, with no fault check, and fails.
    if (!slotTaken) {
        calls.push_back("VC_Disconnect");
        return false;
    }
    if (!Enter("VC_Disconnect"))
        return false;
    disconnecting_ = true;
    return true;
}

bool ScriptedLibrary::Error(VC_HANDLE, TCommStatus* status)
{
    calls.push_back("VC_Error");
    if (!slotTaken)
        return false;
    *status = status_;
    return true;
}

bool ScriptedLibrary::StartStep(const std::string& exportName)
{
    // Every step-starting export fails without a slot, before any fault is counted.
    if (!slotTaken || !Enter(exportName))
        return false;
    Start(exportName);
    return true;
}

bool ScriptedLibrary::ServerList(VC_HANDLE)
{
    return StartStep("VC_ServerList");
}

bool ScriptedLibrary::NewProcess(VC_HANDLE, const char*)
{
    return StartStep("VC_NewProcess");
}

bool ScriptedLibrary::OpenSvr(VC_HANDLE, const char*)
{
    return StartStep("VC_OpenSvr");
}

bool ScriptedLibrary::Close(VC_HANDLE)
{
    return StartStep("VC_Close");
}

bool ScriptedLibrary::CountLServers(VC_HANDLE, std::int32_t* count)
{
    calls.push_back("VC_CountLServers");
    *count = static_cast<std::int32_t>(servers.size());
    return true;
}

bool ScriptedLibrary::GetLServer(VC_HANDLE, std::int32_t index, char* dest, std::uint16_t room)
{
    calls.push_back("VC_GetLServer");
    // at() throws for an index outside `servers`. The name and its NUL must fit in room; "$KV"
    // needs a room of at least 4.
    const std::string& name = servers.at(static_cast<std::size_t>(index));
    if (name.size() >= room)
        return false;
    std::memcpy(dest, name.c_str(), name.size() + 1);
    return true;
}

bool ScriptedLibrary::NewProcessDescr(VC_HANDLE, char* dest, std::uint16_t room)
{
    if (!Enter("VC_NewProcessDescr") || descriptor.size() >= room)
        return false;
    std::memcpy(dest, descriptor.c_str(), descriptor.size() + 1);
    return true;
}

bool ScriptedLibrary::Write(VC_HANDLE, const void* message, std::uint16_t length)
{
    if (!slotTaken || !Enter("VC_Write"))
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(message);
    // Clearing reply_ hides the previous reply until this write's step has completed.
    pending_.assign(bytes, bytes + length);
    writes.push_back(pending_);
    Start("VC_Write");
    reply_.clear();
    return true;
}

bool ScriptedLibrary::Read(VC_HANDLE, void* dest, std::uint16_t offset, std::uint16_t length)
{
    calls.push_back("VC_Read");
    // Fails while a step runs, after a failed step, or for an offset past the reply's end. A
    // request running past the end copies only what exists and leaves the rest of dest as it was.
    if (!slotTaken || !step_.empty() || status_.Ecode != 0 || offset > reply_.size())
        return false;
    const std::size_t n = std::min<std::size_t>(length, reply_.size() - offset);
    std::memcpy(dest, reply_.data() + offset, n);
    return true;
}

bool ScriptedLibrary::GetText(VC_HANDLE, std::uint16_t offset, char* dest, std::uint16_t room)
{
    calls.push_back("VC_GetText");
    if (room == 0 || offset >= reply_.size())
        return false;
    std::size_t n = 0;
    // Stops at a NUL, at the end of the reply, or at room - 1 characters, and always terminates
    // dest; for example, with room 5, "Error" gives "Erro".
    while (offset + n < reply_.size() && reply_[offset + n] != 0 && n + 1 < room)
        ++n;
    std::memcpy(dest, reply_.data() + offset, n);
    dest[n] = '\0';
    return true;
}

bool ScriptedLibrary::ByteReceived(VC_HANDLE, std::uint16_t* length)
{
    *length = slotTaken && step_.empty() ? static_cast<std::uint16_t>(reply_.size()) : 0;
    return slotTaken;
}

bool ScriptedLibrary::EncryptionNext(VC_HANDLE)
{
    ++encryptionNextCalls;
    return true;
}

std::uint16_t ScriptedLibrary::RandomInt(std::uint16_t range, std::uint16_t* seed)
{
    *seed = static_cast<std::uint16_t>(*seed * 75 + 74);
    return range == 0 ? 0 : static_cast<std::uint16_t>(*seed % range);
}

bool ScriptedLibrary::InitEncryption(VC_HANDLE, const TCryptParams* params)
{
    if (!Enter("VC_InitEncryption"))
        return false;
    cryptParams = *params;
    return true;
}

TKeyRef* ScriptedLibrary::GetPublicKey(VC_HANDLE, TKeyRef* keyRef)
{
    if (!Enter("VC_GetPublicKey"))
        return nullptr;
    // Fills the 64 bytes with 0xA0..0xDF; the returned reference points into this object's array.
    for (std::size_t i = 0; i < ownPublicKey.size(); ++i)
        ownPublicKey[i] = static_cast<std::uint8_t>(0xA0 + i);
    keyRef->Data = ownPublicKey.data();
    return keyRef;
}

bool ScriptedLibrary::SetPublicKey(VC_HANDLE, const TKeyRef* keyRef)
{
    if (!Enter("VC_SetPublicKey"))
        return false;
    // Copies PublicKeyLen bytes, the length taken from the parameters saved by InitEncryption.
    hostPublicKey.assign(keyRef->Data, keyRef->Data + cryptParams.PublicKeyLen);
    return true;
}

bool ScriptedLibrary::GenLocalKey(VC_HANDLE, std::uint16_t offset)
{
    if (!Enter("VC_GenLocalKey"))
        return false;
    bitOffset = offset;
    encrypting = true;
    return true;
}

bool ScriptedLibrary::SetLocalKey(VC_HANDLE, const std::uint8_t* key)
{
    if (!Enter("VC_SetLocalKey"))
        return false;
    localKey.assign(key, key + 32); // the export copies 32 bytes whatever the key length
    encrypting = true;
    return true;
}

void ScriptedLibrary::ReSetEncryption()
{
    calls.push_back("VC_ReSetEncryption");
    encrypting = false;
}

void ManualTimer::Start(std::chrono::milliseconds i, std::function<void()> tick)
{
    // Replaces the handler; the timer stays active until Stop.
    interval = i;
    tick_ = std::move(tick);
    active_ = true;
}

void ManualTimer::Fire()
{
    // A stopped timer, or one started without a handler, ignores Fire.
    if (active_ && tick_) {
        auto tick = tick_; // the tick may restart the timer with another handler
        tick();
    }
}

namespace {

std::optional<platform::SecretString> Take(std::deque<std::optional<std::string>>& answers)
{
    // An exhausted queue and a nullopt entry both mean the dialog was cancelled.
    if (answers.empty())
        return std::nullopt;
    auto answer = std::move(answers.front());
    answers.pop_front();
    if (!answer)
        return std::nullopt;
    return platform::SecretString(*answer);
}

} // namespace

std::optional<platform::SecretString> ScriptedPrompts::AskNewPassword(std::string_view caption)
{
    captions.emplace_back(caption);
    // `during` runs after the caption is recorded and before the answer is taken, as if it ran
    // while the dialog was open.
    if (during)
        during();
    return Take(newPasswords);
}

std::optional<platform::SecretString> ScriptedPrompts::AskNodePassword(std::string_view caption,
                                                                       std::string_view node,
                                                                       std::string_view logonName)
{
    captions.emplace_back(caption);
    nodes.emplace_back(node);
    logonNames.emplace_back(logonName);
    if (during)
        during();
    return Take(nodePasswords);
}

std::vector<std::uint8_t> HostReply(std::uint16_t code, std::uint16_t status,
                                    const std::string& text, std::size_t length)
{
    // Layout: code at offset 2, text offset at 8 (always 22), status at 10, all big-endian; the
    // text follows with a NUL. For example, HostReply(7001, 94, "Logon needed") is 22 + 12 + 1 =
    // 35 bytes.
    std::vector<std::uint8_t> reply(22);
    platform::PutBe16(reply, 2, code);
    platform::PutBe16(reply, 8, 22);
    platform::PutBe16(reply, 10, status);
    if (!text.empty()) {
        reply.insert(reply.end(), text.begin(), text.end());
        reply.push_back(0);
    }
    // `length` only pads with zeros; it never shortens a reply.
    if (length > reply.size())
        reply.resize(length, 0);
    return reply;
}

std::vector<std::uint8_t> HostRequest(std::uint16_t code, const std::string& node,
                                      std::size_t length)
{
    // Never shorter than the 22-byte header, whatever length is asked for.
    std::vector<std::uint8_t> request(std::max<std::size_t>(length, 22), 0);
    session::InitRequestHeader(request, session::kProductCode, node, 0, code);
    return request;
}

} // namespace vek::test
