// Session export and the clipboard blob; see session_export.h.
#include "client/session/export/session_export.h"

#include "client/session/settings/session_values.h"
#include "common/identity/key_paths.h"
#include "platform/files/replace_file.h"
#include "platform/text/byte_order.h"
#include "platform/text/text.h"

#include <optional>

namespace vek::session {
namespace {

// `User` travels only when the user asked for logon information; a password never does.
bool Exported(const platform::RegValue& value, bool includeLogon)
{
    // Checked first, so a password stays out even when logon information is wanted.
    if (IsPasswordValueName(value.name))
        return false;
    // The USER comparison ignores surrounding blanks and case, so " user " is also left out when
    // includeLogon is false.
    const std::string name = platform::UpperCase(platform::TrimView(value.name));
    return includeLogon || name != "USER";
}

// Finds the ACL subkey whatever the case of its name, taking the first match in SubKeyNames order;
// nothing when the session has no such subkey.
std::optional<platform::RegKey> AclKeyOf(const platform::RegKey& session)
{
    for (const auto& name : session.SubKeyNames())
        if (platform::SameText(name, kDefaultAclsKey))
            return session.OpenSubKey(name);
    return std::nullopt;
}

// Paths are handed on below the root without a leading backslash, as RegeditWriter::Key expects.
std::string_view WithoutLeadingBackslash(std::string_view path)
{
    if (path.starts_with('\\'))
        path.remove_prefix(1);
    return path;
}

void AppendU32(std::string& out, std::uint32_t v)
{
    // Blob numbers are 4-byte little-endian fields, as BlobReader::U32 reads them back.
    std::uint8_t field[4];
    platform::PutLe32(field, 0, v);
    out.append(reinterpret_cast<const char*>(field), 4);
}

void AppendRecord(std::string& out, const platform::RegValue& value)
{
    // A record is the name length, the name and a zero, the type, the reported size, the data,
    // then zeros; the name length does not count the name's zero.
    AppendU32(out, static_cast<std::uint32_t>(value.name.size()));
    out += value.name;
    out += '\0';
    AppendU32(out, value.type);
    // The reported size is what BlobReader takes as the data length: when it equals the data size
    // one zero follows the data, when it is one larger two follow, so the reader finds the text's
    // own zero and then the record's.
    const std::uint32_t reported = platform::ReportedSize(value.type, value.data.size());
    AppendU32(out, reported);
    out.append(reinterpret_cast<const char*>(value.data.data()), value.data.size());
    // A text's reported size counts its terminating zero; every record ends in one more.
    out.append(reported - value.data.size() + 1, '\0');
}

// Returns how many records were appended, the number the blob header needs; values filtered out
// are not counted.
std::uint32_t AppendRecords(std::string& out, const platform::RegKey& key, bool includeLogon)
{
    std::uint32_t count = 0;
    for (const auto& value : key.Values()) {
        if (!Exported(value, includeLogon))
            continue;
        AppendRecord(out, value);
        ++count;
    }
    return count;
}

// Under LeaveOut, value types other than text and dword are dropped from the text without a
// LeftOut() entry.
void AppendLines(RegeditWriter& writer, const platform::RegKey& key, bool includeLogon)
{
    for (const auto& value : key.Values())
        if (Exported(value, includeLogon))
            writer.Value(value, OtherValues::LeaveOut);
}

SessionExport BuildText(const platform::RegistryStore& store, bool includeLogon,
                        std::string_view path, bool withAcls,
                        RegeditEncoding encoding = RegeditEncoding::Windows1252)
{
    RegeditWriter writer(encoding);
    std::optional<LeftOutReason> unwritableKey;
    // When the session's own key line cannot be written, the reason is the entry Key has just
    // added, and no values are tried.
    if (!writer.Key(path)) {
        unwritableKey = writer.LeftOut().back().reason;
    } else {
        // A key missing from the store still gives the header and its key line, with no values.
        if (const auto key = store.OpenKey(path)) {
            AppendLines(writer, *key, includeLogon);
            // The ACL key line uses the spelling of kDefaultAclsKey rather than the store's; when
            // that line is refused its values are not written.
            if (const auto acls = withAcls ? AclKeyOf(*key) : std::nullopt;
                acls && writer.Key(std::string(path) + "\\" + std::string(kDefaultAclsKey)))
                AppendLines(writer, *acls, includeLogon);
        }
    }
    SessionExport result;
    result.leftOut = writer.LeftOut();
    result.bytes = writer.Take();
    result.unwritableKey = unwritableKey;
    return result;
}

} // namespace

SessionExport BuildSessionExport(const platform::RegistryStore& store, bool includeLogon,
                                 std::string_view keyPath, ExportMode mode)
{
    const std::string_view path = WithoutLeadingBackslash(keyPath);
    // Both text modes take the ACL key; UnicodeText keeps UTF-8 and any other text mode uses
    // Windows-1252.
    if (mode != ExportMode::Blob)
        return BuildText(store, includeLogon, path, true,
                         mode == ExportMode::UnicodeText ? RegeditEncoding::Utf8
                                                         : RegeditEncoding::Windows1252);

    SessionExport result;
    std::string& blob = result.bytes;
    // Eight zero bytes keep room for the two counts, which are known only once the records are
    // appended.
    blob.assign(8, '\0');
    std::uint32_t values = 0;
    std::uint32_t aclValues = 0;
    // A missing key gives an 8-byte blob with both counts 0.
    if (const auto key = store.OpenKey(path)) {
        values = AppendRecords(blob, *key, includeLogon);
        if (const auto acls = AclKeyOf(*key))
            aclValues = AppendRecords(blob, *acls, includeLogon);
    }
    // The span is taken only after every append, since appending can move the string's buffer.
    const auto head = std::span(reinterpret_cast<std::uint8_t*>(blob.data()), 8);
    platform::PutLe32(head, 0, values);
    platform::PutLe32(head, 4, aclValues);
    return result;
}

std::string LeftOutNotice(const std::vector<LeftOutItem>& leftOut)
{
    // Groups always come in this order, control characters first; a group with no items is
    // skipped, so an empty list gives an empty notice.
    const struct {
        LeftOutReason reason;
        std::string_view heading;
    } groups[] = {
        {LeftOutReason::ControlCharacter, "These values hold line breaks or other control "
                                          "characters and were left out of the exported text:"},
        {LeftOutReason::NotInCodePage,
         "These values hold characters that the Windows code page 1252 cannot hold and were left "
         "out of the exported text:"},
    };
    std::string text;
    for (const auto& group : groups) {
        std::string lines;
        for (const auto& item : leftOut)
            if (item.reason == group.reason)
                lines += "\n" + item.what;
        if (lines.empty())
            continue;
        // Groups are separated by one empty line.
        if (!text.empty())
            text += "\n\n";
        text += std::string(group.heading) + lines;
    }
    return text;
}

// A session named a<tab>b with ControlCharacter reads: The session "a\x09b" cannot be exported as
// text: its name holds a line break, another control character or a ']', which would end its line
// in the file.
std::string SessionNameRefusal(std::string_view session, LeftOutReason reason)
{
    return "The session \"" + NoticeName(session) + "\" cannot be exported as text: its name " +
           std::string(UnwritableReasonText(reason)) + ".";
}

std::string ExportNotice(const SessionExport& text, std::string_view session, bool includeLogon)
{
    // An unwritable session name replaces the list, since nothing under that key was written.
    std::string notice = text.unwritableKey ? SessionNameRefusal(session, *text.unwritableKey)
                                            : LeftOutNotice(text.leftOut);
    // "Logon information" may read as the password too; it never goes with an export.
    if (includeLogon)
        notice += std::string(notice.empty() ? "" : "\n\n") +
                  "The user name goes with the exported session; the password is never exported.";
    return notice;
}

// App and version are joined as app\version for the maker key, and the session key path is formed
// below that.
std::string SessionKeyPath(std::string_view app, std::string_view version, std::string_view session)
{
    return common::SessionKeyPathBelow(
        common::MakerKeyPath(std::string(app) + "\\" + std::string(version)), session);
}

std::vector<LeftOutItem> ExportSessionToRegFile(const platform::RegistryStore& store,
                                                bool includeLogon, std::string_view app,
                                                std::string_view version,
                                                const std::filesystem::path& file,
                                                std::string_view session)
{
    // The file export leaves out the ACL key and uses the writer's default Windows-1252.
    SessionExport text =
        BuildText(store, includeLogon, SessionKeyPath(app, version, session), false);
    // A refused name throws before the file is touched.
    if (text.unwritableKey)
        throw SessionNameError(SessionNameRefusal(session, *text.unwritableKey));
    try {
        // The file names a server and perhaps a user: the owner's alone, wherever it is saved.
        platform::ReplacePrivateFile(file, text.bytes);
    } catch (const platform::ReplaceFileError&) {
        // The write error is replaced by a message that names the file.
        throw std::runtime_error("Cannot write the file " + file.string() + ".");
    }
    return std::move(text.leftOut);
}

namespace {

// Reads the records of a blob front to back, each field checked against what is left.
class BlobReader {
public:
    // at_ only moves forward, and each read checks what is left first, so a short blob throws
    // SessionBlobError instead of reading past its end.
    explicit BlobReader(std::span<const std::uint8_t> blob) : blob_(blob) {}

    std::uint32_t U32(const char* what)
    {
        Need(4, what);
        const std::uint32_t v = platform::GetLe32(blob_, at_);
        at_ += 4;
        return v;
    }

    // `length` bytes and the zero byte after them.
    std::span<const std::uint8_t> Terminated(std::uint32_t length, const char* what)
    {
        // Both the field and the zero after it must fit in what is left; a length of UINT32_MAX is
        // refused outright.
        if (length == UINT32_MAX || Left() < std::size_t{length} + 1)
            throw SessionBlobError(std::string("The ") + what + " runs past the end of the data.");
        const auto bytes = blob_.subspan(at_, length);
        // The zero is required but not part of the returned bytes.
        if (blob_[at_ + length] != 0)
            throw SessionBlobError(std::string("The ") + what + " is not followed by a zero byte.");
        at_ += std::size_t{length} + 1;
        return bytes;
    }

    platform::RegValue Record()
    {
        platform::RegValue value;
        const auto name = Terminated(U32("name length"), "value name");
        value.name.assign(name.begin(), name.end());
        if (value.name.find('\0') != std::string::npos)
            throw SessionBlobError("A value name holds a zero byte.");
        value.type = U32("value type");
        const auto data = Terminated(U32("data length"), "value data");
        value.data.assign(data.begin(), data.end());
        // A text record's data length counts its own zero, which is checked and removed, so "abc"
        // comes back as three bytes; other types keep every byte.
        if (value.type == platform::kRegText) {
            if (value.data.empty() || value.data.back() != 0)
                throw SessionBlobError("A text value does not end in its zero byte.");
            value.data.pop_back();
        }
        return value;
    }

    // Refuses a number of records, each at least 14 bytes long, that the rest cannot hold, so
    // nothing is reserved for a count the data does not back.
    void CheckCount(std::uint64_t count) const
    {
        // 14 bytes: a record with an empty name and empty data still needs two length fields, the
        // type and two zero bytes.
        constexpr std::size_t kSmallestRecord = 4 + 1 + 4 + 4 + 1;
        // With 20 bytes left after the header at most one record fits, so a count of 2 is refused
        // before anything is reserved.
        if (count > Left() / kSmallestRecord)
            throw SessionBlobError("The value count is larger than the data can hold.");
    }

    void End() const
    {
        // Zero bytes after the last record are accepted; any other byte is refused.
        for (std::size_t i = at_; i < blob_.size(); ++i)
            if (blob_[i] != 0)
                throw SessionBlobError("Data follows the last value.");
    }

private:
    std::size_t Left() const { return blob_.size() - at_; }
    void Need(std::size_t n, const char* what) const
    {
        if (Left() < n)
            throw SessionBlobError(std::string("The ") + what + " runs past the end of the data.");
    }

    std::span<const std::uint8_t> blob_;
    std::size_t at_ = 0;
};

} // namespace

SessionBlob ParseSessionBlob(std::span<const std::uint8_t> blob)
{
    BlobReader reader(blob);
    const std::uint32_t valueCount = reader.U32("value count");
    const std::uint32_t aclCount = reader.U32("DefaultACLs value count");
    // The two counts are added in 64 bits, so counts near 4294967295 cannot wrap to a small sum.
    reader.CheckCount(std::uint64_t{valueCount} + aclCount);
    SessionBlob result;
    result.values.reserve(valueCount);
    // Records are read in the order BuildSessionExport appends them: the session's values first,
    // then the ACL key's.
    for (std::uint32_t i = 0; i < valueCount; ++i)
        result.values.push_back(reader.Record());
    result.aclValues.reserve(aclCount);
    for (std::uint32_t i = 0; i < aclCount; ++i)
        result.aclValues.push_back(reader.Record());
    reader.End();
    return result;
}

} // namespace vek::session
