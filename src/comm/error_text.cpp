// The table of error names and texts, and the two text formats built from it.
#include "error_text.h"

#include "util/cat.h"

#include <array>

namespace vek::comm {
namespace {

struct CodeEntry {
    std::uint16_t code;
    const char* name; // nullptr: the code has no name
    const char* text; // nullptr: the code has no text
};

// One row per code that has a name or a text.
constexpr std::array kCodes{
    CodeEntry{0, "LE_OK", "OK"},
};

const CodeEntry* Find(std::uint16_t code)
{
    for (const CodeEntry& e : kCodes)
        if (e.code == code)
            return &e;
    return nullptr;
}

std::string_view Separator(std::uint16_t code)
{
    if (code <= 9 || code >= 10004)
        return "=  ";
    if (code <= 45)
        return "= ";
    return "=";
}

} // namespace

std::string ErrorText(std::uint16_t code, std::string_view prefix)
{
    const CodeEntry* e = Find(code);
    if (!e || !e->text)
        return Cat("** Unknown Error ** Ecode=", code);
    return Cat(prefix, code, Separator(code), e->text);
}

std::string ErrorName(std::uint16_t code)
{
    const CodeEntry* e = Find(code);
    if (!e || !e->name)
        return Cat("** Unknown EcodeName", code);
    return e->name;
}

} // namespace vek::comm
