/* A C client that knows the library only through DavUvavX.h: it must compile as C, link against
 * libDavUvavX.so, and see the documented results of calls that need no gateway. */
#include "DavUvavX.h"

#include <stdio.h>
#include <string.h>

static int failures = 0;

#define EXPECT(cond)                                                                               \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond);                     \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

int main(void)
{
    char text[32];
    TCommStatus status;
    PortInfo info;
    VC_HANDLE h = 0;

    EXPECT(VC_Version() == 4);
    EXPECT(Com_GetVersion() == 4);
    EXPECT(VC_Swap16(0x1122) == 0x2211);
    EXPECT(VC_Swap32(0x11223344u) == 0x44332211u);
    EXPECT(VC_Swap64((int64_t)0x0102030405060708LL) == (int64_t)0x0807060504030201LL);
    EXPECT(UT_CheckIPAddr("192.168.4.1"));
    EXPECT(!UT_CheckIPAddr("10.0.0.256"));
    EXPECT(UT_CheckProcess("\\PROD.$ZSRV"));
    EXPECT(UT_CheckUserName("SUPER.SUPER"));
    UT_IntToStr(-2147483647 - 1, text, sizeof text);
    EXPECT(strcmp(text, "-2147483648") == 0);
    EXPECT(SetTrace() == 0 && ReSetTrace() == 0);

    /* A handle that was never taken. */
    EXPECT(VC_Complete(20));
    EXPECT(!VC_Error(20, &status));
    EXPECT(!VC_Info(20, &info));
    VC_state(20, text, sizeof text);
    EXPECT(strcmp(text, "???") == 0);

    /* A connection kind other than TCP keeps no slot. */
    EXPECT(!VC_Connect("client.ini", 1, &h));
    EXPECT(h == VC_INVALID_COMTYPE);

    if (failures == 0)
        printf("C client: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
