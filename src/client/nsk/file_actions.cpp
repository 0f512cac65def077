// Purge, rename, security, program-id flag and owner of a file node, and the host's name checks.
#include "client/nsk/file_actions.h"

#include "client/nsk/file_action_messages.h"
#include "client/nsk/file_attributes.h"
#include "client/nsk/nsk_codec.h"
#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_query.h"
#include "common/nsk/nsk_names.h"
#include "platform/text/byte_order.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace vek::nsk {

namespace {

// One request of the actions: inside a busy section, errors shown; ok when the reply holds its
// first `wholeAt` bytes with status 0. A thrown error ends the action as a failure.
NskReply Act(NskEngine& engine, std::vector<std::uint8_t>& buffer, std::uint16_t code,
             std::string_view node, std::size_t requestSize, std::size_t wholeAt = kHostHeaderSize)
{
    // The busy section stays open for the whole request and closes on both a return and a throw.
    const common::BusyPeriod busy(engine.Busy());
    try {
        // One buffer carries the first requestSize bytes out and takes the reply back, so each
        // caller sizes it for the larger of the two. The status check covers only the first
        // wholeAt bytes.
        return Request(engine, buffer, code, node, true, buffer.size(), requestSize, wholeAt);
    } catch (...) {
        // Any exception becomes a default reply, so callers only ever test ok.
        return {};
    }
}

// Joins the first n parts with points and stops early when there are fewer parts. For example,
// {"\S", "$V", "SUB"} with n = 2 gives "\S.$V".
std::string Join(const std::vector<std::string>& parts, std::size_t n)
{
    std::string joined;
    for (std::size_t i = 0; i < n && i < parts.size(); ++i)
        joined += (i == 0 ? "" : ".") + parts[i];
    return joined;
}

} // namespace

// Empty parts are kept: "A..B" gives "A", "", "B", and a trailing point gives an empty last part.
std::vector<std::string> SplitNskPoints(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (;;) {
        const std::size_t point = path.find('.', at);
        parts.emplace_back(
            path.substr(at, point == std::string_view::npos ? path.npos : point - at));
        if (point == std::string_view::npos)
            return parts;
        at = point + 1;
    }
}

bool PurgeNskFile(NskEngine& engine, std::string_view name)
{
    // The zeroed buffer leaves the header and the unused name bytes at zero.
    std::vector<std::uint8_t> buffer(sizeof(TPurgeRequest), 0);
    PutFixedText(buffer, offsetof(TPurgeRequest, Name), 50, name);
    buffer.resize(std::max(buffer.size(), kPurgeReplySize));
    // The request goes to the node named inside the file name itself.
    return Act(engine, buffer, kMsgPurge, ExtractNodeName(name), sizeof(TPurgeRequest)).ok;
}

NskExistence NskNameExistsEx(NskEngine& engine, std::string_view name, NskLevel level)
{
    const common::BusyPeriod busy(engine.Busy());
    try {
        // The syntax checks below run on the qualified name, not the name as typed.
        const std::string qualified = QualifyNskName(engine, name);
        bool valid = false;
        switch (level) {
        case NskLevel::System:
            // The system case tests for empty first, before the syntax check.
            valid = !qualified.empty() && common::IsValidSystemName(qualified, false);
            break;
        case NskLevel::Volume:
            valid = common::IsValidDollarName8(qualified, common::ONT_NetworkSpecific);
            break;
        case NskLevel::Subvolume:
            valid = common::IsValidSubvolName(qualified, common::ONT_NetworkSpecific);
            break;
        case NskLevel::File:
            valid = common::IsValidFileName(qualified, common::ONT_NetworkSpecific);
            break;
        }
        if (!valid)
            return NskExistence::Failed;
        // Sized for the 84-byte reply. The 74-byte request occupies the front of the same buffer.
        std::vector<std::uint8_t> buffer(sizeof(TNameExistsReply), 0);
        PutFixedText(buffer, offsetof(TNameExistsRequest, Name), 50, qualified);
        platform::PutBe16(buffer, offsetof(TNameExistsRequest, Level),
                          static_cast<std::uint16_t>(level));
        const NskReply reply =
            Request(engine, buffer, kMsgNameExists, ExtractNodeName(qualified), true, buffer.size(),
                    sizeof(TNameExistsRequest), offsetof(TNameExistsReply, Rest));
        if (!reply.ok)
            return NskExistence::Failed;
        // Only bytes that actually arrived are read, never stale buffer contents.
        const auto arrived = std::span<const std::uint8_t>(buffer).first(reply.received);
        return ReplyBe16(arrived, offsetof(TNameExistsReply, Exists)) != 0 ? NskExistence::Exists
                                                                           : NskExistence::Absent;
    } catch (...) {
        return NskExistence::Failed;
    }
}

bool NskNameExists(NskEngine& engine, std::string_view name, NskLevel level)
{
    return NskNameExistsEx(engine, name, level) == NskExistence::Exists;
}

bool CheckNskPath(NskEngine& engine, std::string_view path, bool& createSubvolume)
{
    // A blank path passes without touching createSubvolume; only non-blank paths reset it to
    // false.
    const std::string trimmed = platform::Trim(path);
    if (trimmed.empty())
        return true;
    createSubvolume = false;
    const std::vector<std::string> parts = SplitNskPoints(trimmed);
    // Beyond four parts, or a part longer than eight characters, the path is refused before any
    // request is sent.
    if (parts.size() > 4)
        return false;
    for (const std::string& part : parts) {
        if (part.size() > 8)
            return false;
    }
    // A wildcard anywhere skips only the existence check of the path's last level. Earlier levels
    // are still asked about. For "\S.$V*" the system is checked, then the volume check is skipped.
    const bool wildcard = trimmed.find_first_of("*?") != std::string::npos;
    const auto exists = [&](std::size_t n, NskLevel level) {
        return NskNameExistsEx(engine, Join(parts, n), level) == NskExistence::Exists;
    };
    // A subvolume that is not there may be made when its name is one.
    const auto mayCreate = [&](std::string_view subvolume) {
        createSubvolume = common::IsValidSubvolName(subvolume, common::ONT_NetworkSpecific);
        return createSubvolume;
    };
    // Each level is checked only after the level above it exists, so a missing system stops the
    // walk before any volume request.
    if (parts.size() == 1)
        return wildcard || exists(1, NskLevel::System);
    if (!exists(1, NskLevel::System))
        return false;
    if (parts.size() == 2)
        return wildcard || exists(2, NskLevel::Volume);
    if (!exists(2, NskLevel::Volume))
        return false;
    // The subvolume is asked about by its full three-part name, system and volume included.
    const std::string subvolume = Join(parts, 3);
    // Every case of this switch returns, so a three-part path never reaches the four-part code
    // below.
    if (parts.size() == 3) {
        if (wildcard)
            return true;
        switch (NskNameExistsEx(engine, subvolume, NskLevel::Subvolume)) {
        case NskExistence::Exists:
            return true;
        case NskExistence::Absent:
            return mayCreate(subvolume);
        case NskExistence::Failed:
            return false;
        }
    }
    // With four parts, the file itself is never looked up. Once its subvolume exists, only its
    // syntax is checked.
    switch (NskNameExistsEx(engine, subvolume, NskLevel::Subvolume)) {
    case NskExistence::Exists:
        return wildcard || common::IsValidFileName(trimmed, common::ONT_NetworkSpecific);
    case NskExistence::Absent:
        return mayCreate(subvolume);
    case NskExistence::Failed:
        break;
    }
    // Reached only when the subvolume question failed.
    return false;
}

std::string GetDefaultLocation(NskEngine& engine, std::string_view node)
{
    // Only the header (kHostHeaderSize bytes) is sent; the rest of the buffer is room for the
    // reply.
    std::vector<std::uint8_t> buffer(kNodeInfoReplySize, 0);
    const NskReply reply = Act(engine, buffer, kMsgNodeInfo, node, kHostHeaderSize,
                               kDefaultLocationAt + kDefaultLocationLength);
    if (!reply.ok)
        return {};
    // The field's last byte is the reply's last: at most 49 characters.
    return FixedText(std::span<const std::uint8_t>(buffer).first(reply.received),
                     kDefaultLocationAt, kDefaultLocationLength, true);
}

std::string OwnerErrorText(std::string_view owner)
{
    return "Owner ID (" + std::string(owner) +
           ") entered is not valid.  Please enter a valid owner ID.";
}

bool TVekNskFile::Delete()
{
    // A node without an engine cannot be purged and reports false.
    return Engine != nullptr && PurgeNskFile(*Engine, FullName);
}

bool TVekNskFile::Rename(std::string_view newCaption)
{
    if (Engine == nullptr)
        return false;
    const std::string caption = platform::UpperCase(platform::TrimView(newCaption));
    // keep is the prefix in front of the old caption. For "\S.$V.SUB.OLD" with caption "OLD", keep
    // is 10 and the new name is "\S.$V.SUB." + "NEW". A caption longer than the full name gives
    // keep 0, so the new name is the caption alone.
    const std::size_t keep =
        FullName.size() >= Caption.size() ? FullName.size() - Caption.size() : 0;
    const std::string newName = FullName.substr(0, keep) + caption;
    std::vector<std::uint8_t> buffer(sizeof(TRenameRequest), 0);
    PutFixedText(buffer, offsetof(TRenameRequest, OldName), 50, FullName);
    PutFixedText(buffer, offsetof(TRenameRequest, NewName), 50, newName);
    if (!Act(*Engine, buffer, kMsgRename, ExtractNodeName(FullName), sizeof(TRenameRequest)).ok)
        return false;
    // The node's names change only after the host accepted the rename.
    FullName = newName;
    Caption = caption;
    return true;
}

bool TVekNskFile::SetSecurity(std::uint16_t read, std::uint16_t write, std::uint16_t execute,
                              std::uint16_t purge, std::string_view vector)
{
    if (Engine == nullptr)
        return false;
    std::vector<std::uint8_t> buffer(sizeof(TSecurityRequest), 0);
    PutFixedText(buffer, offsetof(TSecurityRequest, Name), 50, FullName);
    platform::PutBe16(buffer, offsetof(TSecurityRequest, Read), read);
    platform::PutBe16(buffer, offsetof(TSecurityRequest, Write), write);
    platform::PutBe16(buffer, offsetof(TSecurityRequest, Execute), execute);
    platform::PutBe16(buffer, offsetof(TSecurityRequest, Purge), purge);
    if (!Act(*Engine, buffer, kMsgSecurity, ExtractNodeName(FullName), sizeof(TSecurityRequest)).ok)
        return false;
    // The cached record is patched only when it holds a full 33 bytes. Vector text longer than
    // four letters is cut to four.
    if (Attributes.size() == kFileAttributesSize) {
        // Four letters and the NUL that ends them.
        PutFixedText(Attributes, offsetof(TNskFileAttributes, Vector), 5,
                     vector.substr(0, std::min<std::size_t>(vector.size(), 4)));
    }
    return true;
}

bool TVekNskFile::SetProgId(bool set)
{
    if (Engine == nullptr)
        return false;
    std::vector<std::uint8_t> buffer(sizeof(TProgIdRequest), 0);
    // Only byte 24 is set, so the Flag field reads 01 00 or 00 00.
    buffer[offsetof(TProgIdRequest, Flag)] = set ? 1 : 0;
    PutFixedText(buffer, offsetof(TProgIdRequest, Name), 50, FullName);
    if (!Act(*Engine, buffer, kMsgProgId, ExtractNodeName(FullName), sizeof(TProgIdRequest)).ok)
        return false;
    if (Attributes.size() == kFileAttributesSize) {
        constexpr std::size_t at = offsetof(TNskFileAttributes, Security);
        // Mirrors the host change in the cached security word by setting or clearing the 0x2000
        // bit and leaving the others as they were.
        std::uint16_t word = platform::GetBe16(Attributes, at);
        word = set ? static_cast<std::uint16_t>(word | kProgIdFlag)
                   : static_cast<std::uint16_t>(word & ~kProgIdFlag);
        platform::PutBe16(Attributes, at, word);
    }
    return true;
}

bool TVekNskFile::ChangeOwner(std::string& owner)
{
    if (Engine == nullptr)
        return false;
    const std::string node = ExtractNodeName(FullName);
    std::vector<std::uint8_t> lookup(sizeof(TLookupIdReply), 0);
    // Only the first 43 characters of the owner text are sent.
    PutFixedText(lookup, offsetof(TLookupIdRequest, Name), kLookupOwnerLength,
                 std::string_view(owner).substr(0, std::min(owner.size(), kLookupOwnerLength)));
    const NskReply found = Act(*Engine, lookup, kMsgLookupId, node, sizeof(TLookupIdRequest),
                               offsetof(TLookupIdReply, Kind) + 2);
    if (!found.ok)
        return false;
    const auto arrived = std::span<const std::uint8_t>(lookup).first(found.received);
    const std::uint16_t kind = ReplyBe16(arrived, offsetof(TLookupIdReply, Kind));
    // Only a user or an alias owns a file; a group would leave a user number nobody chose.
    if (kind != 1 && kind != 2) {
        Engine->Messages().Show(kOwnerErrorCaption, OwnerErrorText(owner),
                                common::MessageIcon::Error, common::MessageButtons::Ok);
        return false;
    }
    char text[16];
    // The reply's group and user bytes are printed as three-digit numbers, e.g. group 5 and user
    // 17 give "005,017". This text replaces the caller's owner even when a later step fails.
    std::snprintf(text, sizeof text, "%.3d,%.3d", lookup[offsetof(TLookupIdReply, Group)],
                  lookup[offsetof(TLookupIdReply, User)]);
    owner = text;
    // The text is parsed back into one packed value. Its high byte goes to Group and its low byte
    // to User, each in its own 16-bit field.
    const common::OwnerIdResult parsed = ParseOwnerId(owner);
    if (parsed.outcome != common::OwnerIdParse::Ok)
        return false;
    std::vector<std::uint8_t> buffer(sizeof(TOwnerRequest), 0);
    platform::PutBe16(buffer, offsetof(TOwnerRequest, Group), parsed.owner >> 8);
    platform::PutBe16(buffer, offsetof(TOwnerRequest, User), parsed.owner & 0xFF);
    PutFixedText(buffer, offsetof(TOwnerRequest, Name), 50, FullName);
    if (!Act(*Engine, buffer, kMsgOwner, node, sizeof(TOwnerRequest)).ok)
        return false;
    if (Attributes.size() == kFileAttributesSize)
        platform::PutBe16(Attributes, offsetof(TNskFileAttributes, Owner), parsed.owner);
    return true;
}

} // namespace vek::nsk
