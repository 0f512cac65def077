// The session list's summary of a session; see session_summary.h.
#include "client/session_manager/session_summary.h"

#include "platform/registry/registry_values.h"
#include "platform/text/text.h"

namespace vek::session_manager {
namespace {

constexpr std::size_t kCommentChars = 128;

std::optional<std::string> Text(const platform::RegKey& key, std::string_view name)
{
    const auto v = key.Value(name);
    return v ? platform::TextOf(*v) : std::nullopt;
}

// The first `n` characters of UTF-8 text, never cutting one in two.
std::string FirstCharacters(const std::string& text, std::size_t n)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == n)
            return text.substr(0, i);
    }
    return text;
}

} // namespace

TVekSessionSummary TVekSessionSummary::Read(const platform::RegKey& session)
{
    TVekSessionSummary s;
    try {
        if (const auto address = Text(session, "Host_IP_Addr"))
            s.HostAddress = platform::Trim(*address);
        if (const auto v = session.Value("TcpIp_Port"))
            if (const auto port = platform::NumberOf(*v))
                s.Port = std::to_string(*port);
        s.Server = platform::Trim(Text(session, "Server").value_or(""));
        s.Comment = platform::Trim(
            FirstCharacters(Text(session, "Comment_Remarks").value_or(""), kCommentChars));
    } catch (const platform::RegistryError&) {
        // A store that cannot be read shows what was read so far.
    }
    return s;
}

} // namespace vek::session_manager
