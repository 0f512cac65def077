// Unsigned multi-precision arithmetic for the key agreement: numbers of up to 1152 bits in
// fixed-size records, a modulus of up to 512 bits, and modular exponentiation. Nothing is
// allocated; secret intermediate values are wiped before a function returns.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>

namespace vek::crypto {

using Limb = std::uint64_t;
inline constexpr std::size_t kLimbBytes = sizeof(Limb);
inline constexpr std::size_t kMaxModulusLimbs = 8; // 512 bits
inline constexpr std::size_t kNumberLimbs = 2 * kMaxModulusLimbs + 2;

// A non-negative number in 64-bit limbs, least significant first, without leading zero limbs
// (zero has length 0).
struct Number {
    std::array<Limb, kNumberLimbs> Limbs{};
    std::size_t Length = 0;

    static Number Small(std::uint32_t v);
    bool IsZero() const { return Length == 0; }
};

// A big-endian byte string as a number; nothing when its value needs more than kNumberLimbs.
std::optional<Number> FromBytes(std::span<const std::uint8_t> big_endian);

// The number as exactly out.size() big-endian bytes, with leading zero bytes where it is
// shorter; false (and `out` zeroed) when it does not fit.
bool ToBytes(const Number& x, std::span<std::uint8_t> out);

std::strong_ordering Compare(const Number& a, const Number& b);

// Each gives nothing when its precondition fails: a sum or product too long for a Number, or
// a > b for Subtract.
std::optional<Number> Add(const Number& a, const Number& b);
std::optional<Number> Subtract(const Number& a, const Number& b);
std::optional<Number> Multiply(const Number& a, const Number& b);
std::optional<Number> Square(const Number& a);

struct ModularWork;

// A modulus m with the constant of Barrett's reduction (floor(2^(128k) / m) for a k-limb m),
// which takes the place of a division in every reduction.
class Modulus {
public:
    // Nothing unless 2 <= m < 2^512.
    static std::optional<Modulus> Make(const Number& m);

    const Number& Value() const { return m_; }

    // x mod m, for x of at most 2k limbs; nothing for a longer x.
    std::optional<Number> Reduce(const Number& x) const;

private:
    friend struct ModularWork;

    Number m_;
    std::array<Limb, kMaxModulusLimbs + 2> mu_{};
};

// base^exponent mod m, the exponent given as big-endian bytes (at most 64 of them). The time
// taken depends only on the lengths of the modulus and the exponent, not on their values or
// on the base. An empty or all-zero exponent gives 1. Nothing for a longer exponent.
std::optional<Number> PowMod(const Number& base, std::span<const std::uint8_t> exponent,
                             const Modulus& m);

} // namespace vek::crypto
