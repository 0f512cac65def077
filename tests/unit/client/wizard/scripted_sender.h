// Stand-ins for the wizard's tests: the road to the host with scripted replies per system, in
// order of the sends, and a record of what was sent; a counting random source; a logged-on user.
#pragma once

#include "client/session/logon/logon_identity.h"
#include "client/session/road/host_header.h"
#include "client/wizard/wizard_loops.h"
#include "common/window/ui/vek_app.h"
#include "platform/secrets/secure_random.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vek::test {

using wizard::TPwdChangeRecord;
using wizard::TPwdChangeReply;

inline TPwdChangeReply Ok(bool safeguard = true, bool history = false, std::string message = "")
{
    TPwdChangeReply r;
    r.ok = true;
    r.safeguardRunning = safeguard;
    r.historyNotChecked = history;
    r.messageText = std::move(message);
    return r;
}

inline TPwdChangeReply Failed(std::string error, std::string message = "")
{
    TPwdChangeReply r;
    r.errorText = std::move(error);
    r.messageText = std::move(message);
    return r;
}

// Answers each system's sends in turn and records what was sent.
class ScriptedSender final : public wizard::PwdChangeSender {
public:
    std::map<std::string, std::vector<TPwdChangeReply>> replies;
    std::vector<std::string> sent;      // "code node suppress"
    std::vector<std::string> passwords; // the record's first password field of each send
    bool keepPasswords = true;          // off where a test watches the heap for the password
    vek::common::TVekApp* busy = nullptr;

    TPwdChangeReply Send(const TPwdChangeRecord& record, std::uint16_t code, std::string_view node,
                         bool forceSuppress) override
    {
        sent.push_back(std::to_string(code) + " " + std::string(node) +
                       (forceSuppress || record.Suppress() ? " suppress" : ""));
        if (keepPasswords)
            passwords.push_back(session::FieldText(record.Bytes(), wizard::record::kPassword, 65));
        if (busy != nullptr) {
            EXPECT_TRUE(busy->IsBusy()); // every request runs inside the loop's busy period
        }
        auto& queue = replies[std::string(node)];
        if (queue.empty())
            return Ok();
        TPwdChangeReply r = queue.front();
        queue.erase(queue.begin());
        return r;
    }
};

// Counts up: every draw is the next value.
class CountingRandom final : public platform::UniformRandom {
public:
    std::uint32_t Below(std::uint32_t n) override { return next_++ % n; }

private:
    std::uint32_t next_ = 0;
};

// A logon reply's fields: the system \\HOME, the alias word as the host sends it.
inline session::TLogonIdentity TestLogon(const std::string& name, bool alias, std::uint8_t group,
                                         std::uint8_t user, std::vector<std::string> features = {})
{
    session::TLogonIdentity id;
    std::copy(name.begin(), name.end(), id.nameRaw.begin());
    const std::string system = "\\HOME";
    std::copy(system.begin(), system.end(), id.systemRaw.begin());
    id.aliasWord = {0, static_cast<std::uint8_t>(alias ? 1 : 0)};
    id.group = group;
    id.user = user;
    id.features = std::move(features);
    return id;
}

} // namespace vek::test
