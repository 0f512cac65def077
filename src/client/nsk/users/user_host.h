// How the user side reaches the host: one request at a time through the session's request
// functions (the host's errors shown to the user), and the window's events run between the
// pages of a list so that its Cancel can be pressed. Tests hand over a scripted host.
#pragma once

#include "client/nsk/nsk_engine.h"
#include "client/nsk/users/user_messages.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace vek::session {
class TVekSession;
}

namespace vek::nsk {

class UserHost {
public:
    virtual ~UserHost() = default;
    // Sends the first `requestSize` bytes of `buffer` as message `code` to `node` (empty: the
    // home node) and reads the reply into `buffer`: ok when its status is 0, with the bytes that
    // arrived.
    virtual NskReply Send(std::span<std::uint8_t> buffer, std::uint16_t code, std::string_view node,
                          std::size_t requestSize) = 0;
    // Runs the events that are waiting (between the pages of a list).
    virtual void Pump() = 0;
    // Where the user side's own errors are shown (a page cut on its way).
    virtual common::MessageService& Messages() = 0;
};

class SessionUserHost final : public UserHost {
public:
    explicit SessionUserHost(session::TVekSession& session) : session_(session) {}
    NskReply Send(std::span<std::uint8_t> buffer, std::uint16_t code, std::string_view node,
                  std::size_t requestSize) override;
    void Pump() override;
    common::MessageService& Messages() override;

private:
    session::TVekSession& session_;
};

// The host's Send held to `wholeAt`, the reply's least whole size, as nsk::Request holds an
// engine's: a shorter reply is a failed request, its box shown here.
NskReply Request(UserHost& host, std::span<std::uint8_t> buffer, std::uint16_t code,
                 std::string_view node, std::size_t requestSize, std::size_t wholeAt);

// Message 34 for `name` on `node`: true when the request succeeded, the reply's fields in
// `reply` (kind 0 when the host does not know the name).
bool LookupNskId(UserHost& host, std::string_view node, std::string_view name, TLookupReply& reply);

} // namespace vek::nsk
