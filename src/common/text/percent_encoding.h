// Percent-encoding of texts that go into a URL: mail links, FTP paths.
#pragma once

#include <string>
#include <string_view>

namespace vek::common {

// Percent-encodes every byte of `text` except letters, digits, "-._~" and those in `keep`.
std::string PercentEncode(std::string_view text, std::string_view keep = {});

} // namespace vek::common
