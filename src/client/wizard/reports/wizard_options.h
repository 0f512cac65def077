// The wizard window's options in its section of FORM.ctx, and the notice text file EmailMsg.txt
// that keeps the notice body between runs.
#pragma once

#include "platform/files/ini_file.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::wizard::reports {

inline constexpr std::string_view kWizardCtxSection = "Korvane Wizard";
inline constexpr std::string_view kDefaultNoticeSubject = "Password Change Notification";
inline constexpr int kMaxNoticeSubject = 80; // txtNotifySubject
inline constexpr const char* kNoticeTextFile = "EmailMsg.txt";

struct TWizardOptions {
    bool preValidate = true;        // chkPwdVerify
    bool suppressMismatch = false;  // chkSuppress
    bool generatePassword = true;   // chkGenerate (the first show decides again)
    bool emailNotification = false; // chkEmail
    bool includePassword = false;   // chkNotifyIncPwd
    std::string subject{kDefaultNoticeSubject};

    bool operator==(const TWizardOptions&) const = default;
};

// Each key that is present replaces the value of `current`; booleans read as numbers, 0 false.
TWizardOptions ReadWizardOptions(const platform::IniDocument& ini, std::string_view section,
                                 const TWizardOptions& current = {});
// Booleans as 1 and 0. A subject that the file could not hold (a line break) is left out.
void WriteWizardOptions(platform::IniDocument& ini, std::string_view section,
                        const TWizardOptions& options);

// Where EmailMsg.txt is looked for: the user's data folder first, then beside the program,
// whose folder may be read-only; it is always written to the user's data folder.
std::vector<std::filesystem::path> NoticeTextReadOrder(const std::filesystem::path& userData,
                                                       const std::filesystem::path& programFolder);
std::filesystem::path NoticeTextWritePath(const std::filesystem::path& userData);

// The lines of the first notice text file that can be read; nothing when none can.
std::optional<std::vector<std::string>>
ReadNoticeText(const std::vector<std::filesystem::path>& candidates);

} // namespace vek::wizard::reports
