// Reading a Guardian file's contents from the host into a stream and writing a stream to a
// Guardian file, page by page (6034 reads, 6035 writes), with the host stamp that lets a later
// write find out that another process changed the file in the meantime.
#pragma once

#include "client/nsk/nsk_engine.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class QIODevice;

namespace vek::nsk {

inline constexpr std::uint16_t kMsgReadFile = 6034;
inline constexpr std::uint16_t kMsgWriteFile = 6035;

// The local copy of a file node's contents and the host stamp of its last complete read or
// write. All zero asks for no check of the next write.
struct TVekNskFileDetail {
    std::string LocalFile;
    bool OwnsLocalFile = false; // the node removes LocalFile when it goes
    std::array<char, 50> NskName{};
    std::array<std::uint8_t, 8> HostStamp{};
};

// The most a download may bring: a host that answers page after page would otherwise fill the
// memory or the disk it goes to. For a file with an attribute record (6008), its end-of-file
// plus one page, as its text form may differ a little from its size; never more than
// kMaxDownload, which is also the limit of a file without a record.
inline constexpr std::uint64_t kMaxDownload = std::uint64_t{1} << 30;
std::uint64_t DownloadLimit(std::span<const std::uint8_t> attributes);

// Reads the file page by page and appends the pages to `out`. `textForm` asks for the host's
// text form and says afterwards whether the contents came in it. True when every page was read;
// the stamp of the last page is kept then, and is zero after a failure. A page that would take
// the contents past `limit` is not written: the read stops there with an error box and fails.
// With `progress`, each page after the first is shown before it is asked for, and a Cancel
// there fails the read without a box.
bool DownloadNskFile(NskEngine& engine, std::string_view name, TVekNskFileDetail& detail,
                     QIODevice& out, bool& textForm, std::uint16_t code = kMsgReadFile,
                     std::uint64_t limit = kMaxDownload, TransferProgress* progress = nullptr);

// Writes `in`, from its start, to the file in chunks that end at a line end where one lies in
// them. The first chunk asks the host to check the stamp when the detail's stamp belongs to this
// name; a file changed by another process is replaced only when the user says so. True when the
// last chunk was taken; the name and the new stamp are kept then.
bool UploadNskFile(NskEngine& engine, std::string_view name, TVekNskFileDetail& detail,
                   QIODevice& in, std::uint16_t code = kMsgWriteFile);

inline constexpr std::string_view kConflictCaption = "Error";
// The question when a write finds the file changed by another process (%s: the file).
std::string ConflictQuestion(std::string_view name);
// The error when a read brings more than its limit.
inline constexpr std::string_view kOversizeCaption = "Error";
std::string OversizeText(std::string_view name, std::uint64_t limit);

} // namespace vek::nsk
