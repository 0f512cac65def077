// Reply bytes for the fake engine.
#include "fake_nsk_engine.h"

#include "platform/text/byte_order.h"

namespace vek::nsk::test {

std::vector<std::uint8_t> Reply(std::uint16_t code, std::size_t size)
{
    std::vector<std::uint8_t> bytes(std::max<std::size_t>(size, 22), 0);
    platform::PutBe16(bytes, 2, code);
    platform::PutBe16(bytes, 8, static_cast<std::uint16_t>(bytes.size()));
    return bytes;
}

} // namespace vek::nsk::test
