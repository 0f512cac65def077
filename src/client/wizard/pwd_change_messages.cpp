// The password-change host messages; see pwd_change_messages.h.
#include "client/wizard/pwd_change_messages.h"

#include "client/session/road/host_request.h"
#include "platform/secrets/secret_buffer.h"
#include "platform/secrets/wipe.h"
#include "platform/text/byte_order.h"

#include <algorithm>
#include <cstring>

namespace vek::wizard {

namespace {

// The client's switches are 255 in its own 16-bit word; that word goes out low byte first.
constexpr std::uint8_t kFlagSet[2] = {0xFF, 0x00};

constexpr std::size_t kAdminLevelAt = 22;
constexpr std::size_t kSafeguardUserAt = 26;

} // namespace

std::uint16_t TAdminLevelReply::Level() const
{
    // The stored two bytes are read big-endian, as the reply carried them.
    return platform::LoadBe16(levelBytes);
}

std::optional<TAdminLevelReply> ParseAdminLevelReply(std::span<const std::uint8_t> reply)
{
    // A reply shorter than the full size gives nothing, so the fixed offsets below are always in
    // range.
    if (reply.size() < kAdminLevelReplySize)
        return std::nullopt;
    TAdminLevelReply out;
    const auto level = platform::FieldAt<2>(reply, kAdminLevelAt);
    std::copy(level.begin(), level.end(), out.levelBytes.begin());
    // Any nonzero word counts as set.
    out.safeguardUser = platform::GetBe16(reply, kSafeguardUserAt) != 0;
    return out;
}

std::optional<TAdminLevelReply> RequestAdminLevel(session::TVekSession& session,
                                                  std::string_view node, bool* cut)
{
    std::array<std::uint8_t, kAdminLevelReplySize> buffer{};
    const session::ReplyOutcome outcome =
        session::RequestHostReply(buffer, session, kMsgAdminLevel, node, true, kAdminLevelReplySize,
                                  kAdminLevelRequestSize, kAdminLevelReplySize);
    // The cut flag is written whenever a pointer is given, including when the reply is whole.
    if (cut != nullptr)
        *cut = outcome == session::ReplyOutcome::Cut;
    // A cut reply also gives nothing, so the caller learns of the cut only through `cut`.
    if (outcome != session::ReplyOutcome::Whole)
        return std::nullopt;
    return ParseAdminLevelReply(buffer);
}

TPwdChangeRecord::~TPwdChangeRecord()
{
    // The whole record is wiped, not just the passwords, since it also holds names and IDs.
    platform::WipeSecret(bytes_.data(), bytes_.size());
}

TPwdChangeRecord& TPwdChangeRecord::operator=(const TPwdChangeRecord& other)
{
    // Self-assignment is skipped; otherwise the passwords would be wiped before being copied onto
    // themselves.
    if (this != &other) {
        WipePasswords();
        bytes_ = other.bytes_;
    }
    return *this;
}

// After Clear every field reads as zero, flags as off and names as empty.
void TPwdChangeRecord::Clear()
{
    platform::WipeSecret(bytes_.data(), bytes_.size());
}

void TPwdChangeRecord::PutFlag(std::size_t at, bool on)
{
    // A set flag is written as the two kFlagSet bytes and a clear one as two zeros. Flag reads
    // either byte being nonzero as set.
    bytes_[at] = on ? kFlagSet[0] : 0;
    bytes_[at + 1] = on ? kFlagSet[1] : 0;
}

bool TPwdChangeRecord::Flag(std::size_t at) const
{
    return bytes_[at] != 0 || bytes_[at + 1] != 0;
}

void TPwdChangeRecord::PutRaw(std::size_t at, std::span<const std::uint8_t, 2> word)
{
    bytes_[at] = word[0];
    bytes_[at + 1] = word[1];
}

void TPwdChangeRecord::PutId(std::size_t at, std::uint8_t group, std::uint8_t user)
{
    // Group goes into the second-lowest byte and user into the lowest, as a big-endian 32-bit
    // word. Group 3 and user 7 give the bytes 00 00 03 07.
    platform::PutBe32(bytes_, at, (std::uint32_t{group} << 8) | user);
}

void TPwdChangeRecord::PutBytes(std::size_t at, std::size_t width,
                                std::span<const std::uint8_t> raw)
{
    // The whole width is zeroed before the copy, so longer input is cut at `width` and shorter
    // input is padded. With width 8, "abc" leaves five zero bytes after it. The field must lie
    // within the record.
    const std::size_t n = std::min(width, raw.size());
    std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at), width, std::uint8_t{0});
    std::copy_n(raw.begin(), n, bytes_.begin() + static_cast<std::ptrdiff_t>(at));
}

void TPwdChangeRecord::SetTargetName(std::string_view name)
{
    PutBytes(record::kTargetName, record::kNameSize,
             {reinterpret_cast<const std::uint8_t*>(name.data()), name.size()});
}

void TPwdChangeRecord::SetPassword(std::string_view password)
{
    WipePasswords();
    // The password is cut at kMaxPassword and written into both the password and repeat fields,
    // after the old ones are wiped.
    const std::span<const std::uint8_t> text{reinterpret_cast<const std::uint8_t*>(password.data()),
                                             std::min(password.size(), record::kMaxPassword)};
    PutBytes(record::kPassword, record::kPasswordSize, text);
    PutBytes(record::kPasswordAgain, record::kPasswordSize, text);
}

void TPwdChangeRecord::WipePasswords()
{
    platform::WipeSecret(bytes_.data() + record::kPassword, 2 * record::kPasswordSize);
}

std::uint16_t TPwdChangeRecord::AdminLevel() const
{
    return platform::GetBe16(bytes_, record::kAdminLevel);
}

std::uint32_t TPwdChangeRecord::LogonId() const
{
    return platform::GetBe32(bytes_, record::kLogonId);
}

std::uint32_t TPwdChangeRecord::TargetId() const
{
    return platform::GetBe32(bytes_, record::kTargetId);
}

bool TPwdChangeRecord::TargetIsLogonUser() const
{
    // The names are compared over their full fixed width, padding included, and the 32-bit IDs
    // must also match.
    return std::equal(bytes_.begin() + record::kTargetName,
                      bytes_.begin() + record::kTargetName + record::kNameSize,
                      bytes_.begin() + record::kLogonName) &&
           LogonId() == TargetId();
}

std::string TPwdChangeRecord::TargetName() const
{
    return session::FieldText(bytes_, record::kTargetName, record::kNameSize);
}

std::string TPwdChangeRecord::LogonName() const
{
    return session::FieldText(bytes_, record::kLogonName, record::kNameSize);
}

void ReadPwdChangeReply(std::span<const std::uint8_t> area, TPwdChangeReply& out)
{
    std::array<std::uint8_t, kPwdChangeReplySize> reply{};
    // At most the reply's size is copied; a shorter area leaves the remaining bytes zero.
    std::copy_n(area.begin(), std::min(area.size(), reply.size()), reply.begin());
    reply.back() = 0; // the text field's last byte ends it, whatever the host sent
    // The two reply words are nonzero-means-true flags.
    out.safeguardRunning = platform::GetBe16(reply, reply::kSafeguardRunning) != 0;
    out.historyNotChecked = platform::GetBe16(reply, reply::kHistoryNotChecked) != 0;
    out.messageText = session::FieldText(reply, reply::kMessageText, reply::kMessageTextSize);
}

TPwdChangeReply SendPwdChange(session::TVekSession& session, const TPwdChangeRecord& record,
                              std::uint16_t code, std::string_view node, bool forceSuppress)
{
    // The request and its reply share one buffer, which holds the passwords until it goes.
    platform::SecretBuffer buffer(kPwdChangeReplySize);
    // The buffer is zeroed before use, so whatever lies beyond the record's bytes starts as zero.
    buffer.Zero(kPwdChangeReplySize);
    std::span<std::uint8_t> area = buffer.Bytes();
    std::copy(record.Bytes().begin(), record.Bytes().end(), area.begin());
    // Forcing suppress changes only the outgoing copy; the record itself keeps its own flag.
    if (forceSuppress) {
        area[record::kSuppress] = kFlagSet[0];
        area[record::kSuppress + 1] = kFlagSet[1];
    }
    TPwdChangeReply out;
    const session::ReplyOutcome outcome =
        session::RequestHostReplyText(area, session, code, out.errorText, node, kPwdChangeReplySize,
                                      kPwdChangeRecordSize, kPwdChangeReplySize);
    // Only a whole reply counts as ok. Any outcome other than whole or cut leaves both ok and cut
    // false.
    out.ok = outcome == session::ReplyOutcome::Whole;
    out.cut = outcome == session::ReplyOutcome::Cut;
    // The request functions zero what the reply did not cover, so a short reply reads as zeros
    // here and never as the request's names or passwords.
    ReadPwdChangeReply(area, out);
    return out;
}

} // namespace vek::wizard
