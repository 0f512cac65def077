// Fuzzes the reader of REGEDIT4 files that vekreg imports (a mailed session, say): any text must
// read or be refused with the line at fault, and what reads, written out again, reads back the
// same (dword names come back in lower case, as the writer puts them).
#include "client/session/export/regedit_text.h"
#include "platform/text/text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool Same(const vek::platform::RegValue& a, const vek::platform::RegValue& b)
{
    return vek::platform::SameText(a.name, b.name) && a.type == b.type && a.data == b.data;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<vek::session::RegeditKey> keys;
    try {
        keys = vek::session::ParseRegeditText(text);
    } catch (const vek::session::RegeditParseError&) {
        return 0;
    }
    vek::session::RegeditWriter writer;
    for (const auto& key : keys)
        if (writer.Key(key.path))
            for (const auto& value : key.values)
                writer.Value(value, vek::session::OtherValues::AsHex);
    if (!writer.LeftOut().empty())
        return 0; // not all of it can be written again, by design
    const auto again = vek::session::ParseRegeditText(writer.Text());
    if (again.size() != keys.size())
        std::abort();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (again[k].path != keys[k].path || again[k].values.size() != keys[k].values.size())
            std::abort();
        for (std::size_t v = 0; v < keys[k].values.size(); ++v)
            if (!Same(again[k].values[v], keys[k].values[v]))
                std::abort();
    }
    return 0;
}
