// Names and texts of the error codes, and the text format the status record and VC_Message use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vek::comm {

// prefix + code + separator + text ("=  " for 0-9 and 10004-11004, "= " for 13-45, "=" for
// 801-997); a code without a text gives "** Unknown Error ** Ecode=" and the code.
std::string ErrorText(std::uint16_t code, std::string_view prefix);

// The name of a code, or "** Unknown EcodeName" and the code.
std::string ErrorName(std::uint16_t code);

} // namespace vek::comm
