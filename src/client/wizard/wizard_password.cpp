// The wizard's password checks and generation; see wizard_password.h.
#include "client/wizard/wizard_password.h"

#include "client/wizard/pwd_change_messages.h"
#include "common/password/password_mask.h"
#include "platform/secrets/wipe.h"
#include "platform/text/text.h"

namespace vek::wizard {

namespace {

// HoldsSeparator refuses DEL along with the characters of kSeparatorChars.
constexpr char kDel = '\x7f';
constexpr const char* kEntryError = "Password Entry Error";

} // namespace

bool HoldsSeparator(std::string_view password)
{
    return password.find_first_of(kSeparatorChars) != std::string_view::npos ||
           password.find(kDel) != std::string_view::npos;
}

void ShowSeparatorRefusal(common::MessageService& messages)
{
    messages.Show(kEntryError,
                  "Invalid Password.\r\nPassword contains Comma (,), Semicolon (;), or Quote (\")",
                  common::MessageIcon::Error, common::MessageButtons::Ok);
}

PasswordCheck CheckTypedPassword(std::string_view newText, std::string_view confirmText,
                                 common::MessageService& messages)
{
    // The boxes are compared exactly, before any trimming, so "abc" and "abc " differ and both
    // boxes are cleared.
    if (newText != confirmText) {
        messages.Show(kEntryError,
                      "\"New password\" and \"confirm password\" entries must be the same.\r\n"
                      "Please enter these entries again.",
                      common::MessageIcon::Error, common::MessageButtons::Ok);
        return {false, PasswordFocus::BothCleared}; // as the message asks
    }
    // Blank means whitespace only after trimming. A Yes accepts the text as typed and returns at
    // once, with no separator check.
    if (platform::TrimView(newText).empty()) {
        // No is the safe answer: the default, and a closed box answers it too.
        const auto answer = messages.Show(
            "Password Selection Error",
            "Warning: You have a blank password. If you do not use a password, others will be "
            "able to log into this account. Proceed with no password?",
            common::MessageIcon::Question, common::MessageButtons::YesNoDefaultNo);
        return {answer == common::MessageAnswer::Yes, PasswordFocus::None};
    }
    if (newText.find_first_of(kSeparatorChars) != std::string_view::npos) {
        ShowSeparatorRefusal(messages);
        return {false, PasswordFocus::NewBox};
    }
    return {true, PasswordFocus::None};
}

std::optional<std::string> GenerateWizardPassword(std::string_view mask,
                                                  platform::UniformRandom& random)
{
    for (int draw = 0; draw < kMaxGenerateDraws; ++draw) {
        std::string password = common::GeneratePassword(mask, random);
        // An over-long draw is cut to the record's limit. The tail is wiped before the resize, so
        // the cut characters do not stay in the string's buffer.
        if (password.size() > record::kMaxPassword) {
            platform::WipeSecret(password.data() + record::kMaxPassword,
                                 password.size() - record::kMaxPassword);
            password.resize(record::kMaxPassword);
        }
        if (!HoldsSeparator(password))
            return password;
        // Each rejected draw is wiped before the next one. After kMaxGenerateDraws rejections
        // nothing is returned, and PasswordPageNext shows the separator refusal.
        platform::WipeSecret(password.data(), password.size());
    }
    return std::nullopt;
}

} // namespace vek::wizard
