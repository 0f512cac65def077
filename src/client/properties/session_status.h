// What the session status window shows: the gateway server's system, the user logged on there
// and the server process, from the node information record (message 10); where its two
// Properties buttons lead; and its copy and print renderings.
#pragma once

#include "client/nsk/nsk_engine.h"
#include "client/nsk/nsk_query.h"

#include <string>
#include <string_view>

namespace vek::properties {

inline constexpr int kSessionStatusHelpContext = 116;
inline constexpr const char* kSessionStatusTitle = "Session Status";
inline constexpr const char* kSessionStatusCtxLabel = "frmVekSessionStatus";
inline constexpr const char* kProcessNotRunningText =
    "This process is not currently running and therefore it's properties are unavailable.";
inline constexpr const char* kProcessNotRunningCaption = "Process Properties Error";

struct TSessionStatusView {
    std::string SystemName;
    std::string LogonName;
    std::string ServerProcess;
    std::string ServerProgram;
    std::string ServerVersion;
};

TSessionStatusView SessionStatusView(const nsk::TNskNodeInfo& info);
// Reads `node`'s information record (errors shown); every field is empty when that fails.
TSessionStatusView ReadSessionStatus(nsk::NskEngine& engine, std::string_view node);

// The process the server button shows: the system part of the Process text, or the System Name
// when the text has none of its own.
struct TServerProcessTarget {
    std::string system;
    std::string process;
};
TServerProcessTarget ServerProcessTarget(const TSessionStatusView& view);

// The system button: asks the system (an empty name: the home node) for its properties and opens
// the system property window the windows registered; nothing when none is registered.
void ShowSessionSystemProperties(nsk::NskEngine& engine, std::string_view systemName);
bool CanShowSessionSystemProperties();

std::string SessionStatusAsText(const TSessionStatusView& view);
std::string SessionStatusAsHtml(const TSessionStatusView& view);

} // namespace vek::properties
