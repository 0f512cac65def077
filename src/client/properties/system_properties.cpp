// The system property window's values; see system_properties.h.
#include "client/properties/system_properties.h"

#include "client/nsk/nsk_codec.h"
#include "client/session/road/host_header.h"

namespace vek::properties {

namespace {

// Reads one fixed-width text of the reply at byte `at` and converts it from host text to UTF-8, so
// every window value is UTF-8 like the system name.
std::string Field(std::span<const std::uint8_t> reply, std::size_t at, std::size_t width)
{
    return session::HostTextToUtf8(nsk::FixedText(reply, at, width, true));
}

} // namespace

// The caption is built from the converted name, so for system "X" it is "X Properties", and the
// same text becomes the report title.
SystemProperties ReadSystemProperties(std::string_view system, std::span<const std::uint8_t> reply)
{
    using R = TNskSystemPropertiesReply;
    SystemProperties view;
    view.system = session::HostTextToUtf8(system);
    view.caption = view.system + " Properties";
    // Offsets and widths come from the reply struct whose layout the header pins, so ExpandNumber
    // is read from bytes 22 to 31 and CurrentSysNn from bytes 92 to 141.
    view.expandNumber = Field(reply, offsetof(R, ExpandNumber), sizeof(R::ExpandNumber));
    view.softwareRelease = Field(reply, offsetof(R, SoftwareRelease), sizeof(R::SoftwareRelease));
    view.systemNumber = Field(reply, offsetof(R, SystemNumber), sizeof(R::SystemNumber));
    view.currentSysNn = Field(reply, offsetof(R, CurrentSysNn), sizeof(R::CurrentSysNn));
    return view;
}

common::window::PropertyReport SystemPropertiesReport(const SystemProperties& view)
{
    // The rows follow this list's order, not the order the fields sit in the reply.
    return {view.caption,
            {{"",
              {{"EXPAND Node Number: ", view.expandNumber},
               {"Current SYSnn: ", view.currentSysNn},
               {"System Number: ", view.systemNumber},
               {"Software Release Id: ", view.softwareRelease}}}}};
}

} // namespace vek::properties
