// The object trees' engine over the running session.
#include "client/nsk/session_nsk_engine.h"

#include "client/session/road/host_request.h"
#include "common/mail/mapi_mail.h"

#include <QMimeData>
#include <algorithm>

namespace vek::nsk {

// The session is held by reference, so it must outlive the engine; either function object may be
// left empty, and DataPath and SetClipboard both check for that before calling.
SessionNskEngine::SessionNskEngine(session::HostRequester& session,
                                   std::function<std::filesystem::path()> dataPath,
                                   std::function<void(std::unique_ptr<QMimeData>)> clipboard)
    : session_(session), dataPath_(std::move(dataPath)), clipboard_(std::move(clipboard))
{}

NskReply SendSessionRequest(session::HostRequester& session, std::span<std::uint8_t> buffer,
                            std::uint16_t code, std::string_view node, bool showErrors,
                            std::size_t replySize, std::size_t requestSize)
{
    NskReply reply;
    const session::ReplyOutcome outcome =
        session::RequestHostReply(buffer, session, code, node, showErrors, replySize, requestSize);
    // Each flag is set from the one outcome value, so at most one of ok, cut and wrongReply is
    // true, and none is true for any other outcome.
    reply.ok = outcome == session::ReplyOutcome::Whole;
    reply.cut = outcome == session::ReplyOutcome::Cut;
    reply.wrongReply = outcome == session::ReplyOutcome::WrongReply;
    // The received count is asked of the session only for a whole reply, with the smaller of
    // replySize and the buffer's size: a replySize of 9000 over an 8487-byte buffer passes 8487. A
    // cut or wrong reply reports 0 received.
    reply.received =
        reply.ok ? session::ReplyReceived(session, std::min(replySize, buffer.size())) : 0;
    return reply;
}

NskReply SessionNskEngine::Send(std::span<std::uint8_t> buffer, std::uint16_t code,
                                std::string_view node, bool showErrors, std::size_t replySize,
                                std::size_t requestSize)
{
    return SendSessionRequest(session_, buffer, code, node, showErrors, replySize, requestSize);
}

common::BusyControl& SessionNskEngine::Busy()
{
    return session_.Busy();
}

common::MessageService& SessionNskEngine::Messages()
{
    return session_.Messages();
}

std::string SessionNskEngine::HomeNode() const
{
    return session_.HomeNode();
}

std::filesystem::path SessionNskEngine::DataPath() const
{
    // With no data-path function given, the folder is the empty path.
    return dataPath_ ? dataPath_() : std::filesystem::path();
}

bool SessionNskEngine::MailAvailable()
{
    return common::IsMapiAvailable();
}

int SessionNskEngine::MailAttachment(const std::filesystem::path& file, std::string_view name)
{
    return common::MapiSendAttachment(session_.Messages(), file.string(), name);
}

void SessionNskEngine::SetClipboard(std::unique_ptr<QMimeData> data)
{
    // Without a clipboard function the data is not placed anywhere; it is freed here with its
    // unique_ptr.
    if (clipboard_)
        clipboard_(std::move(data));
}

namespace {
TransferProgressFactory& ProgramTransferProgress()
{
    // A function-local static gives one factory for the whole program, made on first use, so it
    // can be set before any engine exists; it stays empty until SetTransferProgressFactory is
    // called.
    static TransferProgressFactory factory;
    return factory;
}
} // namespace

void SetTransferProgressFactory(TransferProgressFactory factory)
{
    // Replaces any factory set before; every engine's later StartTransferProgress uses the new
    // one.
    ProgramTransferProgress() = std::move(factory);
}

std::unique_ptr<TransferProgress> SessionNskEngine::StartTransferProgress()
{
    const TransferProgressFactory& factory = ProgramTransferProgress();
    // With no factory set, callers get nullptr and no progress is shown.
    return factory ? factory() : nullptr;
}

} // namespace vek::nsk
