// Schoolbook limb arithmetic with 64-bit intermediates, Barrett reduction, and a fixed 4-bit
// window exponentiation whose table look-ups touch every entry.
#include "comm/crypto/bignum.h"

#include "comm/crypto/wipe.h"

#include <algorithm>

namespace vek::comm::crypto {
namespace {

using Limb = std::uint32_t;
using Wide = std::uint64_t;

// Exponents longer than 64 bytes (512 bits) are refused by PowMod.
constexpr std::size_t kMaxExponentBytes = 64;
// Scratch room for a product of (k + 1) by (k + 2) limbs inside the reduction.
constexpr std::size_t kScratchLimbs = 2 * kMaxModulusLimbs + 4;

// Trims zero top limbs so Length counts significant limbs and zero has Length 0; Compare relies on
// this form.
void Normalise(Number& x)
{
    while (x.Length > 0 && x.Limbs[x.Length - 1] == 0) {
        --x.Length;
    }
}

// out[0 .. na + nb) := a * b; `out` must not overlap the operands.
void MulLimbs(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out)
{
    // The rows accumulate into out, so it starts at zero. Row i's final carry lands in out[i +
    // nb], which no earlier row has written.
    std::fill(out, out + na + nb, 0);
    for (std::size_t i = 0; i < na; ++i) {
        Wide carry = 0;
        for (std::size_t j = 0; j < nb; ++j) {
            // (2^32 - 1)^2 plus two more (2^32 - 1) terms equals 2^64 - 1 exactly, so t cannot
            // overflow.
            const Wide t = Wide{a[i]} * b[j] + out[i + j] + carry;
            out[i + j] = static_cast<Limb>(t);
            carry = t >> 32;
        }
        out[i + nb] = static_cast<Limb>(carry);
    }
}

// out[0 .. 2n) := a * a, forming each cross product once and doubling the sum.
void SqrLimbs(const Limb* a, std::size_t n, Limb* out)
{
    // The first pass sums each a[i] * a[j] with i < j once. The shift below doubles that sum, and
    // the last pass adds each a[i]^2 at limb 2i. For example, a = [3] has no cross products, and
    // the square pass gives out = [9, 0].
    std::fill(out, out + 2 * n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        Wide carry = 0;
        for (std::size_t j = i + 1; j < n; ++j) {
            const Wide t = Wide{a[i]} * a[j] + out[i + j] + carry;
            out[i + j] = static_cast<Limb>(t);
            carry = t >> 32;
        }
        out[i + n] = static_cast<Limb>(carry);
    }
    Limb top = 0;
    for (std::size_t i = 0; i < 2 * n; ++i) {
        const Limb next = out[i] >> 31;
        out[i] = (out[i] << 1) | top;
        top = next;
    }
    Wide carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Wide sq = Wide{a[i]} * a[i];
        Wide t = Wide{out[2 * i]} + static_cast<Limb>(sq) + carry;
        out[2 * i] = static_cast<Limb>(t);
        t = Wide{out[2 * i + 1]} + (sq >> 32) + (t >> 32);
        out[2 * i + 1] = static_cast<Limb>(t);
        carry = t >> 32;
    }
}

// r := r - m when r >= m, over n limbs, without a branch on the values.
void ConditionalSubtract(Limb* r, const Limb* m, std::size_t n)
{
    // Both outcomes are computed every time; only the mask picks which one is kept. n may be at
    // most kMaxModulusLimbs + 1.
    Limb diff[kMaxModulusLimbs + 1];
    Wide borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Wide t = Wide{r[i]} - m[i] - borrow;
        diff[i] = static_cast<Limb>(t);
        borrow = (t >> 32) & 1;
    }
    // No final borrow (r >= m) gives 0 - 1 = 0xffffffff, which keeps diff; a borrow of 1 gives 0,
    // which keeps r.
    const Limb keep_diff = static_cast<Limb>(borrow) - 1; // all ones when r >= m
    for (std::size_t i = 0; i < n; ++i) {
        r[i] = (diff[i] & keep_diff) | (r[i] & ~keep_diff);
    }
    Wipe(diff, sizeof diff);
}

// 0xffffffff when a == b, else 0, for small values.
Limb EqualMask(Limb a, Limb b)
{
    // For a == b, 0 - 1 wraps to all ones, >> 31 gives 1, and the result is all ones. For unequal
    // values below 2^31, (a ^ b) - 1 stays below 2^31 and the mask is 0.
    return Limb{0} - (((a ^ b) - 1) >> 31);
}

} // namespace

Number Number::Small(std::uint32_t v)
{
    Number n;
    n.Limbs[0] = v;
    // Zero gets Length 0, the normalised form.
    n.Length = v != 0 ? 1 : 0;
    return n;
}

std::optional<Number> FromBytes(std::span<const std::uint8_t> big_endian)
{
    std::size_t first = 0;
    // Leading zero bytes are skipped so they do not count against the size limit.
    while (first < big_endian.size() && big_endian[first] == 0) {
        ++first;
    }
    const auto digits = big_endian.subspan(first);
    if (digits.size() > 4 * kNumberLimbs) {
        return std::nullopt;
    }
    Number x;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Byte i goes to bit 8 * (size - 1 - i). For example, {01 02 03 04 05} gives Limbs[0] =
        // 0x02030405, Limbs[1] = 0x01, and Length (5 + 3) / 4 = 2.
        const std::size_t bit = 8 * (digits.size() - 1 - i);
        x.Limbs[bit / 32] |= Limb{digits[i]} << (bit % 32);
    }
    x.Length = (digits.size() + 3) / 4;
    Normalise(x);
    return x;
}

// Writes big-endian, right-aligned and zero-padded, so 0x0102 into 4 bytes gives 00 00 01 02.
// Bytes past the output's room may only be zero; a nonzero one clears the output and returns
// false.
bool ToBytes(const Number& x, std::span<std::uint8_t> out)
{
    std::fill(out.begin(), out.end(), 0);
    const std::size_t bytes = x.Length * 4;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto b = static_cast<std::uint8_t>(x.Limbs[i / 4] >> (8 * (i % 4)));
        if (i >= out.size()) {
            if (b != 0) {
                std::fill(out.begin(), out.end(), 0);
                return false;
            }
            continue;
        }
        out[out.size() - 1 - i] = b;
    }
    return true;
}

std::strong_ordering Compare(const Number& a, const Number& b)
{
    // With normalised lengths, the longer number is the larger one.
    if (a.Length != b.Length) {
        return a.Length <=> b.Length;
    }
    for (std::size_t i = a.Length; i-- > 0;) {
        if (a.Limbs[i] != b.Limbs[i]) {
            return a.Limbs[i] <=> b.Limbs[i];
        }
    }
    return std::strong_ordering::equal;
}

std::optional<Number> Add(const Number& a, const Number& b)
{
    const std::size_t n = std::max(a.Length, b.Length);
    // The sum takes n + 1 limbs. Both operands are read up to n limbs, so their limbs above Length
    // must be zero.
    if (n >= kNumberLimbs) {
        return std::nullopt;
    }
    Number s;
    Wide carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Wide t = Wide{a.Limbs[i]} + b.Limbs[i] + carry;
        s.Limbs[i] = static_cast<Limb>(t);
        carry = t >> 32;
    }
    s.Limbs[n] = static_cast<Limb>(carry);
    s.Length = n + 1;
    Normalise(s);
    return s;
}

std::optional<Number> Subtract(const Number& a, const Number& b)
{
    // Refusing a < b guarantees the final borrow is zero.
    if (Compare(a, b) < 0) {
        return std::nullopt;
    }
    Number d;
    Wide borrow = 0;
    for (std::size_t i = 0; i < a.Length; ++i) {
        const Wide t = Wide{a.Limbs[i]} - b.Limbs[i] - borrow;
        d.Limbs[i] = static_cast<Limb>(t);
        borrow = (t >> 32) & 1;
    }
    d.Length = a.Length;
    Normalise(d);
    return d;
}

std::optional<Number> Multiply(const Number& a, const Number& b)
{
    if (a.Length + b.Length > kNumberLimbs) {
        return std::nullopt;
    }
    Number p;
    MulLimbs(a.Limbs.data(), a.Length, b.Limbs.data(), b.Length, p.Limbs.data());
    p.Length = a.Length + b.Length;
    Normalise(p);
    return p;
}

std::optional<Number> Square(const Number& a)
{
    if (2 * a.Length > kNumberLimbs) {
        return std::nullopt;
    }
    Number p;
    SqrLimbs(a.Limbs.data(), a.Length, p.Limbs.data());
    p.Length = 2 * a.Length;
    Normalise(p);
    return p;
}

std::optional<Modulus> Modulus::Make(const Number& m)
{
    // Zero, one, and moduli longer than kMaxModulusLimbs are refused.
    if (m.Length == 0 || m.Length > kMaxModulusLimbs || (m.Length == 1 && m.Limbs[0] < 2)) {
        return std::nullopt;
    }
    Modulus mod;
    mod.m_ = m;
    const std::size_t k = m.Length;
    // Long division of 2^(64k) by m, one bit at a time: it runs once per modulus, and the
    // remainder stays below 2m, so it fits in k + 1 limbs.
    Limb rem[kMaxModulusLimbs + 1] = {};
    // The bits of 2^(64k) enter the remainder one per step, and only bit 64k is set. The quotient
    // mu is floor(b^(2k) / m) with b = 2^32.
    for (std::size_t bit = 64 * k + 1; bit-- > 0;) {
        Limb top = bit == 64 * k ? 1 : 0;
        for (std::size_t i = 0; i <= k; ++i) {
            const Limb next = rem[i] >> 31;
            rem[i] = (rem[i] << 1) | top;
            top = next;
        }
        Limb trial[kMaxModulusLimbs + 1];
        Wide borrow = 0;
        for (std::size_t i = 0; i <= k; ++i) {
            const Wide t = Wide{rem[i]} - (i < k ? m.Limbs[i] : 0) - borrow;
            trial[i] = static_cast<Limb>(t);
            borrow = (t >> 32) & 1;
        }
        // No borrow means the remainder is at least m, so this quotient bit is 1.
        if (borrow == 0) {
            std::copy(trial, trial + k + 1, rem);
            mod.mu_[bit / 32] |= Limb{1} << (bit % 32);
        }
    }
    return mod;
}

// HAC 14.42: q = floor(floor(x / b^(k-1)) * mu / b^(k+1)) is at most two below x div m, so
// x - q * m taken modulo b^(k+1) needs at most two subtractions of m.
void Modulus::ReduceWide(const Limb* x, Limb* out) const
{
    const std::size_t k = m_.Length;
    Limb q2[kScratchLimbs + 1];
    // q1 is the k + 1 limbs of x from limb k - 1 upward. x must therefore span 2k limbs, with any
    // limbs above its value zero.
    MulLimbs(x + (k - 1), k + 1, mu_.data(), k + 2, q2);
    const Limb* q3 = q2 + (k + 1);
    Limb qm[kScratchLimbs + 1];
    MulLimbs(q3, k + 1, m_.Limbs.data(), k, qm);
    Limb r[kMaxModulusLimbs + 1];
    Wide borrow = 0;
    // Only the low k + 1 limbs are subtracted, and the final borrow is dropped, which is the
    // modulo b^(k+1) of the method.
    for (std::size_t i = 0; i <= k; ++i) {
        const Wide t = Wide{x[i]} - qm[i] - borrow;
        r[i] = static_cast<Limb>(t);
        borrow = (t >> 32) & 1;
    }
    Limb m_wide[kMaxModulusLimbs + 1];
    std::copy(m_.Limbs.begin(), m_.Limbs.begin() + k, m_wide);
    m_wide[k] = 0;
    // Both subtractions always run, so the time does not depend on how far r is above m.
    ConditionalSubtract(r, m_wide, k + 1);
    ConditionalSubtract(r, m_wide, k + 1);
    std::copy(r, r + k, out);
    Wipe(q2, sizeof q2);
    Wipe(qm, sizeof qm);
    Wipe(r, sizeof r);
}

std::optional<Number> Modulus::Reduce(const Number& x) const
{
    const std::size_t k = m_.Length;
    if (x.Length > 2 * k) {
        return std::nullopt;
    }
    // The zeroed scratch makes limbs above x's length read as zero for ReduceWide.
    Limb wide[kScratchLimbs] = {};
    std::copy(x.Limbs.begin(), x.Limbs.begin() + x.Length, wide);
    Number r;
    ReduceWide(wide, r.Limbs.data());
    r.Length = k;
    Normalise(r);
    Wipe(wide, sizeof wide);
    return r;
}

void Modulus::MulMod(const Limb* a, const Limb* b, Limb* out) const
{
    Limb wide[kScratchLimbs] = {};
    // a and b must be k-limb values below m; their product fills 2k limbs.
    MulLimbs(a, m_.Length, b, m_.Length, wide);
    ReduceWide(wide, out);
    Wipe(wide, sizeof wide);
}

void Modulus::SqrMod(const Limb* a, Limb* out) const
{
    Limb wide[kScratchLimbs] = {};
    SqrLimbs(a, m_.Length, wide);
    ReduceWide(wide, out);
    Wipe(wide, sizeof wide);
}

std::optional<Number> PowMod(const Number& base, std::span<const std::uint8_t> exponent,
                             const Modulus& m)
{
    const std::size_t k = m.Value().Length;
    // Given base.Length <= 2k, the Reduce below cannot fail.
    if (exponent.size() > kMaxExponentBytes || base.Length > 2 * k) {
        return std::nullopt;
    }
    using Element = std::array<Limb, kMaxModulusLimbs>;
    Element table[16] = {};
    // table[i] holds base^i mod m for i = 0..15; 1 is already reduced because m >= 2.
    table[0][0] = 1; // the modulus is at least 2
    {
        const auto reduced = m.Reduce(base);
        std::copy(reduced->Limbs.begin(), reduced->Limbs.begin() + k, table[1].begin());
    }
    for (int i = 2; i < 16; ++i) {
        m.MulMod(table[i - 1].data(), table[1].data(), table[i].data());
    }
    Element r = table[0];
    Element t{};
    Element chosen{};
    // Each byte is handled high nibble first: four squarings, then a multiply even for window 0,
    // so the work depends only on the exponent's length. For example, byte 0x2B takes r from 1 to
    // base^2, then to base^32 * base^11 = base^43.
    for (const std::uint8_t byte : exponent) {
        for (const int shift : {4, 0}) {
            for (int s = 0; s < 4; ++s) {
                m.SqrMod(r.data(), t.data());
                r = t;
            }
            const Limb window = (byte >> shift) & 0xf;
            chosen.fill(0);
            // Every entry is read and masked, so the memory touched does not depend on the window.
            for (Limb i = 0; i < 16; ++i) {
                const Limb mask = EqualMask(i, window);
                for (std::size_t j = 0; j < k; ++j) {
                    chosen[j] |= table[i][j] & mask;
                }
            }
            m.MulMod(r.data(), chosen.data(), t.data());
            r = t;
        }
    }
    // An empty exponent leaves r = 1, so the result is 1.
    Number result;
    std::copy(r.begin(), r.begin() + k, result.Limbs.begin());
    result.Length = k;
    Normalise(result);
    Wipe(table, sizeof table);
    Wipe(r.data(), sizeof r);
    Wipe(t.data(), sizeof t);
    Wipe(chosen.data(), sizeof chosen);
    return result;
}

} // namespace vek::comm::crypto
