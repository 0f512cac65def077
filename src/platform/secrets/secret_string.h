// A text that holds a secret (a password): its bytes are wiped when it is replaced or released.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace vek::platform {

class SecretString {
public:
    SecretString() = default;
    explicit SecretString(std::string_view text) { Assign(text); }
    ~SecretString() { Clear(); }
    SecretString(SecretString&& other) noexcept;
    SecretString& operator=(SecretString&& other) noexcept;
    SecretString(const SecretString&) = delete;
    SecretString& operator=(const SecretString&) = delete;

    void Assign(std::string_view text);
    // Replaces the text with `size` zero bytes for the caller to fill in place: a conversion
    // that writes here passes the secret through no buffer of its own.
    std::span<char> Overwrite(std::size_t size);
    void Clear();
    std::string_view View() const { return {data_.get(), size_}; }
    // NUL-terminated, for C interfaces that take a password as a plain string.
    const char* CStr() const { return data_ ? data_.get() : ""; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};

} // namespace vek::platform
