// The host messages of the product catalog and their records: the catalog file's name (31), the
// catalog's records and its global settings page by page (23, 42), the global settings written
// back (24), and a host text file read and written page by page with its host stamp (6009,
// 6011). Numbers are big-endian; texts are 8-bit, NUL-terminated in fixed fields, and the last
// byte of every text field read is taken as 0.
#pragma once

#include "client/nsk/nsk_engine.h"
#include "client/session/road/host_header.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vek::catalog {

inline constexpr std::uint16_t kMsgCatalogFileName = 31;
inline constexpr std::uint16_t kMsgCatalogPage = 23;
inline constexpr std::uint16_t kMsgCatalogGlobalWrite = 24;
inline constexpr std::uint16_t kMsgCatalogGlobals = 42;
inline constexpr std::uint16_t kMsgHostFileRead = 6009;
inline constexpr std::uint16_t kMsgHostFileWrite = 6011;

// Catalog and configuration lines travel in fixed slots; a line holds at most 255 characters.
inline constexpr std::size_t kLineSize = 256;
inline constexpr std::size_t kMaxLineChars = kLineSize - 1;
inline constexpr std::size_t kCatalogPageLines = 60;
inline constexpr std::size_t kHostFilePageLines = 50;
// A host that keeps saying "more" is not followed further than this.
inline constexpr std::size_t kMaxPages = 10000;

using Line = std::array<std::uint8_t, kLineSize>;
using HostStamp = std::array<std::uint8_t, 8>;
bool IsZeroStamp(const HostStamp& stamp);

struct TCatalogFileNameReply {
    std::uint8_t header[session::kHostHeaderSize];
    char name[50];     // full Guardian name of the catalog file; byte 71 taken as 0
    char notRead[100]; // byte 171 taken as 0
};
static_assert(sizeof(TCatalogFileNameReply) == 172);
static_assert(offsetof(TCatalogFileNameReply, name) == 22);
static_assert(offsetof(TCatalogFileNameReply, notRead) == 72);

// Request of 23 and 42.
struct TCatalogPageRequest {
    std::uint8_t header[session::kHostHeaderSize];
    std::uint8_t linesWanted[2]; // 60
    Line resumeLine;             // zero at first, then the previous page's last line
    std::uint8_t context[50];    // 23: the previous reply's context; 42: the catalog file name
};
static_assert(sizeof(TCatalogPageRequest) == 330);
static_assert(offsetof(TCatalogPageRequest, linesWanted) == 22);
static_assert(offsetof(TCatalogPageRequest, resumeLine) == 24);
static_assert(offsetof(TCatalogPageRequest, context) == 280);

// Reply of 23 and 42.
struct TCatalogPageReply {
    std::uint8_t header[session::kHostHeaderSize];
    std::uint8_t lineCount[2]; // more than 60 counts as 60
    std::uint8_t morePages[2]; // not 0 when more pages follow
    std::uint8_t context[50];  // for the next request of 23
    char defaultId[10];        // the default installation; byte 85 taken as 0
    Line lines[kCatalogPageLines];
};
static_assert(sizeof(TCatalogPageReply) == 15446);
static_assert(offsetof(TCatalogPageReply, lineCount) == 22);
static_assert(offsetof(TCatalogPageReply, morePages) == 24);
static_assert(offsetof(TCatalogPageReply, context) == 26);
static_assert(offsetof(TCatalogPageReply, defaultId) == 76);
static_assert(offsetof(TCatalogPageReply, lines) == 86);

struct TCatalogGlobalWrite {
    std::uint8_t header[session::kHostHeaderSize];
    std::uint8_t morePages[2]; // 1, or 0 on the last page
    std::uint8_t laterPage[2]; // 00 00 on the first page, 00 01 on every later one
    std::uint8_t zero[2];
    std::uint8_t lineCount[2];
    char fileName[50]; // system + "." + catalog file
    Line lines[kCatalogPageLines];
};
static_assert(sizeof(TCatalogGlobalWrite) == 15440);
static_assert(offsetof(TCatalogGlobalWrite, morePages) == 22);
static_assert(offsetof(TCatalogGlobalWrite, laterPage) == 24);
static_assert(offsetof(TCatalogGlobalWrite, zero) == 26);
static_assert(offsetof(TCatalogGlobalWrite, lineCount) == 28);
static_assert(offsetof(TCatalogGlobalWrite, fileName) == 30);
static_assert(offsetof(TCatalogGlobalWrite, lines) == 80);

struct THostFileReadRequest {
    std::uint8_t header[session::kHostHeaderSize];
    std::uint8_t linesWanted[2];  // 50
    std::uint8_t readMode[2];     // 0 a product's configuration file, 1 a gateway file
    std::uint8_t continuation[2]; // 0, then the previous reply's word, unchanged
    char fileName[50];
};
static_assert(sizeof(THostFileReadRequest) == 78);
static_assert(offsetof(THostFileReadRequest, linesWanted) == 22);
static_assert(offsetof(THostFileReadRequest, readMode) == 24);
static_assert(offsetof(THostFileReadRequest, continuation) == 26);
static_assert(offsetof(THostFileReadRequest, fileName) == 28);

struct THostFileReadReply {
    std::uint8_t header[session::kHostHeaderSize];
    std::uint8_t morePages[2];
    std::uint8_t notRead[2];
    std::uint8_t continuation[2];
    std::uint8_t lineCount[2]; // more than 50 counts as 50
    HostStamp stamp;           // taken from the first page only
    Line lines[kHostFilePageLines];
};
static_assert(sizeof(THostFileReadReply) == 12838);
static_assert(offsetof(THostFileReadReply, morePages) == 22);
static_assert(offsetof(THostFileReadReply, continuation) == 26);
static_assert(offsetof(THostFileReadReply, lineCount) == 28);
static_assert(offsetof(THostFileReadReply, stamp) == 30);
static_assert(offsetof(THostFileReadReply, lines) == 38);

struct THostFileWriteRequest {
    std::uint8_t header[session::kHostHeaderSize];
    std::uint8_t moreFollows[2];  // big-endian 1 (00 01) on all but the write's very last page
    std::uint8_t continuation[2]; // the previous reply's word at 22, unchanged
    std::uint8_t lineCount[2];
    std::uint8_t checkMarker[2]; // 00 00: check the stamp; 01 00: the user agreed to overwrite
    HostStamp stamp;             // zero with the no-check marker
    char fileName[50];
    Line lines[kHostFilePageLines];
};
static_assert(sizeof(THostFileWriteRequest) == 12888);
static_assert(offsetof(THostFileWriteRequest, moreFollows) == 22);
static_assert(offsetof(THostFileWriteRequest, continuation) == 24);
static_assert(offsetof(THostFileWriteRequest, lineCount) == 26);
static_assert(offsetof(THostFileWriteRequest, checkMarker) == 28);
static_assert(offsetof(THostFileWriteRequest, stamp) == 30);
static_assert(offsetof(THostFileWriteRequest, fileName) == 38);
static_assert(offsetof(THostFileWriteRequest, lines) == 88);

struct THostFileWriteReply {
    std::uint8_t header[session::kHostHeaderSize];
    std::uint8_t continuation[2];
    std::uint8_t changed; // not 0: another process changed the file since the stamp sent
    std::uint8_t notRead[9];
    HostStamp stamp; // the file's new stamp
};
static_assert(sizeof(THostFileWriteReply) == 42);
static_assert(offsetof(THostFileWriteReply, continuation) == 22);
static_assert(offsetof(THostFileWriteReply, changed) == 24);
static_assert(offsetof(THostFileWriteReply, stamp) == 34);

// The lines of a page of 23, 42 or 6009 whose count is at `countAt` and whose slots begin at
// `linesAt`: the count, at most `limit`; none when fewer slots arrived, a page cut on its way
// that is a failed request (nsk::PageCount).
std::optional<std::size_t> PageLines(std::span<const std::uint8_t> buffer,
                                     const nsk::NskReply& reply, std::size_t countAt,
                                     std::size_t limit, std::size_t linesAt);

// Writes `text` into the zeroed field of `size` bytes at `at`: at most size - 1 bytes, so the
// field keeps its terminating NUL.
void PutText(std::span<std::uint8_t> buffer, std::size_t at, std::size_t size,
             std::string_view text);
// The text of a line slot up to its first NUL, at most 255 bytes.
std::string LineText(std::span<const std::uint8_t> buffer, std::size_t at);

// Message 6002 to the home node: the names of the network's systems, as the host sends them;
// none when the request failed (shown).
std::vector<std::string> ReadNetworkSystems(nsk::NskEngine& engine);

// Message 31: the full name of the system's catalog file (raw host text); empty when the
// request failed, which has shown the host's error.
std::string ReadCatalogFileName(nsk::NskEngine& engine, std::string_view system);
// The caption of a catalog file in the tree: a name that starts with a backslash loses
// everything up to and including its first point ("\SYS1.$DATA.VEKCAT.CATALOG" gives
// "$DATA.VEKCAT.CATALOG").
std::string CatalogFileCaption(std::string_view fullName);

// The lines of a paged catalog read, as texts, and the reply's default installation id.
struct CatalogPages {
    std::vector<std::string> lines;
    std::string defaultId;
    bool anyPage = false; // false when the first page failed
};

// Message 23: every record of the system's catalog. Later pages repeat the previous page's last
// line first, which is skipped. Reading ends at a failure (shown), a page of no lines, the last
// page, a page that brings no line the client did not have, or the page limit.
CatalogPages ReadCatalogPages(nsk::NskEngine& engine, std::string_view system);
// Message 42: the catalog's global settings; `catalogName` is system + "." + file. A later page
// that starts with the line it resumed from has that line skipped; the same stops apply.
CatalogPages ReadCatalogGlobalPages(nsk::NskEngine& engine, std::string_view system,
                                    std::string_view catalogName);

} // namespace vek::catalog
