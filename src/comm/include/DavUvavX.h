/* DavUvavX: the client end of the host gateway's TCP protocol, as a C library.
 * Connection handles, acknowledged packets, the transfer state machine, error records and the
 * trace file; key agreement and message-body encryption. */
#ifndef DAVUVAVX_H
#define DAVUVAVX_H

/*
 * Rules of this interface
 *
 * Threads.   The library keeps its state in process-wide data without locks. Call it from one
 *            thread only (the program's window thread). It starts no timer or window; a host
 *            name is looked up on a short-lived thread of its own, so no call waits for the
 *            resolver.
 * Progress.  Every function returns at once. A function that starts a step (connect, verify
 *            user, server list, new process, open, close, write, heartbeat) only starts it;
 *            the step advances only while the caller polls VC_Complete, once per poll, and has
 *            ended when VC_Complete returns true. Poll until true once per started step.
 * Buffers.   Every buffer passed in stays the caller's. VC_Write copies the message at once;
 *            nothing keeps a pointer to caller memory after a call returns. Texts are
 *            NUL-terminated 8-bit strings. Out-texts take a destination and its room in bytes,
 *            and are always NUL-terminated when the room is at least 1.
 * Failure.   Nothing is thrown across this interface. A failure is reported by a false (or
 *            zero/NULL) result, by the codes 9996 to 9999 in place of a handle after
 *            VC_Connect, and by the status record that VC_Error fills: error code, detail code,
 *            the four status words and a text. An error stays in its connection until the next
 *            step starts outside the failed state.
 * Handles.   A handle is a slot number 0 to 15, taken by VC_Connect and freed only by the
 *            VC_Complete that follows VC_Disconnect. A call with a handle that is not taken
 *            returns false without touching any connection, except VC_Complete, which returns
 *            true so that a polling loop ends, and VC_state, which gives "???".
 * Records.   PortInfo, TCommStatus, TCryptParams and ComInitParams have fixed layouts,
 *            little-endian, checked below. Numbers on the wire are big-endian: VC_Swap16,
 *            VC_Swap32 and VC_Swap64 convert.
 */

#include <stddef.h>
#include <stdint.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(DAVUVAVX_BUILDING)
#define DAVUVAVX_API __attribute__((visibility("default")))
#else
#define DAVUVAVX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Slot number 0 to 15 of a connection. */
typedef uint16_t VC_HANDLE;

/* Values VC_Connect leaves in place of a handle when it fails before a slot is kept. */
#define VC_NO_MORE_HANDLES 9999u /* all 16 slots are taken */
#define VC_NO_SLOT_MEMORY 9998u  /* the slot record could not be made */
#define VC_NO_PORT_MEMORY 9997u  /* the connection record could not be made */
#define VC_INVALID_COMTYPE 9996u /* the connection kind is not 2 (TCP) */

#define VC_COMTYPE_TCP 2u

/* What VC_Info copies out: the connection as the gateway and the configuration describe it. */
typedef struct PortInfo {
    uint8_t Alive;        /* 1 while the connection works; 0 after a refused call or error */
    char Medium[8];       /* "TCP/IP" */
    char GwSystem[10];    /* gateway's system name, 9 characters at most */
    char UserName[18];    /* user name of the last VC_VerifyUser, 17 characters at most */
    char ProcessName[18]; /* last opened process name, 17 characters at most */
    char StartupText[49]; /* startup text of the last VC_NewProcess, 48 characters at most */
    char HostAddress[20]; /* dotted IPv4 address of the host in use */
    uint16_t HostPort;    /* TCP port of the host, in this machine's byte order */
} PortInfo;

/* The status record of VC_Error. */
typedef struct TCommStatus {
    int16_t Ecode;        /* error code, 0 when the last step succeeded */
    uint16_t ReadStatus;  /* 0 read, 3 text cut to the room, 4 running or failed */
    uint16_t WriteStatus; /* 0 reply complete, 1 running, 2 timed out, 4 refused */
    uint16_t OpenStatus;  /* 6 closed, 1 running, 5 opened, 4 failed */
    uint16_t ConnStatus;  /* 0 done, 1 running, 2 timed out, 4 starting or failed */
    uint16_t Detail;      /* detail code */
    uint8_t TextLength;   /* characters of Text in use, 0 to 255 */
    char Text[255];       /* the error text, not NUL-terminated */
} TCommStatus;

/* Parameters of VC_InitEncryption: five little-endian 16-bit words. */
typedef struct TCryptParams {
    uint16_t ParamVer;     /* not read */
    uint16_t Cipher;       /* 0 DES, 1 triple DES, 2 AES */
    uint16_t ChainIV;      /* 0: chaining carries over between messages; else zero IV each */
    uint16_t KeyLen;       /* session key length in bytes */
    uint16_t PublicKeyLen; /* 32 or 64 */
} TCryptParams;

/* A reference to public-key bytes, for VC_GetPublicKey and VC_SetPublicKey. */
typedef struct TKeyRef {
    uint16_t Reserved; /* not read */
    uint8_t* Data;     /* PublicKeyLen bytes, most significant first */
} TKeyRef;

/* Parameters of COM_Init_Tcp: two length-prefixed texts, not NUL-terminated. */
typedef struct ComInitParams {
    uint8_t ConfigNameLength;
    char ConfigName[80]; /* configuration name, as for VC_Connect */
    uint8_t StartupTextLength;
    char StartupText[32]; /* process to create, and to open as requester */
} ComInitParams;

#ifdef __cplusplus
#define DAVUVAVX_ASSERT(cond, text) static_assert(cond, text)
#else
#define DAVUVAVX_ASSERT(cond, text) _Static_assert(cond, text)
#endif

DAVUVAVX_ASSERT(sizeof(PortInfo) == 126, "PortInfo is 126 bytes");
DAVUVAVX_ASSERT(offsetof(PortInfo, Medium) == 1, "PortInfo.Medium at 1");
DAVUVAVX_ASSERT(offsetof(PortInfo, GwSystem) == 9, "PortInfo.GwSystem at 9");
DAVUVAVX_ASSERT(offsetof(PortInfo, UserName) == 19, "PortInfo.UserName at 19");
DAVUVAVX_ASSERT(offsetof(PortInfo, ProcessName) == 37, "PortInfo.ProcessName at 37");
DAVUVAVX_ASSERT(offsetof(PortInfo, StartupText) == 55, "PortInfo.StartupText at 55");
DAVUVAVX_ASSERT(offsetof(PortInfo, HostAddress) == 104, "PortInfo.HostAddress at 104");
DAVUVAVX_ASSERT(offsetof(PortInfo, HostPort) == 124, "PortInfo.HostPort at 124");
DAVUVAVX_ASSERT(sizeof(TCommStatus) == 268, "TCommStatus is 268 bytes");
DAVUVAVX_ASSERT(offsetof(TCommStatus, ReadStatus) == 2, "TCommStatus.ReadStatus at 2");
DAVUVAVX_ASSERT(offsetof(TCommStatus, WriteStatus) == 4, "TCommStatus.WriteStatus at 4");
DAVUVAVX_ASSERT(offsetof(TCommStatus, OpenStatus) == 6, "TCommStatus.OpenStatus at 6");
DAVUVAVX_ASSERT(offsetof(TCommStatus, ConnStatus) == 8, "TCommStatus.ConnStatus at 8");
DAVUVAVX_ASSERT(offsetof(TCommStatus, Detail) == 10, "TCommStatus.Detail at 10");
DAVUVAVX_ASSERT(offsetof(TCommStatus, TextLength) == 12, "TCommStatus.TextLength at 12");
DAVUVAVX_ASSERT(offsetof(TCommStatus, Text) == 13, "TCommStatus.Text at 13");
DAVUVAVX_ASSERT(sizeof(TCryptParams) == 10, "TCryptParams is 10 bytes");
DAVUVAVX_ASSERT(offsetof(TCryptParams, Cipher) == 2, "TCryptParams.Cipher at 2");
DAVUVAVX_ASSERT(offsetof(TCryptParams, ChainIV) == 4, "TCryptParams.ChainIV at 4");
DAVUVAVX_ASSERT(offsetof(TCryptParams, KeyLen) == 6, "TCryptParams.KeyLen at 6");
DAVUVAVX_ASSERT(offsetof(TCryptParams, PublicKeyLen) == 8, "TCryptParams.PublicKeyLen at 8");
DAVUVAVX_ASSERT(offsetof(TKeyRef, Data) == sizeof(void*), "TKeyRef.Data follows Reserved");
DAVUVAVX_ASSERT(sizeof(ComInitParams) == 114, "ComInitParams is 114 bytes");
DAVUVAVX_ASSERT(offsetof(ComInitParams, StartupTextLength) == 81, "StartupTextLength at 81");

/* ---- Library and connections ------------------------------------------------------------ */

/* The library version: 4. Clients need 4 or more. */
DAVUVAVX_API int VC_Version(void);

/* Takes the lowest free slot, reads the configuration (an application and version key such as
 * "Korvane\2.3.0", or the path of an INI file) and starts the connection without waiting for
 * it: the look-up of a host name, the socket connect and the connect request all go on while
 * the caller polls. Poll VC_Complete until true; then Ecode 0 in VC_Error means connected, and
 * a refused, unanswered (after Timeout) or unresolvable connect has its codes there. False with
 * 9996-9999 in *handle: no slot was kept. False with a valid handle: a failure found at once
 * (configuration, socket) is in the status record. In both failure cases with a valid handle
 * the slot stays taken until VC_Disconnect and VC_Complete. */
DAVUVAVX_API bool VC_Connect(const char* configName, uint8_t comType, VC_HANDLE* handle);

/* Polls the current step. True when it has ended (successfully, with an error or by time-out;
 * VC_Error tells which) or when the handle is not valid. After VC_Disconnect it frees the slot
 * and returns true. With encryption on, the received body is decrypted when the step ends. */
DAVUVAVX_API bool VC_Complete(VC_HANDLE handle);

/* Marks the slot for freeing and drops the socket; the next VC_Complete frees the slot. False
 * when the drop failed, unless force is not 0. */
DAVUVAVX_API bool VC_Disconnect(VC_HANDLE handle, uint8_t force);

/* Fills *status for the connection. False when the slot is not taken. */
DAVUVAVX_API bool VC_Error(VC_HANDLE handle, TCommStatus* status);

/* Copies the PortInfo record of the connection. */
DAVUVAVX_API bool VC_Info(VC_HANDLE handle, PortInfo* info);

/* Writes the name of the connection's state (blank-padded to 9 characters), or "???" when the
 * slot is not taken. */
DAVUVAVX_API void VC_state(VC_HANDLE handle, char* dest, uint16_t room);

/* ---- Gateway steps ---------------------------------------------------------------------- */

/* Starts the server-list step, or completes at once when the list is already held. */
DAVUVAVX_API bool VC_ServerList(VC_HANDLE handle);

/* Number of server-list entries held; false when no list is held. */
DAVUVAVX_API bool VC_CountLServers(VC_HANDLE handle, int32_t* count);

/* Copies entry `index` (from 0) of the server list when its name is shorter than `room`. */
DAVUVAVX_API bool VC_GetLServer(VC_HANDLE handle, int32_t index, char* dest, uint16_t room);

/* Starts creating a server process from its startup text (49 characters at most). */
DAVUVAVX_API bool VC_NewProcess(VC_HANDLE handle, const char* startupText);

/* Copies the descriptor of the process last created when it is shorter than `room`. */
DAVUVAVX_API bool VC_NewProcessDescr(VC_HANDLE handle, char* dest, uint16_t room);

/* Sets the process index sent with the next VC_NewProcess. */
DAVUVAVX_API bool VC_SetProcessNdx(VC_HANDLE handle, int32_t index);

/* Starts opening a server process: as server ('S'), as requester ('R'), or by mode 0 or 1.
 * Names are $NAME, $NAME:n or \SYSTEM.$NAME, 48 characters at most. The open's reply arrives
 * as a message and can be read with VC_Read. */
DAVUVAVX_API bool VC_OpenSvr(VC_HANDLE handle, const char* processName);
DAVUVAVX_API bool VC_OpenReq(VC_HANDLE handle, const char* processName);
DAVUVAVX_API bool VC_Open(VC_HANDLE handle, const char* processName, uint8_t mode);

/* Starts verifying a GROUP.USER name and its password (8 characters at most). */
DAVUVAVX_API bool VC_VerifyUser(VC_HANDLE handle, const char* userName, const char* password);

/* Starts closing the open server process. */
DAVUVAVX_API bool VC_Close(VC_HANDLE handle);

/* Starts a heartbeat exchange; only when the connection is idle (ready). */
DAVUVAVX_API bool VC_HeartBeat(VC_HANDLE handle);

/* Re-arms the step timer of the connection last addressed, or lifts its limit. */
DAVUVAVX_API void VC_ResetTimer(void);
DAVUVAVX_API void VC_ResetTimerMax(void);

/* ---- Messages --------------------------------------------------------------------------- */

/* Copies `length` bytes (1 to the configured Max_Msg) and starts sending them; the first 22
 * bytes, the application header, always travel in clear. Poll VC_Complete for the reply. */
DAVUVAVX_API bool VC_Write(VC_HANDLE handle, const void* message, uint16_t length);

/* Copies up to `length` bytes of the received message from `offset` (none past its end). */
DAVUVAVX_API bool VC_Read(VC_HANDLE handle, void* dest, uint16_t offset, uint16_t length);

/* Copies the NUL-terminated text at `offset` of the received message. A text that does not fit
 * is cut to room - 1 characters; the result is then false and ReadStatus 3. */
DAVUVAVX_API bool VC_GetText(VC_HANDLE handle, uint16_t offset, char* dest, uint16_t room);

/* Length of the received message when the connection is ready, else 0. */
DAVUVAVX_API bool VC_ByteReceived(VC_HANDLE handle, uint16_t* length);

/* ---- Encryption ------------------------------------------------------------------------- */

/* True for a valid TCP connection; nothing else changes. */
DAVUVAVX_API bool VC_EncryptionAlways(VC_HANDLE handle);
DAVUVAVX_API bool VC_EncryptionNext(VC_HANDLE handle);

/* Makes the connection's key context and private key, replacing any earlier one. False for an
 * invalid handle, or when no context could be made (the earlier one is then gone as well). */
DAVUVAVX_API bool VC_InitEncryption(VC_HANDLE handle, const TCryptParams* params);

/* Sets keyRef->Data to the client's public key, owned by the library; returns keyRef, or NULL
 * for an invalid handle or a connection without key context. */
DAVUVAVX_API TKeyRef* VC_GetPublicKey(VC_HANDLE handle, TKeyRef* keyRef);

/* Takes the host's public key and derives the session key. False, and nothing changed, for a
 * key outside [2, m - 2], which would force a known shared secret. */
DAVUVAVX_API bool VC_SetPublicKey(VC_HANDLE handle, const TKeyRef* keyRef);

/* Derives the session key at a bit offset and turns encryption on. False, and encryption left
 * as it is, until VC_SetPublicKey has taken a host key. */
DAVUVAVX_API bool VC_GenLocalKey(VC_HANDLE handle, uint16_t bitOffset);

/* Takes a session key of the caller's (32 bytes are read) and turns encryption on. */
DAVUVAVX_API bool VC_SetLocalKey(VC_HANDLE handle, const uint8_t* key);

/* Turns encryption off, for every connection of the process. */
DAVUVAVX_API void VC_ReSetEncryption(void);

/* ---- Errors ----------------------------------------------------------------------------- */

/* "Ecode=" and the text of `code`, cut to bufLen - 1 characters; false when cut. */
DAVUVAVX_API bool VC_Message(uint16_t code, char* buf, uint16_t bufLen);

/* The name of `code`, cut to bufLen - 1 characters; false when cut. */
DAVUVAVX_API bool VC_ECodeName(uint16_t code, char* buf, uint16_t bufLen);

/* ---- Utilities -------------------------------------------------------------------------- */

/* Byte order reversal, for the big-endian fields of gateway packets and host messages. */
DAVUVAVX_API uint16_t VC_Swap16(uint16_t value);
DAVUVAVX_API uint32_t VC_Swap32(uint32_t value);
DAVUVAVX_API int64_t VC_Swap64(int64_t value);

/* Syntax checks: a dotted IPv4 address, a NonStop process name, a GROUP.USER name. */
DAVUVAVX_API bool UT_CheckIPAddr(const char* text);
DAVUVAVX_API bool UT_CheckProcess(const char* text);
DAVUVAVX_API bool UT_CheckUserName(const char* text);

/* Waits `centiseconds` hundredths of a second; false at once when below 1. */
DAVUVAVX_API bool UT_CsDelay(int32_t centiseconds);

/* Writes one trace line of line type 0, 1 or 2 (any other: the message alone) to the file. A
 * relative file name lies in the user's data folder. False on an input/output error. */
DAVUVAVX_API bool UT_Dump(const char* fileName, const char* message, int16_t type);

/* The process value recorded with every handle. */
DAVUVAVX_API intptr_t UT_GetTask(void);

/* Decimal text of `value` (12 bytes of room suffice). */
DAVUVAVX_API void UT_IntToStr(int32_t value, char* dest, uint16_t room);

/* One step of the local key-byte generator: a value below `range`; advances *seed. */
DAVUVAVX_API uint16_t UT_RandomInt(uint16_t range, uint16_t* seed);

/* Kept for old clients: they do nothing and return 0. */
DAVUVAVX_API int32_t SetTrace(void);
DAVUVAVX_API int32_t ReSetTrace(void);

/* ---- Synchronous family: one call per step, waiting inside --------------------------------
 * These run the steps above and poll VC_Complete themselves, every tenth of a second, until the
 * step has ended; a call blocks for as long as its steps take, up to the configured time-out.
 * Results are 0 for success (from Com_Check: a step still running) and otherwise an error code,
 * mostly the Ecode a failed step left in the status record (VC_Error reads the rest), 23 for a
 * handle that is not taken, and 1 when the library failed inside. One write buffer of 4096
 * bytes serves the whole process, whatever handle is passed. */

/* Connects with the configuration params->ConfigName names (as for VC_Connect), creates the
 * process of params->StartupText (as VC_NewProcess), waiting for both steps, then starts opening
 * that process as requester (as VC_OpenReq): poll Com_Check until it gives 16. The texts are cut
 * to their fields (80 and 32 characters). *handle gets the slot, or a code 9996-9999 of
 * VC_Connect. Result 0 once the open has started; 1 for a NULL argument or when the connection
 * record could not be made; 22 when all 16 slots are taken; 26 when the connect could not start
 * (a slot kept then holds the failure); otherwise the Ecode of the failed connect or new-process
 * step, or of the refused open. After a failure with a slot kept, the status record holds the
 * error until VC_Disconnect and VC_Complete free the slot. */
DAVUVAVX_API uint16_t COM_Init_Tcp(const ComInitParams* params, VC_HANDLE* handle);

/* Polls the current step once, as VC_Complete. Result 0 while it runs; 16 when it has ended
 * without error; 23 for a handle that is not taken; otherwise the step's Ecode, and then its
 * WriteStatus and ReadStatus words are copied to *writeStatus and *readStatus (either may be
 * NULL). In the other cases both are left alone. */
DAVUVAVX_API uint16_t Com_Check(VC_HANDLE handle, int32_t* writeStatus, int32_t* readStatus);

/* Closes the open server process (as VC_Close) and waits, then drops the connection and frees
 * the slot (as VC_Disconnect and VC_Complete). Result 0 when both succeeded. A close that is
 * refused or fails gives its Ecode and leaves the connection and its slot, the error in the
 * status record. A drop that fails gives the record's Ecode; the slot is marked and the next
 * VC_Complete frees it. */
DAVUVAVX_API uint16_t Com_Done(VC_HANDLE handle);

/* As Com_Done, but a drop that fails still counts as success: once the close has succeeded the
 * slot is freed and the result is 0. A failed close is reported as by Com_Done. */
DAVUVAVX_API uint16_t Com_Abort(VC_HANDLE handle);

/* Kept for old clients: does nothing and returns 0. */
DAVUVAVX_API uint16_t Com_Cancel(void);

/* Starts a new request in the write buffer: all 4096 bytes zeroed, then the 3 bytes at header
 * (when not NULL) copied to its start; the request is 3 bytes long. The handle is not read.
 * Result 0; no status record changes. */
DAVUVAVX_API uint16_t Com_WrtBufInit(VC_HANDLE handle, const void* header);

/* Copies `length` bytes of data to `offset` of the write buffer; the request grows to end
 * there when it ended before, and bytes never written stay zero. NULL data copies nothing but
 * still grows the request. The handle is not read. Result 0, or 25 with nothing changed when
 * offset + length passes the 4096 bytes; no status record changes. */
DAVUVAVX_API uint16_t Com_WrtBufAdd(VC_HANDLE handle, const void* data, uint16_t offset,
                                    uint16_t length);

/* Starts sending the request of the write buffer (as VC_Write) and returns at once: poll
 * Com_Check until it gives 16, then read the reply. Result 0 when the write has started,
 * otherwise the Ecode of the refusal (25 for a request longer than the configured Max_Msg). */
DAVUVAVX_API uint16_t Com_WriteRead(VC_HANDLE handle);

/* Copies the first 6 bytes of the received reply (fewer when it is shorter) to dest, as
 * VC_Read. Result 0, or the Ecode the refused read left in the status record. */
DAVUVAVX_API uint16_t Com_RdBufGetHdr(VC_HANDLE handle, void* dest);

/* Copies up to `length` bytes of the received reply from `offset` (none past its end) to dest,
 * as VC_Read. Result 0, or the Ecode the refused read left (25 for an offset at or beyond
 * Max_Msg). */
DAVUVAVX_API uint16_t Com_RdBufGetData(VC_HANDLE handle, void* dest, uint16_t offset,
                                       uint16_t length);

/* Copies the text at `offset` of the received reply to dest, up to and with its NUL; a text
 * that runs to the reply's end is NUL-terminated there. dest needs room for the reply's length
 * minus offset, plus 1. While no reply is held (the connection is not ready) dest gets an empty
 * text. Result 0, or the Ecode in the status record: NULL dest copies nothing, and a read that
 * is refused part-way leaves the text copied so far without its NUL. */
DAVUVAVX_API uint16_t Com_RdBufGetString(VC_HANDLE handle, char* dest, uint16_t offset);

/* Writes text as one trace line of type 1 to the library's trace file, as UT_Dump; nothing
 * while tracing is off (the configuration of the last VC_Connect decides). Result 0, also when
 * the line could not be written. */
DAVUVAVX_API uint16_t Com_LogMessage(const char* text);

/* The library version, as VC_Version: 4. */
DAVUVAVX_API uint16_t Com_GetVersion(void);

#ifdef __cplusplus
}
#endif

#endif /* DAVUVAVX_H */
