// Schoolbook limb arithmetic with 128-bit intermediates, Barrett reduction, and a fixed 4-bit
// window exponentiation whose table look-ups touch every entry.
#include "crypto/bignum.h"

#include "platform/secrets/wipe.h"

#include <algorithm>

namespace vek::crypto {
namespace {

// The product of two limbs plus two more limbs fits in 128 bits.
__extension__ typedef unsigned __int128 Wide;
constexpr int kLimbBits = 64;

constexpr std::size_t kMaxExponentBytes = 64;
// Scratch room for a product of (k + 1) by (k + 2) limbs inside the reduction.
constexpr std::size_t kScratchLimbs = 2 * kMaxModulusLimbs + 4;

// Drops leading zero limbs so that Length meets the Number invariant; an all-zero value ends with
// Length 0, and Compare depends on this because it compares lengths first.
void Normalise(Number& x)
{
    while (x.Length > 0 && x.Limbs[x.Length - 1] == 0) {
        --x.Length;
    }
}

// out[0 .. na + nb) := a * b; `out` must not overlap the operands.
void MulLimbs(const Limb* a, std::size_t na, const Limb* b, std::size_t nb, Limb* out)
{
    // The rows below add into `out`, so it must start at zero.
    std::fill(out, out + na + nb, 0);
    for (std::size_t i = 0; i < na; ++i) {
        Wide carry = 0;
#pragma GCC unroll 4
        for (std::size_t j = 0; j < nb; ++j) {
            // This cannot overflow 128 bits: at most (2^64 - 1)^2 + 2(2^64 - 1) = 2^128 - 1.
            const Wide t = Wide{a[i]} * b[j] + out[i + j] + carry;
            out[i + j] = static_cast<Limb>(t);
            carry = t >> kLimbBits;
        }
        // Row i - 1 wrote up to out[i + nb - 1], so this limb is still zero and the carry is
        // stored rather than added.
        out[i + nb] = static_cast<Limb>(carry);
    }
}

// out[0 .. 2n) := a * a, forming each cross product once and doubling the sum.
void SqrLimbs(const Limb* a, std::size_t n, Limb* out)
{
    // The first pass sums a[i] * a[j] only for i < j, which is half the cross terms of the square.
    std::fill(out, out + 2 * n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        Wide carry = 0;
        for (std::size_t j = i + 1; j < n; ++j) {
            const Wide t = Wide{a[i]} * a[j] + out[i + j] + carry;
            out[i + j] = static_cast<Limb>(t);
            carry = t >> kLimbBits;
        }
        out[i + n] = static_cast<Limb>(carry);
    }
    // A one-bit left shift across all 2n limbs doubles the cross sum. That sum is below a^2 / 2,
    // so no bit is lost off the top.
    Limb top = 0;
    for (std::size_t i = 0; i < 2 * n; ++i) {
        const Limb next = out[i] >> (kLimbBits - 1);
        out[i] = (out[i] << 1) | top;
        top = next;
    }
    // Each a[i]^2 is added at limb 2i, and its carry moves to the next pair. The total equals a^2
    // < 2^(128n), so the final carry is zero.
    Wide carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Wide sq = Wide{a[i]} * a[i];
        Wide t = Wide{out[2 * i]} + static_cast<Limb>(sq) + carry;
        out[2 * i] = static_cast<Limb>(t);
        t = Wide{out[2 * i + 1]} + (sq >> kLimbBits) + (t >> kLimbBits);
        out[2 * i + 1] = static_cast<Limb>(t);
        carry = t >> kLimbBits;
    }
}

// r := r - m when r >= m, over n limbs, without a branch on the values.
void ConditionalSubtract(Limb* r, const Limb* m, std::size_t n, Limb* diff)
{
    // Wide subtraction wraps modulo 2^128, so bit 64 is the borrow. For example, r = 0 and m = 1
    // give t = 2^128 - 1, whose bit 64 is 1.
    Wide borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Wide t = Wide{r[i]} - m[i] - borrow;
        diff[i] = static_cast<Limb>(t);
        borrow = (t >> kLimbBits) & 1;
    }
    // A borrow of 0 gives 0 - 1, which is all ones; a borrow of 1 gives 0.
    const Limb keep_diff = static_cast<Limb>(borrow) - 1; // all ones when r >= m
    for (std::size_t i = 0; i < n; ++i) {
        // The difference is always computed and picked by the mask, so the work is the same
        // whether or not m is subtracted.
        r[i] = (diff[i] & keep_diff) | (r[i] & ~keep_diff);
    }
}

// All ones when a == b, else 0, for values below 2^63.
Limb EqualMask(Limb a, Limb b)
{
    // When a == b, (0 - 1) has its top bit set, so the result is all ones. For a = 3 and b = 5, a
    // ^ b = 6, and 5 >> 63 = 0 gives 0.
    return Limb{0} - (((a ^ b) - 1) >> (kLimbBits - 1));
}

} // namespace

Number Number::Small(std::uint32_t v)
{
    Number n;
    n.Limbs[0] = v;
    // Zero gets Length 0, which keeps the invariant.
    n.Length = v != 0 ? 1 : 0;
    return n;
}

std::optional<Number> FromBytes(std::span<const std::uint8_t> big_endian)
{
    // Leading zero bytes are skipped, so they do not count toward the 144-byte limit.
    std::size_t first = 0;
    while (first < big_endian.size() && big_endian[first] == 0) {
        ++first;
    }
    const auto digits = big_endian.subspan(first);
    if (digits.size() > kLimbBytes * kNumberLimbs) {
        return std::nullopt;
    }
    Number x;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t bit = 8 * (digits.size() - 1 - i);
        // Byte i sits at 8 * (its distance from the last byte). With three digits, the first lands
        // at bit 16 of limb 0.
        x.Limbs[bit / kLimbBits] |= Limb{digits[i]} << (bit % kLimbBits);
    }
    // The first digit is nonzero, so the top limb is nonzero; Normalise only matters for an empty
    // input.
    x.Length = (digits.size() + kLimbBytes - 1) / kLimbBytes;
    Normalise(x);
    return x;
}

bool ToBytes(const Number& x, std::span<std::uint8_t> out)
{
    std::fill(out.begin(), out.end(), 0);
    // Every byte of every limb is visited, least significant first.
    const std::size_t bytes = x.Length * kLimbBytes;
    for (std::size_t i = 0; i < bytes; ++i) {
        const auto b = static_cast<std::uint8_t>(x.Limbs[i / kLimbBytes] >> (8 * (i % kLimbBytes)));
        // Bytes past out.size() must be zero. For example, 256 into one byte meets byte 1 = 1 at i
        // = 1 and fails.
        if (i >= out.size()) {
            if (b != 0) {
                std::fill(out.begin(), out.end(), 0);
                return false;
            }
            continue;
        }
        // Byte i is placed counting from the end, which gives big-endian order.
        out[out.size() - 1 - i] = b;
    }
    return true;
}

std::strong_ordering Compare(const Number& a, const Number& b)
{
    // By the Normalise invariant, more limbs means a larger value.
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
    // The sum may need n + 1 limbs, and s.Limbs[n] must lie inside the array. Both operands are
    // read up to n, so limbs above the shorter one's Length must be zero, as every function here
    // leaves them.
    if (n >= kNumberLimbs) {
        return std::nullopt;
    }
    Number s;
    Wide carry = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Wide t = Wide{a.Limbs[i]} + b.Limbs[i] + carry;
        s.Limbs[i] = static_cast<Limb>(t);
        carry = t >> kLimbBits;
    }
    s.Limbs[n] = static_cast<Limb>(carry);
    s.Length = n + 1;
    Normalise(s);
    return s;
}

std::optional<Number> Subtract(const Number& a, const Number& b)
{
    // b <= a means b.Length <= a.Length, so the loop covers b, and the last borrow is zero.
    if (Compare(a, b) < 0) {
        return std::nullopt;
    }
    Number d;
    Wide borrow = 0;
    for (std::size_t i = 0; i < a.Length; ++i) {
        const Wide t = Wide{a.Limbs[i]} - b.Limbs[i] - borrow;
        d.Limbs[i] = static_cast<Limb>(t);
        borrow = (t >> kLimbBits) & 1;
    }
    d.Length = a.Length;
    Normalise(d);
    return d;
}

std::optional<Number> Multiply(const Number& a, const Number& b)
{
    // An na-limb by nb-limb product fits in na + nb limbs, and the result must fit in the 18-limb
    // Number.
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
    // Rejects 0, 1 and anything longer than 8 limbs.
    if (m.Length == 0 || m.Length > kMaxModulusLimbs || (m.Length == 1 && m.Limbs[0] < 2)) {
        return std::nullopt;
    }
    Modulus mod;
    mod.m_ = m;
    const std::size_t k = m.Length;
    // Long division of 2^(128k) by m, one bit at a time: it runs once per modulus, and the
    // remainder stays below 2m, so it fits in k + 1 limbs.
    const std::size_t top_bit = 2 * kLimbBits * k;
    Limb rem[kMaxModulusLimbs + 1] = {};
    for (std::size_t bit = top_bit + 1; bit-- > 0;) {
        // Only the dividend's top bit, 2^(128k), is 1; every other step shifts in a zero.
        Limb top = bit == top_bit ? 1 : 0;
        for (std::size_t i = 0; i <= k; ++i) {
            const Limb next = rem[i] >> (kLimbBits - 1);
            rem[i] = (rem[i] << 1) | top;
            top = next;
        }
        Limb trial[kMaxModulusLimbs + 1];
        Wide borrow = 0;
        for (std::size_t i = 0; i <= k; ++i) {
            const Wide t = Wide{rem[i]} - (i < k ? m.Limbs[i] : 0) - borrow;
            trial[i] = static_cast<Limb>(t);
            borrow = (t >> kLimbBits) & 1;
        }
        // No borrow means rem >= m: keep the difference and set the quotient bit.
        if (borrow == 0) {
            std::copy(trial, trial + k + 1, rem);
            // The quotient is at most 2^(64(k+1)), reached when m = 2^(64(k-1)), so its set bits
            // lie within the k + 2 limbs of mu_.
            mod.mu_[bit / kLimbBits] |= Limb{1} << (bit % kLimbBits);
        }
    }
    return mod;
}

// The working storage of modular multiplication. Its owner runs a whole computation in it and
// the destructor wipes it once, rather than each step wiping a stack frame of its own.
struct ModularWork {
    explicit ModularWork(const Modulus& m) : mod(m), k(m.m_.Length)
    {
        // m is copied with a zero limb above it, so ConditionalSubtract can work over k + 1 limbs.
        std::copy(m.m_.Limbs.begin(), m.m_.Limbs.begin() + k, m_wide);
    }
    ~ModularWork()
    {
        // The three (k + 1)-limb arrays share one size, and so do the three scratch arrays.
        for (Limb* p : {m_wide, r, diff}) {
            platform::WipeSecret(p, sizeof r);
        }
        for (Limb* p : {wide, q2, qm}) {
            platform::WipeSecret(p, sizeof wide);
        }
    }
    ModularWork(const ModularWork&) = delete;
    ModularWork& operator=(const ModularWork&) = delete;

    // HAC 14.42: q = floor(floor(x / b^(k-1)) * mu / b^(k+1)) is at most two below x div m,
    // so x - q * m taken modulo b^(k+1) needs at most two subtractions of m. Reduces `wide`.
    void ReduceWide(Limb* out)
    {
        // Limbs k - 1 .. 2k - 1 of `wide` hold floor(x / b^(k-1)). Times the k + 2 limbs of mu,
        // this fills 2k + 3 limbs of q2; skipping k + 1 limbs divides by b^(k+1).
        MulLimbs(wide + (k - 1), k + 1, mod.mu_.data(), k + 2, q2);
        const Limb* q3 = q2 + (k + 1);
        MulLimbs(q3, k + 1, mod.m_.Limbs.data(), k, qm);
        Wide borrow = 0;
        // Only the low k + 1 limbs are subtracted, and the last borrow is dropped, which makes the
        // arithmetic modulo b^(k+1).
        for (std::size_t i = 0; i <= k; ++i) {
            const Wide t = Wide{wide[i]} - qm[i] - borrow;
            r[i] = static_cast<Limb>(t);
            borrow = (t >> kLimbBits) & 1;
        }
        // Both subtractions always run, however many are needed.
        ConditionalSubtract(r, m_wide, k + 1, diff);
        ConditionalSubtract(r, m_wide, k + 1, diff);
        std::copy(r, r + k, out);
    }

    void MulMod(const Limb* a, const Limb* b, Limb* out)
    {
        // Both factors are k limbs below m, so the product stays below b^(2k), as ReduceWide
        // requires.
        MulLimbs(a, k, b, k, wide);
        ReduceWide(out);
    }

    void SqrMod(const Limb* a, Limb* out)
    {
        SqrLimbs(a, k, wide);
        ReduceWide(out);
    }

    const Modulus& mod;
    const std::size_t k;
    Limb m_wide[kMaxModulusLimbs + 1] = {}; // m with a zero limb on top
    Limb wide[kScratchLimbs + 1] = {};
    Limb q2[kScratchLimbs + 1] = {};
    Limb qm[kScratchLimbs + 1] = {};
    Limb r[kMaxModulusLimbs + 1] = {};
    Limb diff[kMaxModulusLimbs + 1] = {};
};

std::optional<Number> Modulus::Reduce(const Number& x) const
{
    if (x.Length > 2 * m_.Length) {
        return std::nullopt;
    }
    // Each call uses its own work area, so the scratch is wiped on return.
    ModularWork work(*this);
    std::copy(x.Limbs.begin(), x.Limbs.begin() + x.Length, work.wide);
    Number r;
    work.ReduceWide(r.Limbs.data());
    r.Length = m_.Length;
    Normalise(r);
    return r;
}

std::optional<Number> PowMod(const Number& base, std::span<const std::uint8_t> exponent,
                             const Modulus& m)
{
    const std::size_t k = m.Value().Length;
    // Limiting the base to 2k limbs means Reduce below cannot fail.
    if (exponent.size() > kMaxExponentBytes || base.Length > 2 * k) {
        return std::nullopt;
    }
    using Element = std::array<Limb, kMaxModulusLimbs>;
    Element table[16] = {};
    table[0][0] = 1; // the modulus is at least 2
    {
        const auto reduced = m.Reduce(base);
        std::copy(reduced->Limbs.begin(), reduced->Limbs.begin() + k, table[1].begin());
    }
    ModularWork work(m);
    // table[i] = base^i mod m, for i from 0 to 15.
    for (int i = 2; i < 16; ++i) {
        work.MulMod(table[i - 1].data(), table[1].data(), table[i].data());
    }
    Element r = table[0];
    Element t{};
    Element chosen{};
    // For each 4-bit window, high nibble first: four squarings, then one multiply. For byte 0x25
    // this gives base^2, then base^(2*16+5) = base^37.
    for (const std::uint8_t byte : exponent) {
        for (const int shift : {4, 0}) {
            for (int s = 0; s < 4; ++s) {
                work.SqrMod(r.data(), t.data());
                r = t;
            }
            const Limb window = (byte >> shift) & 0xf;
            chosen.fill(0);
            // All 16 entries are read and masked, so the memory touched does not depend on the
            // window. A zero window multiplies by table[0] = 1.
            for (Limb i = 0; i < 16; ++i) {
                const Limb mask = EqualMask(i, window);
                for (std::size_t j = 0; j < k; ++j) {
                    chosen[j] |= table[i][j] & mask;
                }
            }
            work.MulMod(r.data(), chosen.data(), t.data());
            r = t;
        }
    }
    Number result;
    std::copy(r.begin(), r.begin() + k, result.Limbs.begin());
    result.Length = k;
    Normalise(result);
    platform::WipeSecret(table, sizeof table);
    platform::WipeSecret(r.data(), sizeof r);
    platform::WipeSecret(t.data(), sizeof t);
    platform::WipeSecret(chosen.data(), sizeof chosen);
    return result;
}

} // namespace vek::crypto
