// A session leaving the program: REGEDIT4 text that a registry editor (or vekreg) imports, and
// the private clipboard blob that the suite's session managers paste, with its bounded reader.
#pragma once

#include "client/session/export/regedit_text.h"
#include "platform/registry/registry_store.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vek::session {

enum class ExportMode {
    Text = 0,        // REGEDIT4 text of the session key and its DefaultACLs subkey
    Blob = 1,        // the private clipboard blob
    UnicodeText = 2, // the same text in UTF-8, for receivers that take Unicode text
};

struct SessionExport {
    std::string bytes;                // the text (without a terminating zero) or the blob
    std::vector<LeftOutItem> leftOut; // text only: what could not be written safely
    // Text only: set when the session key's own path could not be written, so the text holds
    // the header alone.
    std::optional<LeftOutReason> unwritableKey;
};

// A session that the text export cannot name (its name holds characters the code page cannot
// hold, or ones that would end the key line); nothing was written.
class SessionNameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds the export of the session key at `keyPath` (a store path below the root, with or
// without a leading backslash). The key is only read, never created: a missing key gives the
// header and key line alone, or a blob with both counts 0. Without `includeLogon` the `User`
// value is left out; a `Password` value (left by older versions) never travels. Values come in
// the store's order; the text holds texts and dwords only, the blob every type.
SessionExport BuildSessionExport(const platform::RegistryStore& store, bool includeLogon,
                                 std::string_view keyPath, ExportMode mode);

// Writes the REGEDIT4 text of Software\Orvalent Inc.\<app>\<version>\Sessions\<session>,
// without its DefaultACLs part, to `file`: a new file beside it, readable by its owner alone,
// renamed over the name, so a file or a symbolic link there is replaced and never written
// through. A missing session is not created; the file then holds the header and key line.
// Throws SessionNameError (before any file is touched) when the session's name cannot be
// written, std::runtime_error when the file cannot be written. Returns what was left out.
std::vector<LeftOutItem> ExportSessionToRegFile(const platform::RegistryStore& store,
                                                bool includeLogon, std::string_view app,
                                                std::string_view version,
                                                const std::filesystem::path& file,
                                                std::string_view session);

// The notice that names what an export left out, by the reason (empty when nothing was).
std::string LeftOutNotice(const std::vector<LeftOutItem>& leftOut);

// Why the session `session` cannot be exported as text, as SessionNameError says it.
std::string SessionNameRefusal(std::string_view session, LeftOutReason reason);

// The notice every export of a session gives (empty when there is nothing to tell): what the
// text left out, or that the session's name cannot be written; with logon information, that
// the password is never exported all the same.
std::string ExportNotice(const SessionExport& text, std::string_view session, bool includeLogon);

// The session key path of a program's session, as the exports name it.
std::string SessionKeyPath(std::string_view app, std::string_view version,
                           std::string_view session);

// A pasted blob: the session's values and those of its DefaultACLs subkey, as the store takes
// them (texts without their terminating zero).
struct SessionBlob {
    std::vector<platform::RegValue> values;
    std::vector<platform::RegValue> aclValues;
};

// A blob that is not a consistent session blob; nothing of it is to be pasted.
class SessionBlobError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a blob: ValueCount and AclValueCount (u32 little-endian), then that many records of
// NameLen, name and a zero byte, ValueType, DataLen, data and a zero byte. Every count and
// length is checked against the bytes given; a text's data must end in its zero byte; only
// zero bytes may follow the last record (padding of the sender's memory block). Throws
// SessionBlobError saying what is wrong.
SessionBlob ParseSessionBlob(std::span<const std::uint8_t> blob);

} // namespace vek::session
