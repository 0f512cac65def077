// The forms of AES this processor can run, so each known answer and oracle case checks both
// the tables and, where present, the processor's AES instructions.
#pragma once

#include "crypto/aes_instructions.h"
#include "crypto/cbc.h"

#include <string>
#include <vector>

namespace vek::crypto::test {

inline std::vector<AesEngine> AesEngines()
{
    std::vector<AesEngine> engines{AesEngine::Tables};
    if (HaveAesInstructions()) {
        engines.push_back(AesEngine::Instructions);
    }
    return engines;
}

inline std::string EngineName(AesEngine e)
{
    return e == AesEngine::Tables ? "tables" : "AES instructions";
}

} // namespace vek::crypto::test
