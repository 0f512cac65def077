// Session name rules; see session_name.h.
#include "client/session_manager/session_name.h"

#include "platform/files/safe_path.h"

namespace vek::session_manager {

bool IsSessionNameCharacter(char32_t c)
{
    return c >= 0x20 && c <= 0x7E && c != '\\' && c != '/' && c != ']';
}

bool HoldsOnlySessionNameCharacters(std::string_view name)
{
    // Every byte of a multi-byte UTF-8 sequence is above 0x7F, so a byte-wise scan refuses them.
    for (const char c : name)
        if (!IsSessionNameCharacter(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::string NameTooLongToOpenText(std::string_view name)
{
    return "The session name \"" + std::string(name) + "\" is longer than " +
           std::to_string(kSessionNameLimit) +
           " characters, so the session cannot be opened.  Please give the session a shorter "
           "name first.";
}

std::string SessionFileName(std::string_view name)
{
    return platform::SafeChildNameOf(name, "session");
}

} // namespace vek::session_manager
