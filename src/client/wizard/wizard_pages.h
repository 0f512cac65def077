// What the wizard's pages decide, without a window: the first show by the kind of the logged-on
// user, the target choice, the password page on entry and at Next, and the welcome page's Next.
// The window copies its controls into these calls and renders what they return.
#pragma once

#include "client/session/logon/logon_identity.h"
#include "client/wizard/pwd_change_messages.h"
#include "client/wizard/wizard_password.h"
#include "client/wizard/wizard_summary.h"
#include "common/window/message_service.h"
#include "platform/secrets/secret_string.h"
#include "platform/secrets/secure_random.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vek::wizard {

// The logon reply's fields as the session's one reader gives them.
using session::TLogonIdentity;

// "USER Guardian ID [003,255]" or "ALIAS ...": the label under the target user's name.
std::string UserIdLabel(bool alias, unsigned group, unsigned user);
inline constexpr const char* kUserIdDesignText = "USER Guardian ID [003,255]";

// The controls and state the first show sets.
struct TFirstShowView {
    std::string txtUser;
    std::string lblUserID = kUserIdDesignText;
    std::string pnlSystem, pnlInfo, pnlUser, pnlAdmin;
    bool cmdUserEnabled = true;
    bool generateChecked = true;
    std::uint16_t validateCode = kMsgValidate;
    std::uint16_t changeCode = kMsgChange;
};

// The first show after the node list: the record cleared (its suppress flag set again from the
// box), generation on; then, when 7006 succeeded, the logon user as the target and the codes and
// rights by the user's kind. Without a 7006 reply the record stays zero and the texts keep their
// design values.
TFirstShowView ApplyFirstShow(const TLogonIdentity& logon,
                              const std::optional<TAdminLevelReply>& level, bool suppressChecked,
                              TPwdChangeRecord& record);

// How the "Select ID" dialog is run for the target.
struct TSelectIdMode {
    bool inGroup = false; // restricted to `group`
    std::uint8_t group = 0;
};
TSelectIdMode SelectIdModeFor(std::uint16_t validateCode, const TPwdChangeRecord& record,
                              const TLogonIdentity& logon);

// The target chosen in the dialog: into the record; the new label text.
std::string ApplyTargetChoice(TPwdChangeRecord& record, std::string_view name, std::uint8_t group,
                              std::uint8_t user, bool alias);

// The password page on entry.
struct TPasswordPageEntry {
    std::string lblExpirePwd;
    bool finishClosesWindow = false; // the progress page's Finish ends the program
    bool expireEnabled = true;       // false: unchecked and disabled
    bool emailEnabled = true;        // false: unchecked and disabled
    std::string emailDisabledWhy;    // the notice box's tip while it is disabled
};
TPasswordPageEntry EnterPasswordPage(const TLogonIdentity& logon, const TPwdChangeRecord& record,
                                     bool cmdUserEnabled, bool mailAvailable);
inline constexpr const char* kExpireDesignText =
    "Check this to force a change password the next time this user ID and password are used.  "
    "This option will only work on Safeguard protected systems.";

// The explanation beside the password boxes for the generate switch.
const char* PasswordExplanation(bool generate);

// The welcome page's Next: refused with its box when no system is checked.
bool WelcomeNext(std::size_t checkedSystems, common::MessageService& messages);

struct TPasswordPageInput {
    bool generate = false;
    std::string_view typedNew;
    std::string_view typedConfirm;
    std::string_view mask; // the running session's PasswordMask
    bool expire = false;
    bool verify = false;
    bool suppress = false;
    bool email = false;
    std::string target; // txtUser
    std::vector<std::string> systems;
};

struct TPasswordPageResult {
    bool proceed = false;
    PasswordFocus focus = PasswordFocus::None;
    std::vector<SummaryRun> summary;
    bool progressShowsNext = false; // Next and Cancel with the e-mail notice, else Finish alone
};

// The password page's Next: the checks of a typed password, or a fresh generated one; then the
// summary, the record's expire flag and both password copies.
TPasswordPageResult PasswordPageNext(const TPasswordPageInput& in, TPwdChangeRecord& record,
                                     common::MessageService& messages,
                                     platform::UniformRandom& random);

// Back on the welcome page: the passwords leave the record.
void ReturnToWelcome(TPwdChangeRecord& record);

} // namespace vek::wizard
