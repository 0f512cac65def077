// Reading the fields of a file attribute record.
#include "client/nsk/file_attributes.h"

#include "platform/text/byte_order.h"

#include <cstring>

namespace vek::nsk {

std::int64_t FileAttributesView::ModifiedTime() const
{
    // The timestamp is the record's first eight bytes, read big-endian as signed. A record that is
    // not 33 bytes reads as 0.
    return Present() ? static_cast<std::int64_t>(platform::GetBe64(record_, 0)) : 0;
}

std::int32_t FileAttributesView::Eof() const
{
    return Present() ? static_cast<std::int32_t>(
                           platform::GetBe32(record_, offsetof(TNskFileAttributes, Eof)))
                     : 0;
}

std::string FileAttributesView::Vector() const
{
    if (!Present())
        return {};
    const auto* text =
        reinterpret_cast<const char*>(record_.data()) + offsetof(TNskFileAttributes, Vector);
    // Reads at most four bytes, stopping at the first NUL, so a record with four letters never
    // reads into VectorNul.
    return std::string(text, ::strnlen(text, 4));
}

std::uint16_t FileAttributesView::Word(std::size_t at) const
{
    return Present() ? platform::GetBe16(record_, at) : 0;
}

} // namespace vek::nsk
