// The verify and progress pages' loops: one row per checked system, each request sent with a
// copy of the window's record, each reply classified into the row's image, status and
// description. On the progress page a user-ID mismatch may be retried once with the mismatch
// check suppressed, when the user says so.
#pragma once

#include "client/wizard/pwd_change_messages.h"
#include "common/window/busy_control.h"
#include "common/window/message_service.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::wizard {

// The descriptions the validation gives a row of its own; a host's error text stands as sent.
inline constexpr const char* kAliasWithoutSafeguard =
    "Unable to change password for an Alias when Safeguard is not running.";
inline constexpr const char* kValidUnlessInHistory =
    "Password would be successfully changed, if not in password history.";
inline constexpr const char* kValidPassword = "Password would be successfully changed.";
inline constexpr const char* kValidationFailed = "Password change would incur an unexpected error.";
// The longest of them, which the results lists show whole.
inline constexpr const char* kLongestOwnDescriptions[] = {kAliasWithoutSafeguard,
                                                          kValidUnlessInHistory};

// How a password message reaches the host; the wizard's is SessionPwdChangeSender.
class PwdChangeSender {
public:
    virtual ~PwdChangeSender() = default;
    virtual TPwdChangeReply Send(const TPwdChangeRecord& record, std::uint16_t code,
                                 std::string_view node, bool forceSuppress) = 0;
};

class SessionPwdChangeSender final : public PwdChangeSender {
public:
    explicit SessionPwdChangeSender(session::TVekSession& session) : session_(session) {}
    TPwdChangeReply Send(const TPwdChangeRecord& record, std::uint16_t code, std::string_view node,
                         bool forceSuppress) override
    {
        return SendPwdChange(session_, record, code, node, forceSuppress);
    }

private:
    session::TVekSession& session_;
};

enum class RowState { Pending, Success, Failure };

struct ResultRow {
    std::string system;
    RowState state = RowState::Pending;
    std::string description;

    // Index in the window's image list: 0 pending, 1 success, 2 failure.
    int Image() const { return static_cast<int>(state); }
    // "" while pending (the two sub-items start empty), else "Pending", "Success", "Failure".
    const char* StatusText() const;
    bool started = false; // the page has prepared the row
};

// One row per checked system, in list order, with empty sub-items.
std::vector<ResultRow> FillSystemList(const std::vector<std::string>& checkedSystems);

// On entering a page: every row pending with that page's description.
void PrepareVerifyRows(std::vector<ResultRow>& rows);
void PrepareProgressRows(std::vector<ResultRow>& rows);

struct RowResult {
    bool success = false;
    std::string text;
};

// A change's result when its reply was cut on its way.
inline constexpr std::string_view kChangeReplyCutText =
    "Incomplete reply received from server process: the password may have been changed on this "
    "system. Check it before using the old password.";

// A pre-validation's result; `alias` is the record's alias flag.
RowResult ClassifyValidation(const TPwdChangeReply& reply, bool alias);
// A change's result.
RowResult ClassifyChange(const TPwdChangeReply& reply);
// Whether a change's failure is a user-ID mismatch (the host's text, in any case).
bool IsIdMismatch(const TPwdChangeReply& reply);

// Called after every row update, so the window re-renders the row.
using RowUpdated = std::function<void(std::size_t row)>;

// The verify page: every row's pre-validation with `code`, inside one busy period.
void RunVerify(std::vector<ResultRow>& rows, PwdChangeSender& sender,
               const TPwdChangeRecord& record, std::uint16_t code, common::BusyControl& busy,
               const RowUpdated& updated);

// The progress page: every row's change with `code`, and on a mismatch of the first attempt
// (the record's suppress flag clear) the question whether to retry with it set. The question
// suspends the busy period, so it can be answered.
void RunProgress(std::vector<ResultRow>& rows, PwdChangeSender& sender,
                 const TPwdChangeRecord& record, std::uint16_t code, common::BusyControl& busy,
                 common::MessageService& messages, const RowUpdated& updated);

} // namespace vek::wizard
