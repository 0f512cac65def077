// Fuzzes the reading of a password-quality reply (message 7010) of any length: nothing is read
// past what arrived, and the dictionary name never outgrows its field.
#include "client/quality/pwd_quality_reply.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Exactly the reply's bytes on the heap, so a read past them is caught.
    const std::vector<std::uint8_t> reply(data, data + size);
    const vek::quality::TPwdQualityView view = vek::quality::ReadPwdQualityReply(reply);
    if (view.dictionary.size() > vek::quality::kMaxDictionaryChars)
        std::abort();
    return 0;
}
