// A host of the user-side tests that answers the list messages as the real one pages them: the
// entries sorted by name, each page from the resume key on (the key's own entry first when it
// repeats), the continuation words counting the pages. It records every request and can fail a
// page or have Cancel pressed while a page is on its way.
#pragma once

#include "client/nsk/users/browse_options.h"
#include "client/nsk/users/user_host.h"
#include "platform/text/byte_order.h"
#include "support/recording_messages.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace vek::test {

struct SentRequest {
    std::uint16_t code = 0;
    std::string node;
    std::vector<std::uint8_t> bytes; // the request as sent
};

class PagedHost final : public nsk::UserHost {
public:
    std::vector<nsk::TUserEntry> entries; // the list the host holds, any order
    std::size_t pageSize = 250;           // the most it puts in a page
    bool repeatKey = true;
    int failPage = 0;                     // that page fails (1 the first)
    std::function<void(int page)> onPump; // runs while the page's reply is pumped
    std::vector<SentRequest> sent;
    std::vector<std::uint8_t> systemsReply; // 6002

    RecordingMessages messages;

    nsk::NskReply Send(std::span<std::uint8_t> buffer, std::uint16_t code, std::string_view node,
                       std::size_t requestSize) override
    {
        sent.push_back({code, std::string(node),
                        std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + requestSize)});
        if (code == 6002) {
            std::fill(buffer.begin(), buffer.end(), 0);
            std::copy_n(systemsReply.begin(), std::min(systemsReply.size(), buffer.size()),
                        buffer.begin());
            return {true, buffer.size()};
        }
        ++page_;
        if (page_ == failPage)
            return {};
        const bool members = code == 56;
        const std::size_t keyAt = members ? 34 : 30;
        std::string key(reinterpret_cast<const char*>(buffer.data() + keyAt), 44);
        key = key.substr(0, key.find('\0'));
        std::vector<nsk::TUserEntry> sorted = entries;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.name < b.name; });
        std::size_t start = 0;
        if (!key.empty() && !key.ends_with(".*")) {
            while (start < sorted.size() &&
                   (sorted[start].name < key || (!repeatKey && sorted[start].name == key)))
                ++start;
        }
        const std::size_t n = std::min(pageSize, sorted.size() - start);
        std::fill(buffer.begin(), buffer.end(), 0);
        const bool more = start + n < sorted.size();
        const std::size_t words = members ? 26 : 24;
        platform::PutBe16(buffer, words, static_cast<std::uint16_t>(page_));
        platform::PutBe16(buffer, words + 2, 0x0102);
        platform::PutBe16(buffer, members ? 30 : 28, more ? 1 : 0);
        platform::PutBe16(buffer, members ? 32 : 22, static_cast<std::uint16_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            const nsk::TUserEntry& e = sorted[start + i];
            const std::size_t at = (members ? 34 : 30) + i * 48;
            if (code == 51) {
                platform::PutBe16(buffer, at, e.group);
            } else {
                platform::PutBe16(buffer, at, e.alias ? 1 : 0);
                buffer[at + 2] = static_cast<std::uint8_t>(e.group);
                buffer[at + 3] = static_cast<std::uint8_t>(e.user);
            }
            std::memcpy(buffer.data() + at + 4, e.name.data(),
                        std::min<std::size_t>(e.name.size(), 44));
        }
        return {true, buffer.size()};
    }
    void Pump() override
    {
        if (onPump)
            onPump(page_);
    }
    common::MessageService& Messages() override { return messages; }
    std::size_t ListRequests() const
    {
        return static_cast<std::size_t>(std::count_if(
            sent.begin(), sent.end(), [](const SentRequest& r) { return r.code != 6002; }));
    }

private:
    int page_ = 0;
};

} // namespace vek::test
