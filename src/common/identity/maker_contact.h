// How the maker of the suite is reached: the web address and the support mailbox that every
// program's about box shows and links to.
#pragma once

namespace vek::common {

inline constexpr const char* kMakerWebAddress = "www.orvalent.example";
inline constexpr const char* kMakerSupportMail = "support@orvalent.example";

} // namespace vek::common
