// What the nodes of the NonStop object trees reach through their engine: the host (one request
// at a time, through the session's request functions), the busy state, the message boxes, the
// data folder their caches live in, and the desktop services the file actions hand things to.
// The program binds it to the running session (SessionNskEngine); tests bind it to a fake.
#pragma once

#include "client/session/road/host_header.h"
#include "client/session/road/system_list_reply.h"
#include "common/window/busy_control.h"
#include "common/window/message_service.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QMimeData;

namespace vek::session {
class TVekSession;
}

namespace vek::nsk {

// The outcome of one request: whether the reply echoed the code with status 0, and how many
// bytes of the reply arrived (never more than the reply size asked for). Every field a reader
// takes lies below `received`.
struct NskReply {
    bool ok = false;
    std::size_t received = 0;
    bool cut = false;        // the reply was cut on its way (its box has been shown)
    bool wrongReply = false; // a reply to another request came, which the request functions
                             // keep quiet about; a write tells the user
};

// What a long read of a file's contents shows while it runs, and how the user stops it: the
// program shows the progress dialog with its Cancel button.
class TransferProgress {
public:
    virtual ~TransferProgress() = default;
    // Page `page` (from 1) of at most `pages` is being read; false once the user has cancelled.
    virtual bool Step(std::size_t page, std::size_t pages) = 0;
};

class NskEngine {
public:
    virtual ~NskEngine() = default;

    // Sends the first `requestSize` bytes of `buffer` (the 22-byte header is written here) to
    // `node` (empty: the home node) and reads the reply into `buffer`, at most `replySize` bytes;
    // the bytes after the reply, up to `replySize`, are zeroed. With `showErrors` a failure shows
    // the host's text.
    virtual NskReply Send(std::span<std::uint8_t> buffer, std::uint16_t code, std::string_view node,
                          bool showErrors, std::size_t replySize, std::size_t requestSize) = 0;

    virtual common::BusyControl& Busy() = 0;
    virtual common::MessageService& Messages() = 0;
    // The session's home node as its logon reply named it (such as "\ALPHA").
    virtual std::string HomeNode() const = 0;
    // The current data folder of the program; empty when there is none (no caches are kept).
    virtual std::filesystem::path DataPath() const = 0;

    // Whether a mail program can take an attachment.
    virtual bool MailAvailable() = 0;
    // Opens a new mail with `file` attached as `name`; the mail error code.
    virtual int MailAttachment(const std::filesystem::path& file, std::string_view name) = 0;
    // Puts the data on the clipboard; the clipboard owns it from then on.
    virtual void SetClipboard(std::unique_ptr<QMimeData> data) = 0;
    // The progress of a read that Mail or Copy starts; none by default (nothing is shown, and
    // the read cannot be cancelled).
    virtual std::unique_ptr<TransferProgress> StartTransferProgress() { return nullptr; }

    // The logged-on session behind the engine, for a program that keeps one; none by default
    // (the engine over the request functions and tests' engines).
    virtual session::TVekSession* Session() { return nullptr; }
};

// What a reply cut on its way shows (a page whose entries did not all arrive, a record that ends
// before a field its reader takes): it failed as a request fails, so the user knows that what
// the window shows is not the host's whole answer.
inline constexpr std::string_view kCutPageText = session::kIncompleteReplyText;
inline void ShowCutPage(common::MessageService& messages)
{
    common::ShowMessage(messages, common::MessageIcon::Error, kCutPageText);
}

// The request of every reader: Send, then the reply held to `wholeAt`, its least whole reply:
// the end of the last field its reader takes, or the whole size of a page the host sends whole.
// A shorter reply is a failed request, and its box is shown here even to a reader that keeps the
// host's refusals quiet: a cut reply is no answer it expects. The readers only read.
inline NskReply Request(NskEngine& engine, std::span<std::uint8_t> buffer, std::uint16_t code,
                        std::string_view node, bool showErrors, std::size_t replySize,
                        std::size_t requestSize, std::size_t wholeAt)
{
    NskReply reply = engine.Send(buffer, code, node, showErrors, replySize, requestSize);
    if (reply.ok && !session::ReplyHolds(reply.received, 0, wholeAt)) {
        ShowCutPage(engine.Messages());
        reply.ok = false;
        reply.cut = true;
    }
    return reply;
}

// The network's systems (6002) through the engine, as session::RequestSystemNames asks them.
inline std::optional<std::vector<std::string>> RequestSystemNames(NskEngine& engine)
{
    return session::RequestSystemNames(
        [&engine](std::span<std::uint8_t> buffer) -> std::optional<std::size_t> {
            const NskReply reply =
                Request(engine, buffer, session::kMsgNetworkSystems, "", true, buffer.size(),
                        session::kHostHeaderSize, session::kSystemListNamesAt);
            return reply.ok ? std::optional<std::size_t>(reply.received) : std::nullopt;
        },
        [&engine] { ShowCutPage(engine.Messages()); });
}

} // namespace vek::nsk
