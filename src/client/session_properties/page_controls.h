// What the controls of the session properties pages decide when the user works them: the e-mail
// program list, the mail transport switch, the Tarnock feature couplings, the automatic logoff,
// the sound "Try" buttons, the memory figures and the owner look-up.
#pragma once

#include "client/session_properties/session_form_state.h"
#include "common/mail/mail_clients.h"
#include "common/window/message_service.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::session_properties {

// cboEmailProviders: enabled only with a desktop mail hand-off; the desktop's mail programs by
// name, the default one selected (added when the list is empty, else the first entry when the
// default is not listed). The default's name is kept, so a save sets it only when it changed.
struct EmailProgramList {
    bool enabled = false;
    std::vector<common::MailClient> clients; // in the list's (name) order
    int selected = -1;
    std::string keptName; // the default's name when the list was filled
};
EmailProgramList FillEmailPrograms(bool mailAvailable, std::vector<common::MailClient> clients,
                                   const std::string& defaultId);
// The desktop id of the program named `name`; nothing for a name the list does not hold.
std::optional<std::string> EmailProgramId(const EmailProgramList& list, std::string_view name);

// The e-mail page after "Enable" or a transport choice: which parts are enabled or shown.
struct EmailPageLook {
    bool mapiEnabled = false;   // rbMapi
    bool smtpEnabled = false;   // rbSmtp
    bool smtpChecked = false;   // SMTP is the transport (forced without a mail hand-off)
    bool serverInfo = false;    // fraServerInfo with txtSmtpAddress and spnSmtpPort
    bool smtpTimeout = false;   // tbSmtpTimeout
    bool userInfo = false;      // fraUserInfo
    bool emailAddress = false;  // txtEmail
    bool replyShown = false;    // lblReply and txtReply
    bool recipientList = false; // the "..." button
    bool focusName = false;     // txtName takes the focus
};
EmailPageLook EmailLook(bool mailAvailable, bool enabled, bool mapi);

// The five feature boxes' check marks and enabled states, in box order.
struct FeatureBoxes {
    std::array<bool, kFeatures> checked{};
    std::array<bool, kFeatures> enabled{true, true, true, true, true};
};
// "All Tarnock Features": checks every box when checked, enables them only while unchecked, then
// Policy Management's coupling.
void chkAllClick(bool all, FeatureBoxes& boxes);
// Safeguard Management is enabled only while Policy Management is unchecked, and checked
// whenever Policy Management is.
void chkPolicyMgmtClick(FeatureBoxes& boxes);

// The automatic logoff spin field after its box changed: enabled with a minimum of 5 (a smaller
// value raised to 5), or disabled at 0.
struct AutoLogoffSpin {
    bool enabled = false;
    int minimum = 0;
    int value = 0;
};
AutoLogoffSpin chkEnableAutoOffClick(bool checked, int value);

// "Try" for an event's sound file: play it when it exists, say so when a name is given that
// does not exist, nothing for an empty box. Returns whether to play.
bool cmdTryClick(std::string_view file, bool exists, common::MessageService& messages);

// The Memory Pool figures: the machine's memory as whole megabytes (halves to even).
struct MemoryStatus {
    int loadPercent = 0;
    std::uint64_t availPhys = 0, totalPhys = 0, availPageFile = 0, totalPageFile = 0; // bytes
};
MemoryStatus ReadMemoryStatus(); // of this machine
std::string Megabytes(std::uint64_t bytes);
void tabQylMemoryShow(const MemoryStatus& status, SessionFormState& state);
// txtMemAlloc for a buffer of `entries` events of 3000 bytes: at least 1 MB.
std::string spnMemoryChange(int entries);

// The owner look-up of the Default Subvolume page: the "Select ID" dialog needs a logged-on
// session. `select` runs it (restricted to the server's node) and gives group and user.
using OwnerSelect = std::function<std::optional<std::pair<int, int>>(std::string_view owner)>;
std::optional<std::string> cboOwnerButtonClick(bool loggedOn, std::string_view owner,
                                               const OwnerSelect& select,
                                               common::MessageService& messages);
// An owner as "%.3d,%.3d".
std::string OwnerText(int group, int user);

// "&Delete" on the ACL list: asks before removing the selected entry; without one, says so.
// Returns whether to remove it.
bool cmdDelClick(const TAclEntry* selected, common::MessageService& messages);

} // namespace vek::session_properties
