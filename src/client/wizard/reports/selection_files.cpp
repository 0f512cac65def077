// The system selection file and the custom node-list file; see selection_files.h.
#include "client/wizard/reports/selection_files.h"

#include "client/nsk/file_actions.h"
#include "client/nsk/file_transfer.h"
#include "client/nsk/nsk_query.h"
#include "common/nsk/nsk_names.h"
#include "platform/text/text.h"

#include <QBuffer>
#include <QByteArray>

namespace vek::wizard::reports {

namespace {

// The rule's length is pinned by the static_assert below.
constexpr const char* kKvcstmRule =
    "!****************************************************************************";
// These eight lines head every KVCSTM, with the rule first and last.
constexpr const char* kKvcstmComments[] = {
    kKvcstmRule,
    "!* KORVANE CUSTOM FILE (KVCSTM)",
    "!* List of Nodes names to automatically change your password on.",
    "!* Wildcards are not allowed.",
    "!* e.g.",
    "!* MYNODE=\\NODE1",
    "!* MYNODE=\\NODE2",
    kKvcstmRule,
};
static_assert(std::string_view(kKvcstmRule).size() == 77);

constexpr const char* kBadNameText = "\"%s\" is not a Guardian file name.";

// Only the first "%s" is replaced. The format must contain one, because find returning npos would
// make replace throw std::out_of_range.
std::string Insert(std::string_view format, std::string_view value)
{
    std::string text(format);
    text.replace(text.find("%s"), 2, value);
    return text;
}

} // namespace

// An empty or all-unchecked list gives an empty string.
std::string SelectionFileText(const std::vector<WizardSystem>& systems)
{
    std::string text;
    for (const WizardSystem& s : systems)
        if (s.checked)
            text += s.name + "\r\n";
    return text;
}

// Every row is cleared first, so the file replaces the selection instead of adding to it. Each
// line checks every row whose name matches it without regard to case, and a line naming no system
// changes nothing.
void ApplySelectionFile(std::vector<WizardSystem>& systems, const std::vector<std::string>& lines)
{
    for (WizardSystem& s : systems)
        s.checked = false;
    for (const std::string& line : lines) {
        const std::string_view name = platform::TrimView(line);
        if (name.empty())
            continue;
        for (WizardSystem& s : systems)
            if (platform::SameText(s.name, name))
                s.checked = true;
    }
}

// With only \NODE1 checked, the result is the eight comment lines followed by "MYNODE=\NODE1\r\n".
std::string KvcstmText(const std::vector<WizardSystem>& systems)
{
    std::string text;
    for (const char* line : kKvcstmComments) {
        text += line;
        text += "\r\n";
    }
    for (const WizardSystem& s : systems)
        if (s.checked)
            text += "MYNODE=" + s.name + "\r\n";
    return text;
}

std::string KvcstmDefaultName(std::string_view defaultLocation)
{
    return std::string(defaultLocation) + ".KVCSTM";
}

bool CreateKvcstmFile(nsk::NskEngine& engine, const std::vector<WizardSystem>& systems,
                      const ChooseHostFileName& choose)
{
    KvcstmSaveAs request;
    request.defaultName =
        KvcstmDefaultName(nsk::GetDefaultLocation(engine, nsk::HomeNodeName(engine)));
    // A missing chooser counts as a cancel, and so does a name of only spaces. The name is trimmed
    // before the upload.
    const std::optional<std::string> name = choose ? choose(request) : std::nullopt;
    if (!name || platform::TrimView(*name).empty())
        return false;
    const std::string text = KvcstmText(systems);
    // The busy period covers the upload and ends when the function returns, whether normally or by
    // exception.
    const common::BusyPeriod busy(engine.Busy());
    try {
        // The QByteArray holds its own copy of the text, and the read-only buffer serves it to the
        // upload as a stream.
        QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        nsk::TVekNskFileDetail detail; // all zero: no stamp check
        return nsk::UploadNskFile(engine, platform::Trim(*name), detail, stream,
                                  nsk::kMsgWriteFile);
    } catch (...) {
        // The host's errors have been shown by the upload.
        return false;
    }
}

std::string ReplaceQuestion(std::string_view name)
{
    return Insert("File (%s) already exists.  Do you want to replace it?", name);
}

// An invalid qualified name gives an error box and false, without asking the host. An absent file
// may be written. An existing one needs Yes to a question whose default is No.
bool MayReplaceHostFile(nsk::NskEngine& engine, std::string_view name)
{
    const std::string trimmed = platform::Trim(name);
    if (!common::IsValidFileName(nsk::QualifyNskName(engine, trimmed),
                                 common::ONT_NetworkSpecific)) {
        engine.Messages().Show(kReplaceCaption, Insert(kBadNameText, trimmed),
                               common::MessageIcon::Error, common::MessageButtons::Ok);
        return false;
    }
    switch (nsk::NskNameExistsEx(engine, trimmed, nsk::NskLevel::File)) {
    case nsk::NskExistence::Absent:
        return true;
    case nsk::NskExistence::Exists:
        return engine.Messages().Show(
                   kReplaceCaption, ReplaceQuestion(trimmed), common::MessageIcon::Warning,
                   common::MessageButtons::YesNoDefaultNo) == common::MessageAnswer::Yes;
    case nsk::NskExistence::Failed:
        break;
    }
    // This is reached only when the existence check failed.
    return false;
}

} // namespace vek::wizard::reports
