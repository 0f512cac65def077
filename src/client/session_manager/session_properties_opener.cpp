// The registered opener of the session properties dialog; see session_properties_opener.h.
#include "client/session_manager/session_properties_opener.h"

namespace vek::session_manager {
namespace {

SessionPropertiesOpener& Opener()
{
    // There is one opener per process, empty until a program registers one. A later registration
    // replaces the earlier one.
    static SessionPropertiesOpener opener;
    return opener;
}

} // namespace

void RegisterSessionPropertiesOpener(SessionPropertiesOpener opener)
{
    Opener() = std::move(opener);
}

bool HasSessionPropertiesOpener()
{
    return static_cast<bool>(Opener());
}

bool OpenSessionProperties(QWidget* owner, const common::AppRecord& record,
                           const std::string& session)
{
    // Checking emptiness first avoids std::bad_function_call from calling an empty std::function.
    return Opener() ? Opener()(owner, record, session) : false;
}

} // namespace vek::session_manager
