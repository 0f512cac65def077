// A connection's key context as the library keeps it with the slot: the encryption context of
// the key agreement, and the session cipher that the message path runs on it.
#pragma once

#include "comm/crypt/body_cipher.h"
#include "crypto/crypt_context.h"

#include <memory>

namespace vek::comm {

class KeyContext final : public BodyCipher {
public:
    explicit KeyContext(std::unique_ptr<crypto::TCryptContext> context)
        : context_(std::move(context))
    {}

    crypto::TCryptContext& Context() { return *context_; }

    // True once a host public key has been taken, so that a session key can be cut from a
    // secret that was really agreed, never from the empty one of a fresh context.
    bool Agreed() const { return agreed_; }
    void SetAgreed() { agreed_ = true; }

    void Encrypt(std::span<std::uint8_t> body) override;
    void Decrypt(std::span<std::uint8_t> body) override;

private:
    // The context wipes its key material when destroyed, that is when the slot is freed or
    // the context replaced.
    std::unique_ptr<crypto::TCryptContext> context_;
    bool agreed_ = false;
};

// The key context of the connection, or nothing when it has none (or holds another cipher).
KeyContext* KeyContextOf(BodyCipher* cipher);

} // namespace vek::comm
