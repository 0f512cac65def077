// Private copies of the files handed to the desktop's mail composer. The composer returns at once
// and reads the file later, so the copy must outlive the call: each lives under the wanted file
// name in a folder of its own (0700) below $XDG_RUNTIME_DIR (else the user's cache folder), and
// is removed when the program ends or, left over from a crash, at a later start.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vek::common {

// The largest file a mail may carry: a larger one is refused before anything is read or sent.
inline constexpr std::size_t kMaxMailAttachmentSize = std::size_t{32} << 20;
// What the refusal says (%s: the attachment's name as shown).
inline std::string AttachmentTooLargeText(std::string_view shownName)
{
    return "The attachment \"" + std::string(shownName) + "\" is larger than 32 MiB.";
}

// Folders older than this are left over from a run that did not end cleanly.
inline constexpr std::chrono::seconds kStaleMailAttachmentAge = std::chrono::hours(24);

struct MailAttachmentCopy {
    int mapiCode = 0;           // 0, or the mail error code that says why there is no copy
    std::filesystem::path file; // the copy, when mapiCode is 0
};

// Copies `sourcePath` to a new private folder as `name` (trimmed; when empty, the source's own
// file name). A name that cannot be one file name (separators, control characters, "." or "..")
// has those characters replaced by '_'. Results: 11 when the source is missing or empty of a
// name, 12 when it cannot be opened or read, 13 when the copy cannot be written, 2 when no
// private folder can be made. Sweeps away stale folders on its first use in a run.
MailAttachmentCopy CopyMailAttachment(std::string_view sourcePath, std::string_view name);

// Writes `bytes` as a new file `name` (trimmed, made usable as CopyMailAttachment does) in a new
// private folder, for a file another program reads later (a mail attachment, a file dragged
// to the file manager). Results: 11 for an empty name, 13 when the file cannot be written, 2
// when no private folder can be made.
MailAttachmentCopy WriteMailAttachment(std::string_view bytes, std::string_view name);

// Removes the folder of one copy (the composer could not be started, so nobody will read it).
void DiscardMailAttachment(const std::filesystem::path& file);

// Removes every attachment folder made by this run. The programs call it when they end.
void CleanUpMailAttachmentsAtExit();

// Removes the attachment folders of any run that are older than `maxAge`.
void RemoveStaleMailAttachments(std::chrono::seconds maxAge = kStaleMailAttachmentAge);

// The folder that holds the attachment folders ("vek-mail" below $XDG_RUNTIME_DIR, else below
// $XDG_CACHE_HOME or ~/.cache); empty when none of these is set.
std::filesystem::path MailAttachmentRoot();

} // namespace vek::common
