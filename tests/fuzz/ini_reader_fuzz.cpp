// Fuzzes the INI parser and the edits on what it parsed: nothing may crash, rendering must be a
// fixed point, and a write must read back while an erased section must be gone.
#include "platform/files/ini_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using vek::platform::IniDocument;
using vek::platform::IniError;

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IniDocument doc;
    try {
        doc = IniDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const IniError&) {
        return 0;
    }
    const auto text = doc.Render();
    Check(IniDocument::Parse(text).Render() == text);

    const auto sections = doc.Sections();
    for (const auto& section : sections) {
        Check(doc.SectionExists(section));
        for (const auto& key : doc.Keys(section)) {
            Check(doc.Value(section, key).has_value());
            doc.ReadInteger(section, key, 0);
        }
    }

    const std::string section = sections.empty() ? "Fuzz" : sections.front();
    try {
        doc.WriteString(section, "FuzzKey", " v = 1 ");
        doc.WriteInteger(section, "FuzzNumber", -12);
    } catch (const IniError&) {
        return 0; // a parsed name that cannot be written, such as "[]"
    }
    const auto again = IniDocument::Parse(doc.Render());
    Check(again.Value(section, "fuzzkey") == " v = 1 ");
    Check(again.ReadInteger(section, "FUZZNUMBER", 0) == -12);

    doc.DeleteKey(section, "FuzzKey");
    Check(!doc.Value(section, "FuzzKey"));
    doc.EraseSection(section);
    Check(!doc.SectionExists(section));
    return 0;
}
