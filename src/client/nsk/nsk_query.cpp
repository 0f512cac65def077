// Attribute texts and the home node's helpers.
#include "client/nsk/nsk_query.h"

#include "common/bridge/qt_text.h"
#include "common/time/date_format.h"
#include "common/time/host_time.h"
#include "platform/text/text.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstring>
#include <vector>

namespace vek::nsk {

// Turns raw Guardian attribute numbers into display texts and qualifies names with the session's
// home node. It also fetches a node's information record from the host, leaving an all-zero record
// after any failure. The Documents folder is found through Qt's standard paths and made when it is
// missing.
std::string FormatFileType(std::uint16_t fileType)
{
    // The cast shows values from 0x8000 up as negative, so 65535 is shown as "-1".
    std::string text = std::to_string(static_cast<std::int16_t>(fileType));
    switch (fileType) {
    case 0:
        return text + " (unstructured)";
    case 1:
        return text + " (relative)";
    case 2:
        return text + " (entry - sequenced)";
    case 3:
        return text + " (key - sequenced)";
    default:
        return text;
    }
}

std::string FormatFileState(std::uint16_t fileState)
{
    // Each later test overwrites the text, so 0x3000 gives "corrupt" and 0x4000 alone gives "crash
    // open".
    std::string text = fileState != 0 ? "open" : "closed";
    if (fileState & 0x4000)
        text = "crash open";
    if (fileState & 0x2000)
        text = "broken";
    if (fileState & 0x1000)
        text = "corrupt";
    return text;
}

std::string FormatJulianTimestamp(std::string_view pattern, std::int64_t julian)
{
    if (julian == 0)
        return {};
    return common::FormatDateTime(pattern, common::JulianToSessionTime(julian));
}

std::string HomeNodeName(NskEngine& engine)
{
    return platform::UpperCase(platform::TrimView(engine.HomeNode()));
}

std::string QualifyNskName(NskEngine& engine, std::string_view name)
{
    std::string trimmed = platform::Trim(name);
    // For example, "$VOL.SUB" with home "\ALPHA" gives "\ALPHA.$VOL.SUB"; a name that already
    // begins with a backslash is kept as it is.
    if (trimmed.empty() || trimmed.front() == '\\')
        return trimmed;
    return HomeNodeName(engine) + "." + trimmed;
}

void NskNodeInfo(NskEngine& engine, std::string_view node, TNskNodeInfo& info)
{
    // Zeroed first so that a failed request, which returns early, leaves the record all zero.
    std::memset(&info, 0, sizeof info);
    std::vector<std::uint8_t> buffer(kNodeInfoReplySize, 0);
    try {
        const NskReply reply = Request(engine, buffer, 10, node, true, kNodeInfoReplySize,
                                       kHostHeaderSize, kNodeInfoReplySize);
        if (!reply.ok)
            return;
        // The record follows the reply header, and exactly sizeof info (236 bytes) is copied.
        std::memcpy(&info, buffer.data() + kHostHeaderSize, sizeof info);
        // The host's texts need not be terminated, so the last byte of each of these five is
        // forced to zero to keep readers inside the field.
        info.ServerVersion[sizeof info.ServerVersion - 1] = 0;
        info.ServerProcess[sizeof info.ServerProcess - 1] = 0;
        info.ServerProgram[sizeof info.ServerProgram - 1] = 0;
        info.SystemName[sizeof info.SystemName - 1] = 0;
        info.LogonName[sizeof info.LogonName - 1] = 0;
    } catch (...) {
        // Anything thrown, even after a partial copy, resets the whole record.
        std::memset(&info, 0, sizeof info);
    }
}

std::string GetDocumentsFolder()
{
    // Never the program's folder: it is not the user's to write in, nor where the user looks.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath makes the folder when it is missing. An empty location, a failed make or a path that
    // is not a folder falls back to the home folder.
    if (!documents.isEmpty() && QDir().mkpath(documents) && QFileInfo(documents).isDir())
        return common::ToStdString(QDir::cleanPath(documents));
    return common::ToStdString(QDir::cleanPath(QDir::homePath()));
}

} // namespace vek::nsk
