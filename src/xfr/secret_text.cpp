// Wiping password buffers; see secret_text.h.
#include "xfr/secret_text.h"

#include <string.h>

namespace vek::xfr {

SecretText::SecretText(SecretText&& other) noexcept
{
    assign(other.text_);
    other.clear();
}

SecretText& SecretText::operator=(SecretText&& other) noexcept
{
    if (this != &other) {
        assign(other.text_);
        other.clear();
    }
    return *this;
}

void SecretText::assign(std::string_view text)
{
    clear();
    // Reserve first so the text is never moved to a new buffer that would leave a copy behind.
    text_.reserve(text.size());
    text_.assign(text);
}

void SecretText::clear()
{
    // The whole capacity, so no earlier longer text survives past the current size.
    if (text_.capacity() > 0)
        ::explicit_bzero(text_.data(), text_.capacity());
    text_.clear();
}

} // namespace vek::xfr
