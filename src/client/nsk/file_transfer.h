// Reading a Guardian file's contents from the host into a stream and writing a stream to a
// Guardian file, page by page (6034 reads, 6035 writes), with the host stamp that lets a later
// write find out that another process changed the file in the meantime.
#pragma once

#include "client/nsk/nsk_engine.h"

#include <array>
#include <cstdint>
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

// Reads the file page by page and appends the pages to `out`. `textForm` asks for the host's
// text form and says afterwards whether the contents came in it. True when every page was read;
// the stamp of the last page is kept then, and is zero after a failure.
bool DownloadNskFile(NskEngine& engine, std::string_view name, TVekNskFileDetail& detail,
                     QIODevice& out, bool& textForm, std::uint16_t code = kMsgReadFile);

// Writes `in`, from its start, to the file in chunks that end at a line end where one lies in
// them. The first chunk asks the host to check the stamp when the detail's stamp belongs to this
// name; a file changed by another process is replaced only when the user says so. True when the
// last chunk was taken; the name and the new stamp are kept then.
bool UploadNskFile(NskEngine& engine, std::string_view name, TVekNskFileDetail& detail,
                   QIODevice& in, std::uint16_t code = kMsgWriteFile);

inline constexpr std::string_view kConflictCaption = "Error";
// The question when a write finds the file changed by another process (%s: the file).
std::string ConflictQuestion(std::string_view name);

} // namespace vek::nsk
