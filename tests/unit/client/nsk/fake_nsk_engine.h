// An engine for the object trees' unit tests: every request is recorded (code, node, the bytes
// sent) and answered by a script, so a test sees exactly what a node sends and reads.
#pragma once

#include "client/nsk/nsk_engine.h"
#include "common/window/ui/vek_app.h"
#include "support/recording_messages.h"

#include <QMimeData>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vek::nsk::test {

struct SentRequest {
    std::uint16_t code = 0;
    std::string node;
    std::vector<std::uint8_t> bytes; // the request as sent, header included
};

// A scripted reply: the bytes that arrive (header included) and whether the status is 0.
struct ScriptedReply {
    std::vector<std::uint8_t> bytes;
    bool ok = true;
};

class FakeNskEngine final : public NskEngine {
public:
    // Answers a request; the default answers every request with a failure.
    std::function<ScriptedReply(const SentRequest&)> answer;
    std::vector<SentRequest> sent;
    vek::test::RecordingMessages messages;
    vek::common::TVekApp busy;
    std::string home = "\\HOME";
    std::filesystem::path data;
    bool mail = true;
    std::vector<std::pair<std::filesystem::path, std::string>> mailed;
    std::unique_ptr<QMimeData> clipboard;

    NskReply Send(std::span<std::uint8_t> buffer, std::uint16_t code, std::string_view node, bool,
                  std::size_t replySize, std::size_t requestSize) override
    {
        // The buffer holds the request and then the reply: a node that sizes it for one alone
        // would send bytes past its end.
        if (requestSize > buffer.size() || requestSize < 22) {
            ADD_FAILURE() << "request " << code << " of " << requestSize << " bytes in a buffer of "
                          << buffer.size();
            return {};
        }
        SentRequest request{
            code, std::string(node),
            std::vector<std::uint8_t>(buffer.begin(),
                                      buffer.begin() + static_cast<std::ptrdiff_t>(requestSize))};
        sent.push_back(request);
        const ScriptedReply reply = answer ? answer(request) : ScriptedReply{{}, false};
        const std::size_t room = std::min(replySize, buffer.size());
        const std::size_t n = std::min(room, reply.bytes.size());
        std::copy_n(reply.bytes.begin(), n, buffer.begin());
        std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(n),
                  buffer.begin() + static_cast<std::ptrdiff_t>(room), std::uint8_t{0});
        return {reply.ok, reply.ok ? n : 0};
    }
    common::BusyControl& Busy() override { return busy; }
    common::MessageService& Messages() override { return messages; }
    std::string HomeNode() const override { return home; }
    std::filesystem::path DataPath() const override { return data; }
    bool MailAvailable() override { return mail; }
    int MailAttachment(const std::filesystem::path& file, std::string_view name) override
    {
        mailed.emplace_back(file, std::string(name));
        return 0;
    }
    void SetClipboard(std::unique_ptr<QMimeData> d) override { clipboard = std::move(d); }

    std::vector<std::uint16_t> Codes() const
    {
        std::vector<std::uint16_t> codes;
        for (const SentRequest& r : sent)
            codes.push_back(r.code);
        return codes;
    }
};

// A reply of `size` bytes (at least the header) echoing `code` with status 0.
std::vector<std::uint8_t> Reply(std::uint16_t code, std::size_t size);

} // namespace vek::nsk::test
