// The typed password in the host's form; see host_password.h.
#include "common/password/host_password.h"

#include "platform/secrets/wipe.h"
#include "platform/text/utf8.h"

#include <memory>
#include <string>

namespace vek::common {

// Each character is decoded from UTF-8 and written as one Latin-1 byte. For example, "é" is two
// UTF-8 bytes that decode to U+00E9 and become the single byte 0xE9. "€" decodes to U+20AC, which
// is above 0xFF, so it is a Character fault.
HostPasswordFault ToHostPassword(std::string_view typed, std::size_t field,
                                 platform::SecretString& out)
{
    // `out` is cleared before anything else, so every fault return leaves it empty.
    out.Clear();
    // Latin-1 never takes more bytes than UTF-8, so the buffer is bounded by what was typed.
    const auto bytes = std::make_unique<char[]>(typed.size() + 1);
    std::size_t n = 0;
    HostPasswordFault fault = HostPasswordFault::None;
    // The loop stops at the first fault. On that pass `i` is not advanced, so the position of the
    // bad character is not skipped.
    for (std::size_t i = 0; i < typed.size() && fault == HostPasswordFault::None;) {
        // Latin-1 holds the characters up to U+00FF, each in one byte.
        const platform::Utf8Step step = platform::NextUtf8(typed, i);
        if (step.valid && step.code <= 0xFF) {
            bytes[n++] = static_cast<char>(step.code);
            i += step.length;
        } else {
            fault = HostPasswordFault::Character;
        }
    }
    // The field is compared with Latin-1 bytes, not UTF-8 bytes. With a field of 8, eight "é" are
    // 16 typed bytes but give n = 8, so they are accepted.
    if (fault == HostPasswordFault::None && n > field)
        fault = HostPasswordFault::Length;
    if (fault == HostPasswordFault::None)
        out.Assign(std::string_view(bytes.get(), n));
    // The whole buffer is wiped, including the unused tail, whether or not a fault occurred.
    platform::WipeSecret(bytes.get(), typed.size() + 1);
    return fault;
}

std::optional<platform::SecretString>
HostPasswordOrRefusal(std::string_view typed, std::size_t field, MessageService& messages)
{
    platform::SecretString bytes;
    // Every enumerator has a case that returns, so the return after the switch is reached only for
    // a value outside the enumeration.
    switch (ToHostPassword(typed, field, bytes)) {
    case HostPasswordFault::None:
        return bytes;
    case HostPasswordFault::Character:
        messages.Show("Password Entry Error",
                      "Invalid Password.\r\nPassword contains a character the host cannot "
                      "store. Use letters, digits and signs of the Western European (Latin-1) "
                      "character set only.",
                      MessageIcon::Error, MessageButtons::Ok);
        return std::nullopt;
    // The limit is reported as characters, which matches bytes because Latin-1 uses one byte per
    // character.
    case HostPasswordFault::Length:
        messages.Show("Password Entry Error",
                      "Invalid Password.\r\nPassword is longer than " + std::to_string(field) +
                          " characters.",
                      MessageIcon::Error, MessageButtons::Ok);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace vek::common
