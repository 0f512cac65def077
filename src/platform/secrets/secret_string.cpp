// Wiped secret texts; see secret_string.h.
#include "platform/secrets/secret_string.h"

#include "platform/secrets/wipe.h"

#include <string.h>
#include <utility>

namespace vek::platform {

SecretString::SecretString(SecretString&& other) noexcept
    : data_(std::move(other.data_)), size_(std::exchange(other.size_, 0))
{}

SecretString& SecretString::operator=(SecretString&& other) noexcept
{
    if (this != &other) {
        Clear();
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void SecretString::Assign(std::string_view text)
{
    // A fresh buffer every time: the old bytes are wiped before they are freed, and no
    // reallocation ever leaves a copy behind.
    auto fresh = std::make_unique<char[]>(text.size() + 1);
    if (!text.empty())
        memcpy(fresh.get(), text.data(), text.size());
    Clear();
    data_ = std::move(fresh);
    size_ = text.size();
}

std::span<char> SecretString::Overwrite(std::size_t size)
{
    Clear();
    data_ = std::make_unique<char[]>(size + 1);
    size_ = size;
    return {data_.get(), size};
}

void SecretString::Clear()
{
    if (data_)
        WipeSecret(data_.get(), size_ + 1);
    data_.reset();
    size_ = 0;
}

} // namespace vek::platform
