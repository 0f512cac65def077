// Fuzzes the version-record reader over arbitrary bytes taken as an ELF image: it must never
// read outside them, and a record it accepts must have texts that fit their fields.
#include "platform/files/version_record.h"
#include "platform/files/version_record_layout.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto record = vek::platform::ReadVersionRecordFromBytes(std::span(data, size));
    if (!record)
        return 0;
    for (const auto* text :
         {&record->company_name, &record->file_description, &record->file_version,
          &record->internal_name, &record->legal_copyright, &record->legal_trademarks,
          &record->original_file_name, &record->product_name, &record->product_version,
          &record->comments, &record->private_build, &record->special_build})
        if (text->size() >= vek::platform::version_layout::kTextSize)
            std::abort();
    return 0;
}
