// The one conversion of a typed password into the host's 8-bit form (Latin-1), for every
// password box: a character Latin-1 cannot carry, or a password longer than its field, is
// refused, never cut or sent in another encoding, so a password set in one window can always be
// typed in another.
#pragma once

#include "common/window/message_service.h"
#include "platform/secrets/secret_string.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace vek::common {

enum class HostPasswordFault {
    None,
    Character, // a character outside Latin-1, or text that is not UTF-8
    Length,    // more bytes than the field holds
};

// `typed` (UTF-8, as the boxes give it) as Latin-1 bytes in `out`, at most `field` of them.
// On a fault `out` is left empty.
HostPasswordFault ToHostPassword(std::string_view typed, std::size_t field,
                                 platform::SecretString& out);

// The same, a fault refused with the "Password Entry Error" box; nothing then.
std::optional<platform::SecretString>
HostPasswordOrRefusal(std::string_view typed, std::size_t field, MessageService& messages);

} // namespace vek::common
