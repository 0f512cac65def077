// Utility and error-text exports.
#include "DavUvavX.h"
#include "comm/error_text.h"
#include "comm/exports/guard.h"
#include "comm/trace/trace_writer.h"
#include "comm/util/checks.h"
#include "comm/util/clock.h"
#include "comm/util/text.h"
#include "crypto/local_key.h"
#include "platform/text/byte_order.h"

using namespace vek::comm;
namespace crypto = vek::crypto;
namespace platform = vek::platform;

extern "C" {

uint16_t VC_Swap16(uint16_t value)
{
    return platform::ByteSwap16(value);
}
uint32_t VC_Swap32(uint32_t value)
{
    return platform::ByteSwap32(value);
}
int64_t VC_Swap64(int64_t value)
{
    // The signed value is reversed as its unsigned bit pattern and cast back, so -1 stays all-ones
    // and an input whose low byte has its top bit set comes out negative.
    return static_cast<int64_t>(platform::ByteSwap64(static_cast<uint64_t>(value)));
}

bool VC_Message(uint16_t code, char* buf, uint16_t bufLen)
{
    // False is the result should the body fail inside. Otherwise the result is CopyCut's answer,
    // which is false when the text had to be cut to bufLen - 1 characters.
    return Guard(false, [&] { return CopyCut(buf, bufLen, ErrorText(code, "Ecode=")); });
}

bool VC_ECodeName(uint16_t code, char* buf, uint16_t bufLen)
{
    return Guard(false, [&] { return CopyCut(buf, bufLen, ErrorName(code)); });
}

bool UT_CheckIPAddr(const char* text)
{
    return CheckIPAddr(text);
}
bool UT_CheckProcess(const char* text)
{
    return CheckProcess(text);
}
bool UT_CheckUserName(const char* text)
{
    return CheckUserName(text);
}

bool UT_CsDelay(int32_t centiseconds)
{
    return CsDelay(centiseconds);
}

bool UT_Dump(const char* fileName, const char* message, int16_t type)
{
    // A NULL file name gives false without writing anything. A NULL message is written as an empty
    // text.
    return Guard(false,
                 [&] { return fileName && WriteTrace(fileName, message ? message : "", type); });
}

intptr_t UT_GetTask(void)
{
    // VC_Connect records this same value for each slot it takes, and CheckHandle compares the
    // record against it. Within one process the task test of a taken slot therefore passes.
    return kTaskValue;
}

void UT_IntToStr(int32_t value, char* dest, uint16_t room)
{
    GuardVoid([&] { CopyCut(dest, room, IntToStr(value)); });
}

uint16_t UT_RandomInt(uint16_t range, uint16_t* seed)
{
    // The generator's constants are settings, since they must equal the gateway's.
    return Guard<uint16_t>(0, [&]() -> uint16_t {
        // A NULL seed gives 0 and advances nothing.
        return seed ? crypto::RandomInt(range, *seed, crypto::CryptoSettingsInForce()) : 0;
    });
}

int32_t SetTrace(void)
{
    return 0;
}
int32_t ReSetTrace(void)
{
    return 0;
}

} // extern "C"
