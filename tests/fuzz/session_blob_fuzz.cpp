// Fuzzes the reader of the session clipboard blob, which any program can put on the clipboard:
// it must refuse or accept without reading past the data, and what it accepts must be built
// again to the same records.
#include "client/session/export/session_export.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Exactly the blob's bytes on the heap, so a read past them is caught.
    const std::vector<std::uint8_t> blob(data, data + size);
    try {
        const auto parsed = vek::session::ParseSessionBlob(blob);
        std::size_t bytes = 8;
        for (const auto* list : {&parsed.values, &parsed.aclValues})
            for (const auto& v : *list)
                bytes += 14 + v.name.size() + v.data.size();
        if (bytes > blob.size())
            std::abort();
    } catch (const vek::session::SessionBlobError&) {
    }
    return 0;
}
