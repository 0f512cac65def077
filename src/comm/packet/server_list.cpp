// The server-list store.
#include "comm/packet/server_list.h"

#include "comm/packet/gw_header.h"
#include "comm/util/text.h"

namespace vek::comm {

// Entry i starts at byte i * kServerEntryLen, and only its first kServerEntryLen - 1 bytes reach
// FieldText; `entries` must hold `count` whole entries.
void ServerList::Append(std::span<const std::uint8_t> entries, int count)
{
    // Entries after the announced total are dropped, even when `count` is larger.
    for (int i = 0; i < count && Held() < total_; ++i)
        names_.push_back(FieldText(
            entries.subspan(static_cast<std::size_t>(i) * kServerEntryLen, kServerEntryLen - 1)));
}

} // namespace vek::comm
