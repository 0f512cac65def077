// The wizard's options and notice text file; see wizard_options.h.
#include "client/wizard/reports/wizard_options.h"

#include "client/wizard/reports/text_lines.h"

namespace vek::wizard::reports {

namespace {

constexpr std::string_view kPreValidate = "PreValidate";
constexpr std::string_view kSuppressMismatch = "SuppressMismatch";
constexpr std::string_view kGeneratePassword = "GeneratePassword";
constexpr std::string_view kEmailNotification = "EmailNotification";
constexpr std::string_view kIncludePassword = "IncludePassword";
constexpr std::string_view kSubject = "Subject";

// One table drives both reading and writing, so each boolean option is read and written under the
// same key.
struct BoolKey {
    std::string_view key;
    // A pointer to member: `options.*b.field` reaches the named bool of any TWizardOptions.
    bool TWizardOptions::*field;
};
constexpr BoolKey kBoolKeys[] = {
    {kPreValidate, &TWizardOptions::preValidate},
    {kSuppressMismatch, &TWizardOptions::suppressMismatch},
    {kGeneratePassword, &TWizardOptions::generatePassword},
    {kEmailNotification, &TWizardOptions::emailNotification},
    {kIncludePassword, &TWizardOptions::includePassword},
};

} // namespace

TWizardOptions ReadWizardOptions(const platform::IniDocument& ini, std::string_view section,
                                 const TWizardOptions& current)
{
    TWizardOptions options = current;
    for (const BoolKey& b : kBoolKeys)
        options.*b.field = ini.ReadInteger(section, b.key, options.*b.field ? 1 : 0) != 0;
    // The subject likewise keeps its current text when the key is absent.
    options.subject = ini.ReadString(section, kSubject, options.subject);
    return options;
}

void WriteWizardOptions(platform::IniDocument& ini, std::string_view section,
                        const TWizardOptions& options)
{
    for (const BoolKey& b : kBoolKeys)
        ini.WriteInteger(section, b.key, options.*b.field ? 1 : 0);
    try {
        ini.WriteString(section, kSubject, options.subject);
    } catch (const platform::IniError&) {
        // A subject the file cannot hold keeps the value it had.
    }
}

std::vector<std::filesystem::path> NoticeTextReadOrder(const std::filesystem::path& userData,
                                                       const std::filesystem::path& programFolder)
{
    std::vector<std::filesystem::path> order;
    // An empty folder path adds no candidate; with both paths empty the list is empty and
    // ReadNoticeText gives nothing.
    if (!userData.empty())
        order.push_back(NoticeTextWritePath(userData));
    if (!programFolder.empty())
        order.push_back(programFolder / kNoticeTextFile);
    return order;
}

std::filesystem::path NoticeTextWritePath(const std::filesystem::path& userData)
{
    return userData / kNoticeTextFile;
}

std::optional<std::vector<std::string>>
ReadNoticeText(const std::vector<std::filesystem::path>& candidates)
{
    for (const std::filesystem::path& file : candidates) {
        std::vector<std::string> lines;
        // A TextFileError is true when it holds an error text, so this takes the first file read
        // without error. A file that cannot be opened or is too large just moves the search on to
        // the next one.
        if (!ReadTextLines(file, lines))
            return lines;
    }
    return std::nullopt;
}

} // namespace vek::wizard::reports
