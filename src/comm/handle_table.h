// The library-wide state: the 16 connection slots with the process recorded for each, the
// connection last addressed, the library trace settings and the encryption switch.
#pragma once

#include "comm/connection/tcp_port.h"
#include "comm/crypt/body_cipher.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vek::comm {

constexpr int kSlots = 16;

// One taken slot.
struct ComInst {
    std::uint8_t comType = 0; // 2 = TCP, the only kind
    std::unique_ptr<TcpPort> port;
    bool disconnect = false; // set by VC_Disconnect; the next VC_Complete frees the slot
    std::unique_ptr<BodyCipher> keyContext;
};

struct Library {
    std::array<std::unique_ptr<ComInst>, kSlots> slots;
    std::array<std::intptr_t, kSlots> taskId{};
    int current = -1; // slot last addressed by a call that passed its handle check
    int traceLevel = 0;
    std::string traceFile; // empty while tracing is off
    bool encryptionOn = false;
};

// Made on first use, so it is there for whatever code of the library runs first, the load-time
// settings included. (Its text member keeps it from being constant-initialised with every
// standard library.)
Library& Lib();

// Frees every slot and returns the library to its state at load.
void ResetLibraryForTesting();

// The full check: handle below 16, slot taken, and taken by the calling process. On success the
// slot becomes the current connection.
ComInst* CheckHandle(std::uint16_t h);
// The short check, without the process test.
ComInst* HandleInUse(std::uint16_t h);

// The lowest empty slot, or -1.
int FindFreeSlot();
void ReleaseSlot(int h);

// A trace line to the library's trace file.
void LibTrace(int type, std::string_view message);
// The same with the line put together only when a trace file is set.
template <class... A>
void LibTraceCat(int type, const A&... pieces)
{
    if (!Lib().traceFile.empty())
        LibTrace(type, Cat(pieces...));
}

} // namespace vek::comm
