// AES-CBC with the processor's AES instructions (x86-64 AES-NI), chosen at run time where the
// processor has them: no table look-ups, so no data-dependent memory access.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vek::crypto {

// True when this processor has the AES instructions (checked once).
bool HaveAesInstructions();

// CBC under `key` (16, 24 or 32 bytes, checked by the caller) over `buffer` in place, with the
// tail rule of the table form: whole blocks chained, a shorter tail XORed with the encryption
// of the chaining block. `chain` gives the starting block and receives the last full
// ciphertext block. Call only when HaveAesInstructions() is true.
void AesCbcInstructions(std::span<const std::uint8_t> key, std::uint8_t* chain, bool encrypt,
                        std::span<std::uint8_t> buffer);

} // namespace vek::crypto
