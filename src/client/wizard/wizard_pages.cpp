// The wizard's page logic; see wizard_pages.h.
#include "client/wizard/wizard_pages.h"

#include "common/password/host_password.h"
#include "platform/secrets/wipe.h"

#include <cstdio>

namespace vek::wizard {

namespace {

// The level values that ApplyFirstShow and SelectIdModeFor compare the reply's level against.
constexpr std::uint16_t kGroupAdministrator = 1;
constexpr std::uint16_t kSuperAdministrator = 2;

} // namespace

std::string UserIdLabel(bool alias, unsigned group, unsigned user)
{
    // %.3u pads each value to at least three digits, so group 3 and user 255 give "USER Guardian
    // ID [003,255]". The longer ALIAS prefix with two ten-digit values still fits the buffer.
    char text[48];
    std::snprintf(text, sizeof text, "%s Guardian ID [%.3u,%.3u]", alias ? "ALIAS" : "USER", group,
                  user);
    return text;
}

TFirstShowView ApplyFirstShow(const TLogonIdentity& logon,
                              const std::optional<TAdminLevelReply>& level, bool suppressChecked,
                              TPwdChangeRecord& record)
{
    TFirstShowView view;
    // Clearing first and then setting suppress again keeps the box's choice in the otherwise
    // cleared record.
    record.Clear();
    record.SetSuppress(suppressChecked);
    // Without a level reply the view keeps its defaults: the design texts, the target button and
    // generation on, and the normal message codes.
    if (!level)
        return view;

    const bool alias = logon.IsAlias();
    const std::string name = logon.Name();
    view.txtUser = name;
    view.lblUserID = UserIdLabel(alias, logon.group, logon.user);
    record.SetLogonId(logon.group, logon.user);
    record.SetTargetId(logon.group, logon.user);
    record.SetLogonName(logon.nameRaw);
    record.SetTargetName(name);
    record.SetAdminLevel(level->levelBytes);
    record.SetAliasWord(logon.aliasWord);
    record.SetLogonSystem(logon.systemRaw);
    view.pnlSystem = logon.System();
    view.pnlInfo = alias ? "Alias" : "User";
    view.pnlUser = name;
    // A Safeguard user returns here with the Safeguard codes and keeps the target button and
    // generation enabled, whatever the level.
    if (level->safeguardUser) {
        view.validateCode = kMsgValidateSafeguard;
        view.changeCode = kMsgChangeSafeguard;
        view.pnlAdmin = alias ? "Normal SAFEGUARD Alias" : "Normal SAFEGUARD User";
        return view;
    }
    switch (level->Level()) {
    case kGroupAdministrator:
        view.pnlAdmin = "Group Administrator";
        break;
    case kSuperAdministrator:
        view.pnlAdmin = "Super Administrator";
        break;
    // Any level other than the two administrator values takes away the target choice and turns
    // generation off.
    default:
        view.pnlAdmin = alias ? "Normal Alias" : "Normal User";
        view.cmdUserEnabled = false;
        view.generateChecked = false;
        break;
    }
    return view;
}

TSelectIdMode SelectIdModeFor(std::uint16_t validateCode, const TPwdChangeRecord& record,
                              const TLogonIdentity& logon)
{
    // Only a group administrator using the normal codes is limited to the logon group; everyone
    // else gets the unrestricted default.
    if (validateCode != kMsgValidateSafeguard && record.AdminLevel() == kGroupAdministrator)
        return {true, logon.group};
    return {};
}

std::string ApplyTargetChoice(TPwdChangeRecord& record, std::string_view name, std::uint8_t group,
                              std::uint8_t user, bool alias)
{
    record.SetTargetId(group, user);
    record.SetTargetName(name);
    record.SetAlias(alias);
    return UserIdLabel(alias, group, user);
}

TPasswordPageEntry EnterPasswordPage(const TLogonIdentity& logon, const TPwdChangeRecord& record,
                                     bool cmdUserEnabled, bool mailAvailable)
{
    TPasswordPageEntry entry;
    entry.lblExpirePwd =
        logon.HasFeature("GE")
            ? "Check this to force a change password the next time this user ID and password "
              "are used."
            : kExpireDesignText;
    // A user who cannot pick another target ends the program with the progress page's Finish.
    entry.finishClosesWindow = !cmdUserEnabled;
    // The own-target case is checked first, so its reason wins over a missing mail program.
    if (record.TargetIsLogonUser()) {
        entry.expireEnabled = false;
        entry.emailEnabled = false;
        entry.emailDisabledWhy = "No notice is sent for your own password.";
    } else if (!mailAvailable) {
        entry.emailEnabled = false;
        entry.emailDisabledWhy =
            "No mail program is available: the notice needs the desktop's mail composer "
            "(xdg-email, of the xdg-utils package) and a mail program for mailto links.";
    }
    return entry;
}

const char* PasswordExplanation(bool generate)
{
    return generate ? "VEK Korvane will generate a password for you.  You will have an "
                      "opportunity to note the new password later on."
                    : "Please type the new password twice in the boxes provided.";
}

bool WelcomeNext(std::size_t checkedSystems, common::MessageService& messages)
{
    if (checkedSystems > 0)
        return true;
    messages.Show("System Selection Error",
                  "There is nothing to be done, because no system(s) have been selected.",
                  common::MessageIcon::Error, common::MessageButtons::Ok);
    return false;
}

TPasswordPageResult PasswordPageNext(const TPasswordPageInput& in, TPwdChangeRecord& record,
                                     common::MessageService& messages,
                                     platform::UniformRandom& random)
{
    TPasswordPageResult result;
    std::optional<std::string> generated;
    std::optional<platform::SecretString> typed; // in the host's form
    // A generated password skips the typed checks; its only refusal is a mask that keeps yielding
    // a separator.
    if (in.generate) {
        generated = GenerateWizardPassword(in.mask, random);
        if (!generated) {
            // The mask itself holds a separator: the refusal a typed one gets.
            ShowSeparatorRefusal(messages);
            return result;
        }
    } else {
        // The check's focus is kept whether or not the password is accepted.
        const PasswordCheck check = CheckTypedPassword(in.typedNew, in.typedConfirm, messages);
        result.focus = check.focus;
        if (!check.accepted)
            return result;
        // The typed text is converted to the host's form, with a refusal box when it cannot be; on
        // refusal the focus returns to the new-password box.
        typed = common::HostPasswordOrRefusal(in.typedNew, record::kMaxPassword, messages);
        if (!typed) {
            result.focus = PasswordFocus::NewBox;
            return result;
        }
    }

    SummaryInput summary;
    summary.alias = record.Alias();
    summary.target = in.target;
    summary.systems = in.systems;
    summary.expire = in.expire;
    summary.verify = in.verify;
    summary.suppress = in.suppress;
    // The summary takes the generated password as its secret run, so it must be built before that
    // string is wiped below.
    summary.generated = generated ? &*generated : nullptr;
    result.summary = BuildSummary(summary);

    record.SetExpire(in.expire);
    record.SetPassword(generated ? std::string_view(*generated) : typed->View());
    // The generated string is wiped only after the summary and the record have both been given it.
    if (generated)
        platform::WipeSecret(generated->data(), generated->size());
    // The e-mail choice decides whether the progress page offers Next and Cancel or Finish alone.
    result.progressShowsNext = in.email;
    result.proceed = true;
    return result;
}

void ReturnToWelcome(TPwdChangeRecord& record)
{
    record.WipePasswords();
}

} // namespace vek::wizard
