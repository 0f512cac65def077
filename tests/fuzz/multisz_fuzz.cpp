// Fuzzes the walk over a host reply's NUL-separated name list: the first byte is the last index,
// the next two the size the caller claims (big-endian), the rest the reply bytes.
#include "common/text/text_utils.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int lastIndex = static_cast<std::int8_t>(data[0]);
    const int claimed = static_cast<std::int16_t>(data[1] << 8 | data[2]);
    // Exactly the reply's bytes on the heap, so a read past them is caught.
    const std::vector<char> reply(data + 3, data + size);
    const auto names = vek::common::MultiSzToStrings(reply, lastIndex, claimed);
    std::size_t used = 0;
    for (const auto& n : names)
        used += n.size() + 1;
    const std::size_t most = lastIndex < 0 ? 0 : static_cast<std::size_t>(lastIndex) + 1;
    if (used > reply.size() || names.size() > most)
        std::abort();
    return 0;
}
