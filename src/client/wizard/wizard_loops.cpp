// The verify and progress loops; see wizard_loops.h.
#include "client/wizard/wizard_loops.h"

#include "client/session/road/host_header.h"
#include "platform/text/text.h"

namespace vek::wizard {

namespace {

// Searched for in the upper-cased error text, so the host's wording matches whatever its letter
// case.
constexpr std::string_view kMismatchMark = "HAS A DIFFERENT ID ON";

// Marks every row started, so StatusText shows "Pending" instead of the empty status a freshly
// filled row has, and gives all rows the same waiting description.
void Prepare(std::vector<ResultRow>& rows, const char* description)
{
    for (ResultRow& row : rows) {
        row.state = RowState::Pending;
        row.description = description;
        row.started = true;
    }
}

// The classified text replaces the row's description, and the image index follows the new state.
void Update(ResultRow& row, const RowResult& result)
{
    row.state = result.success ? RowState::Success : RowState::Failure;
    row.description = result.text;
}

// An empty callback is allowed and is simply skipped.
void Notify(const RowUpdated& updated, std::size_t row)
{
    if (updated)
        updated(row);
}

} // namespace

// A row that no page has prepared shows no status at all, whatever its state.
const char* ResultRow::StatusText() const
{
    if (!started)
        return "";
    switch (state) {
    case RowState::Pending:
        return "Pending";
    case RowState::Success:
        return "Success";
    case RowState::Failure:
        return "Failure";
    }
    return "";
}

std::vector<ResultRow> FillSystemList(const std::vector<std::string>& checkedSystems)
{
    std::vector<ResultRow> rows;
    rows.reserve(checkedSystems.size());
    // The empty braces leave the description empty and started false, so the row's status shows
    // blank until a page prepares it.
    for (const std::string& system : checkedSystems)
        rows.push_back({system, RowState::Pending, {}});
    return rows;
}

void PrepareVerifyRows(std::vector<ResultRow>& rows)
{
    Prepare(rows, "Awaiting validation of new password");
}

void PrepareProgressRows(std::vector<ResultRow>& rows)
{
    Prepare(rows, "Awaiting setting of new password");
}

// The checks run in this order, so an alias on a host without Safeguard fails even when the host
// accepted the password, and even when its history was not checked.
RowResult ClassifyValidation(const TPwdChangeReply& reply, bool alias)
{
    if (reply.ok) {
        if (!reply.safeguardRunning && alias)
            return {false, kAliasWithoutSafeguard};
        if (reply.historyNotChecked)
            return {true, kValidUnlessInHistory};
        return {true, kValidPassword};
    }
    // A refused reply shows the host's own error text, converted from host text; only an empty
    // error text gets the generic failure description.
    if (!reply.errorText.empty())
        return {false, session::HostTextToUtf8(reply.errorText)};
    return {false, kValidationFailed};
}

RowResult ClassifyChange(const TPwdChangeReply& reply)
{
    if (reply.ok)
        return {true, session::HostTextToUtf8(reply.messageText)};
    // The request reached the host, which may have taken the change before its answer was cut:
    // the user checks that system before logging on with the old password.
    if (reply.cut)
        return {false, std::string(kChangeReplyCutText)};
    // A failure that carries no error text falls back to the reply's message text.
    if (reply.errorText.empty())
        return {false, session::HostTextToUtf8(reply.messageText)};
    return {false, session::HostTextToUtf8(reply.errorText)};
}

bool IsIdMismatch(const TPwdChangeReply& reply)
{
    return !reply.ok &&
           platform::UpperCase(reply.errorText).find(kMismatchMark) != std::string::npos;
}

void RunVerify(std::vector<ResultRow>& rows, PwdChangeSender& sender,
               const TPwdChangeRecord& record, std::uint16_t code, common::BusyControl& busy,
               const RowUpdated& updated)
{
    busy.BeginBusy();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Pre-validation never forces the mismatch check off, and each row gets exactly one
        // request.
        const TPwdChangeReply reply = sender.Send(record, code, rows[i].system, false);
        Update(rows[i], ClassifyValidation(reply, record.Alias()));
        Notify(updated, i);
    }
    busy.ClearBusy();
}

void RunProgress(std::vector<ResultRow>& rows, PwdChangeSender& sender,
                 const TPwdChangeRecord& record, std::uint16_t code, common::BusyControl& busy,
                 common::MessageService& messages, const RowUpdated& updated)
{
    busy.BeginBusy();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // At most two sends per row; the second, with forceSuppress set, happens only after the
        // user answers Yes to the mismatch question.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            const TPwdChangeReply reply = sender.Send(record, code, rows[i].system, attempt == 2);
            Update(rows[i], ClassifyChange(reply));
            Notify(updated, i);
            // Leaves after the first reply unless it was a mismatch and the record does not
            // already suppress the check, and always leaves after the second. Example: suppress
            // clear, the host reports a mismatch, the user answers No, and the row keeps Failure
            // with the host's mismatch text.
            if (attempt != 1 || record.Suppress() || !IsIdMismatch(reply))
                break;
            const std::string question = session::HostTextToUtf8(platform::Trim(reply.errorText)) +
                                         "  Do you still want to make the password change?";
            const auto answer =
                messages.Show("User ID Mismatch Error", question, common::MessageIcon::Question,
                              common::MessageButtons::YesNoDefaultNo);
            // On Yes the retried change's result overwrites the row.
            if (answer != common::MessageAnswer::Yes)
                break;
        }
    }
    busy.ClearBusy();
}

} // namespace vek::wizard
