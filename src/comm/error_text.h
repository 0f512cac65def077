// Names and texts of the error codes, and the text format the status record and VC_Message use.
#pragma once

#include "comm/util/cat.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vek::comm {

// A code's separator and text; text is nullptr for a code that has none.
struct CodeText {
    std::string_view separator;
    const char* text;
};
CodeText FindCodeText(std::uint16_t code);

// Appends ErrorText's text to `out` (a std::string or a BoundedText).
template <class Out>
void AppendErrorText(Out& out, std::uint16_t code, std::string_view prefix)
{
    const CodeText t = FindCodeText(code);
    if (!t.text)
        AppendPieces(out, "** Unknown Error ** Ecode=", code);
    else
        AppendPieces(out, prefix, code, t.separator, t.text);
}

// prefix + code + separator + text ("=  " for 0-9 and 10004-11004, "= " for 13-45, "=" for
// 801-997); a code without a text gives "** Unknown Error ** Ecode=" and the code.
std::string ErrorText(std::uint16_t code, std::string_view prefix);

// The name of a code, or "** Unknown EcodeName" and the code.
std::string ErrorName(std::uint16_t code);

} // namespace vek::comm
