// The engine of the object trees over the program's logged-on session (anything the request
// functions send through): requests through the generic request functions, the session's busy
// state and boxes, the program's data folder, mail through the desktop's mail program, and the
// clipboard the windows give it.
#pragma once

#include "client/nsk/nsk_engine.h"

#include <functional>

namespace vek::session {
class HostRequester;
}

namespace vek::nsk {

// A request through the generic request functions, with what arrived of its reply: the
// library's count, cut to what the buffer took.
NskReply SendSessionRequest(session::HostRequester& session, std::span<std::uint8_t> buffer,
                            std::uint16_t code, std::string_view node, bool showErrors,
                            std::size_t replySize, std::size_t requestSize);

// How the program shows the progress of a long read (the Guardian dialogs set the progress
// dialog up once); with none set, reads show nothing.
using TransferProgressFactory = std::function<std::unique_ptr<TransferProgress>()>;
void SetTransferProgressFactory(TransferProgressFactory factory);

class SessionNskEngine final : public NskEngine {
public:
    // `dataPath` gives the program's current data folder; `clipboard` takes what Copy places
    // (none: copies go nowhere, as in a program without windows).
    SessionNskEngine(session::HostRequester& session,
                     std::function<std::filesystem::path()> dataPath,
                     std::function<void(std::unique_ptr<QMimeData>)> clipboard = {});

    NskReply Send(std::span<std::uint8_t> buffer, std::uint16_t code, std::string_view node,
                  bool showErrors, std::size_t replySize, std::size_t requestSize) override;
    common::BusyControl& Busy() override;
    common::MessageService& Messages() override;
    std::string HomeNode() const override;
    std::filesystem::path DataPath() const override;
    bool MailAvailable() override;
    int MailAttachment(const std::filesystem::path& file, std::string_view name) override;
    void SetClipboard(std::unique_ptr<QMimeData> data) override;
    std::unique_ptr<TransferProgress> StartTransferProgress() override;

private:
    session::HostRequester& session_;
    std::function<std::filesystem::path()> dataPath_;
    std::function<void(std::unique_ptr<QMimeData>)> clipboard_;
};

} // namespace vek::nsk
