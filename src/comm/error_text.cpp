// The table of error names and texts, and the two text formats built from it.
#include "comm/error_text.h"

#include "comm/util/cat.h"

#include <algorithm>
#include <array>

namespace vek::comm {
namespace {

// One row of kCodes. The strings are literals with static storage, so the pointers that
// FindCodeText hands out stay valid for the whole run.
struct CodeEntry {
    // The code is 16 bits wide, like every lookup key; the largest code, 11004, fits. The codes
    // must be unique and ascending, which StrictlyAscending checks at compile time.
    std::uint16_t code;
    // When this is null, ErrorName falls back to "** Unknown EcodeName" followed by the code.
    const char* name; // nullptr: the code has no name
    // When this is null, AppendErrorText writes "** Unknown Error ** Ecode=" and the code, and
    // neither the prefix nor the separator appears.
    const char* text; // nullptr: the code has no text
};

// One row per code that has a name or a text, in ascending order of code. Programs show these
// texts and may compare them, so they stay exactly as the library has always given them,
// misspellings and stray blanks included; some names end in a blank.
constexpr std::array kCodes{
    CodeEntry{0, "LE_OK", "OK"},
    CodeEntry{1, "LE_Call_failed", "Call failed."},
    CodeEntry{2, "LE_Rcv_Error", "Rcv Error."},
    CodeEntry{3, "LE_DisConnect_Failed", "Could not Disconnect."},
    CodeEntry{4, "LE_BAD_AS", "Adapter Status Failed."},
    CodeEntry{5, "LE_No_Names", "No name registered yet."},
    CodeEntry{8, "LE_Send_Error", "Send Error."},
    CodeEntry{9, "LE_No_Data", "No data availiable."},
    CodeEntry{13, "LE_Rcv_Busy", "Receive busy."},
    CodeEntry{14, "LE_Not_in_Session", "Not in Session."},
    CodeEntry{15, "LE_Not_Allowed", "Invalid call."},
    CodeEntry{16, "LE_IOComplete", "IO completed."},
    CodeEntry{17, "LE_SendTimeout", "Send timeout."},
    CodeEntry{18, "LE_RcvTimeout", "Receive timeout."},
    CodeEntry{19, "LE_NoTacl", "No Tacl,Invalid Userid or Password."},
    CodeEntry{20, "LE_WrongPrompt", "Wrong Prompt."},
    CodeEntry{21, "LE_Retry", "Exceed retry limit."},
    CodeEntry{22, "LE_NoMoreHandles", "No more Handle."},
    CodeEntry{23, "LE_BadHandle", "Bad Handle."},
    CodeEntry{25, "LE_Range", "Range Error."},
    CodeEntry{27, "LE_SendAck", "Send Ack (Asy Only)"},
    CodeEntry{28, "LE_SendNack", "Send Nak (Asy only)"},
    CodeEntry{29, "LE_Frame", "Frame Error."},
    CodeEntry{30, "LE_WinSockError", "Call Winsock.DLL routine on error."},
    CodeEntry{31, "LE_LoadWinSock", "Load Winsock DLL failed."},
    CodeEntry{32, "LE_ConnectFailed", "Connect to Tandem failed."},
    CodeEntry{33, "LE_VerifyUserError", "verifyuser failed at Tandem."},
    CodeEntry{34, "LE_OpenSvrError", "Open Server failed."},
    CodeEntry{35, "LE_CloseError", "Close Server failed."},
    CodeEntry{36, "LE_HostError", "Tandem Host Error."},
    CodeEntry{37, "LE_GetMemory", "Allocate memory failed."},
    CodeEntry{38, "LE_Param", "Paramater error in INI file"},
    CodeEntry{39, "LE_OverRun", "Buffer too small."},
    CodeEntry{40, "LE_ModemTimeout", "Init modem session timeout."},
    CodeEntry{41, "LE_ModemNoCarrier", "No carrier."},
    CodeEntry{42, "LE_HostNotAnswer", "Host not answer."},
    CodeEntry{43, "LE_ModemNotReady", "Modem not Ready."},
    CodeEntry{44, "LE_OpenDeviceError", "Open Comm port error."},
    CodeEntry{45, "LE_DeviceInUse", "Comm device in use"},
    CodeEntry{801, "VCERR_INVALID_IP_ADDR ", "Invalid Tcp/Ip Address"},
    CodeEntry{802, "VCERR_INVALID_PROCESS ", "Invalid Tandem process name"},
    CodeEntry{803, "VCERR_ASY_RESOURCE_PARAM", "Asy Resource parameter error"},
    CodeEntry{804, "VCERR_BAD_STATE ", "Bad state"},
    CodeEntry{805, "VCERR_BAD_ACTION", "Bad Action"},
    CodeEntry{806, "VCERR_INTERNAL", "Davuvav.DLL internal error"},
    CodeEntry{807, "VCERR_INVALID_ACK ", "Invalid Ack packet received"},
    CodeEntry{808, "VCERR_PBUF_OVRRUN ", "Tcp receive buffer overrun"},
    CodeEntry{809, "VCERR_INV_MAX_MSG ", "Invalid Max_Msg Parm"},
    CodeEntry{810, "VCERR_INV_MAX_PACKET", "Invalid Max_Packet Parm"},
    CodeEntry{811, "VCERR_READ_OFFSET ", "Invalid read_offset"},
    CodeEntry{812, "VCERR_READ_LENGTH ", "Invalid read_length"},
    CodeEntry{813, "VCERR_CONNRPY_FMT ", "Invalid connect reply format"},
    CodeEntry{814, "VCERR_CONNRPY_PKTSIZE ", "Invalid connect reply packet size"},
    CodeEntry{815, "VCERR_CONN_HOST_ERR ", "Host error during connect"},
    CodeEntry{816, "VCERR_VUSRRPY_FMT ", "Invalid verifyuser reply format"},
    CodeEntry{817, "VCERR_HOST_ERROR", "Host S/W (DURAV/ZIVIDOV) error"},
    CodeEntry{818, "VCERR_OPEN_SVR_FAILED ", "Open server failed"},
    CodeEntry{819, "VCERR_OSVRRPY_FMT ", "Open server reply format"},
    CodeEntry{820, "VCERR_CSVRRPY_FMT ", "Close server reply format"},
    CodeEntry{821, "VCERR_CLOSE_SVR_FAILED", "Close server failed"},
    CodeEntry{822, "VCERR_CONN_TIMEOUT", "Connection timeout"},
    CodeEntry{823, "VCERR_VUSR_TIMEOUT", "VerifyUser timeout"},
    CodeEntry{824, "VCERR_OSVR_TIMEOUT", "Open server timeout"},
    CodeEntry{825, "VCERR_CSVR_TIMEOUT", "Close server timeout"},
    CodeEntry{826, "VCERR_WAIT_ACK_TIMEOUT", "Timeout during waiting for Ack packet"},
    CodeEntry{827, "VCERR_SEND_ACK_TIMEOUT", "Timeout during sending Ack packet"},
    CodeEntry{828, "VCERR_INVALID_HB_RPY", "Invalid heartbeat reply"},
    CodeEntry{829, "VCERR_HBEAT_TIMEOUT ", "Timeout during sending heartbeat message"},
    CodeEntry{830, "VCERR_INVALID_HOST_PORT_NO", "Invalid Tandem port number"},
    CodeEntry{831, "VCERR_SOCK_CONN_TIMEOUT ", "Socket connection timeout"},
    CodeEntry{832, "VCERR_SOCK_CONN_REFUSED ", "Socket connection refused"},
    CodeEntry{833, "VCERR_SOCK_CONN_WSAEMFILE ", "No more file descriptors are available"},
    CodeEntry{834, "VCERR_SOCK_CONN_WSAENOBUFS", "No more buffer space available"},
    CodeEntry{835, "VCERR_SOCK_WSASYSNOTREADY ", "network subsystem not ready"},
    CodeEntry{836, "VCERR_SOCK_WSAVERNOTSUPP", "Winsock.DLL version not supported"},
    CodeEntry{837, "VCERR_SOCK_CONN_WSAEINVAL ", "Sock version specified not supported"},
    CodeEntry{838, "VCERR_LWINSOCK_SYS_CORRUPT", "Winsock.dll file may be bad"},
    CodeEntry{839, "VCERR_LWINSOCK_NOT_FOUND", "Winsock.dll not found"},
    CodeEntry{840, "VCERR_LWINSOCK_SHARE_ERR", "Share error during loading winsock.dll"},
    CodeEntry{841, "VCERR_LWINSOCK_MEMORY ", "Out of memory during loading winsock"},
    CodeEntry{842, "VCERR_LWINSOCK_FL_INVALID ", "Invalid winsock.dll file"},
    CodeEntry{843, "VCERR_LWWINSOCK_FAILED", "Load winsock.dll failed"},
    CodeEntry{844, "VCERR_WINSOCK_PROC_NFOUND ", "Missing routines in Winsock.dll"},
    CodeEntry{845, "VCERR_INV_HEARTBEAT ", "Invalid heartbeat parameter"},
    CodeEntry{846, "VCERR_INV_HOST_LOCALNAME", "Invalid or missing host_localname param"},
    CodeEntry{847, "VCERR_NEWPROCESS_RPY_FMT", "Invalid newProcess reply format"},
    CodeEntry{848, "VCERR_NEWPROCESS_FAILED ", "Create new process failed"},
    CodeEntry{849, "VCERR_NEWPROCESS_TIMEOUT", "Create new process timeout"},
    CodeEntry{850, "VCERR_INV_TIMEOUT_VALUE ", "Invalid timeout value"},
    CodeEntry{851, "VCERR_GW_CFG_ASYNCH_OFF ", "Zoruvi option_async is Off"},
    CodeEntry{901, "GWERR_CONN_PACKET_SIZE", "Invalid packet size in connect request"},
    CodeEntry{902, "GWERR_BAD_STATE ", "Bad State"},
    CodeEntry{903, "GWERR_ALREADY_CONN", "Session already connected"},
    CodeEntry{904, "GWERR_ALREADY_LOGON ", "Session already logon"},
    CodeEntry{905, "GWERR_NOT_CONN", "Session not connected"},
    CodeEntry{906, "GWERR_FRAME ", "packet frame error"},
    CodeEntry{907, "GWERR_BAD_PACKET_SEQ", "Bad packet sequence"},
    CodeEntry{908, "GWERR_NOT_LOGON ", "Sesion not logon yet"},
    CodeEntry{909, "GWERR_OPEN_NW_AWAITIOX", "Open NW failed during Awaitiox call"},
    CodeEntry{910, "GWERR_WRITE_SVR_FAILED", "Write Server faioed"},
    CodeEntry{911, "GWERR_WR_SVR_FAILED ", "WrirteRead server failed"},
    CodeEntry{912, "GWERR_SVR_ALREADY_OPEN", "Server already opened"},
    CodeEntry{913, "GWERR_SVR_NOT_OPENED", "Server not opened"},
    CodeEntry{914, "GWERR_SVR_ERROR ", "Server Error"},
    CodeEntry{915, "GWERR_PC_VERSION", "DAVUVAV.DLL s/W version not supported"},
    CodeEntry{916, "GWERR_OPEN_SVR_FAILED", "Open Server failed"},
    CodeEntry{917, "GWERR_TANDEM_VERIFYUSER", "Tandem verifyuser failed"},
    CodeEntry{918, "GWERR_SVR_RPY_SIZE", "Server reply size"},
    CodeEntry{919, "GWERR_MSG_SIZE", "invalid message size in connect request"},
    CodeEntry{920, "GWERR_NO_MORE_SESSION", "No more DURAV session availiable"},
    CodeEntry{921, "GWERR_SVR_CLOSE", "Server closed"},
    CodeEntry{922, "GWERR_PROCESS_CREATE", "Error during PROCESS_CREATE_"},
    CodeEntry{923, "GWERR_OPEN_NEW_PROCESS", "Open new created process failed"},
    CodeEntry{924, "GWERR_WRITE_STARTUP", "Writing startup message failed"},
    CodeEntry{925, "GWERR_CLOSE_NEW_PROCESS", "Close new created process failed"},
    CodeEntry{926, "GWERR_CFG_ENTRY_MISSING", "DURAV config entry missing"},
    CodeEntry{927, "GWERR_EYECATCHER", "Invalid eyecatcher"},
    CodeEntry{928, "GWERR_INVALID_SERVICE", "Invalid service in packet header"},
    CodeEntry{929, "GWERR_UNAUTHORIZE_PC", "Unauthorized PC NETBIOS name or IP Address"},
    CodeEntry{930, "GWERR_SECURITY", nullptr},
    CodeEntry{931, "GWERR_CONNECT", nullptr},
    CodeEntry{932, "GWERR_GW_CONFIG", nullptr},
    CodeEntry{933, "GWERR_GW_TABLE", nullptr},
    CodeEntry{961, nullptr, "Process_Create_(1)file system error"},
    CodeEntry{962, nullptr, "Process_Create_(2)parameter"},
    CodeEntry{963, nullptr, "Process_Create_(3)Bounds error"},
    CodeEntry{964, nullptr, "Process_Create_(4)Library file"},
    CodeEntry{965, nullptr, "Process_Create_(5)Swap file"},
    CodeEntry{966, nullptr, "Process_Create_(6)Extended Swap file"},
    CodeEntry{967, nullptr, "Process_Create_(7)PFS"},
    CodeEntry{968, nullptr, "Process_Create_(8)Invalid Hometerm"},
    CodeEntry{969, nullptr, "Process_Create_(9)IO to hometerm"},
    CodeEntry{970, nullptr, "Process_Create_(10)communicate sys-monitor"},
    CodeEntry{971, nullptr, "Process_Create_(11)Process name"},
    CodeEntry{972, nullptr, "Process_Create_(12)program file format"},
    CodeEntry{973, nullptr, "Process_Create_(13)library file format"},
    CodeEntry{974, nullptr, "Process_Create_(14)undefined externals"},
    CodeEntry{975, nullptr, "Process_Create_(15)No PCB availiable)"},
    CodeEntry{976, nullptr, "Process_Create_(16)Allocate virtal addr"},
    CodeEntry{977, nullptr, "Process_Create_(17)unlicened privileged prg"},
    CodeEntry{978, nullptr, "Process_Create_(18)Library confict"},
    CodeEntry{979, nullptr, "Process_Create_(19)Same prg & lib file"},
    CodeEntry{980, nullptr, "Process_Create_(20)PrgFile process subtype"},
    CodeEntry{981, nullptr, "Process_Create_(21)process device subtype"},
    CodeEntry{982, nullptr, "Process_Create_(22)unnamed"},
    CodeEntry{983, nullptr, "Process_Create_(23) not Used"},
    CodeEntry{984, nullptr, "Process_Create_(24)Define error"},
    CodeEntry{985, nullptr, "Process_Create_(25)DCS err;bad ZZPIM file"},
    CodeEntry{986, nullptr, "Process_Create_(26)DCS err;dynamic IOP err"},
    CodeEntry{987, nullptr, "Process_Create_(27)PFS size in prg file"},
    CodeEntry{988, nullptr, "Process_Create_(28)unknown err from remote sys"},
    CodeEntry{989, nullptr, "Process_Create_(29)allocate priv stack"},
    CodeEntry{990, nullptr, "Process_Create_(30)lock priv stack"},
    CodeEntry{991, nullptr, "Process_Create_(31)allocate main stack"},
    CodeEntry{992, nullptr, "Process_Create_(32)DCS err;lock main stack"},
    CodeEntry{993, nullptr, "Process_Create_(33)Security inheritance failure"},
    CodeEntry{994, nullptr, "Process_Create_(34) not Used"},
    CodeEntry{995, nullptr, "Process_Create_(35)"},
    CodeEntry{996, nullptr, "Process_Create_(36)internal p_c_ error"},
    CodeEntry{997, nullptr, "Process_Create_(37)Child's PFS error"},
    CodeEntry{10004, nullptr, "Interrupted system call."},
    CodeEntry{10009, nullptr, "Bad file number\t\t\t\t  ."},
    CodeEntry{10013, nullptr, "Access denied."},
    CodeEntry{10014, nullptr, "Bad address."},
    CodeEntry{10022, nullptr, "Invalid argument."},
    CodeEntry{10024, nullptr, "Too many open files."},
    CodeEntry{10035, nullptr, "Operation would block."},
    CodeEntry{10036, nullptr, "Operation now in progress."},
    CodeEntry{10037, nullptr, "Operation already in progress."},
    CodeEntry{10038, nullptr, "Socket operation on non:{ socket."},
    CodeEntry{10039, nullptr, "Destination address required."},
    CodeEntry{10040, nullptr, " Message too long."},
    CodeEntry{10041, nullptr, "Protocol wrong type for socket."},
    CodeEntry{10042, nullptr, "Bad protocol option."},
    CodeEntry{10043, nullptr, "Protocol not supported."},
    CodeEntry{10044, nullptr, "Socket type not supported."},
    CodeEntry{10045, nullptr, "Operation not supported on socket."},
    CodeEntry{10046, nullptr, "Protocol family not supported."},
    CodeEntry{10047, nullptr, "Address family not supported by protocol family."},
    CodeEntry{10048, nullptr, "Address already in use."},
    CodeEntry{10049, nullptr, "Can't assign requested address."},
    CodeEntry{10050, nullptr, " Network is down."},
    CodeEntry{10051, nullptr, "Network is unreachable."},
    CodeEntry{10052, nullptr, "Net dropped connection or reset."},
    CodeEntry{10053, nullptr, "Software caused connection abort."},
    CodeEntry{10054, nullptr, "Connection reset by peer."},
    CodeEntry{10055, nullptr, "No buffer space available."},
    CodeEntry{10056, nullptr, "Socket is already connected."},
    CodeEntry{10057, nullptr, "Socket is not connected."},
    CodeEntry{10058, nullptr, "Can't send after socket shutdown."},
    CodeEntry{10059, nullptr, "Too many references, can't splice."},
    CodeEntry{10060, nullptr, " Connection timed out."},
    CodeEntry{10061, nullptr, "Connection refused."},
    CodeEntry{10062, nullptr, "Too many levels of symbolic links."},
    CodeEntry{10063, nullptr, "File name too long."},
    CodeEntry{10064, nullptr, "Host is down."},
    CodeEntry{10065, nullptr, "No route to host."},
    CodeEntry{10066, nullptr, "Directory not empty."},
    CodeEntry{10067, nullptr, "Too many processes."},
    CodeEntry{10068, nullptr, "Too many users."},
    CodeEntry{10069, nullptr, "Disc Quota Exceeded."},
    CodeEntry{10070, nullptr, " Stale NFS file handle."},
    CodeEntry{10071, nullptr, "Too many levels of remote in path."},
    CodeEntry{10091, nullptr, "Network subsystem is unavailable."},
    CodeEntry{10092, nullptr, "WINSOCK DLL Version out of range."},
    CodeEntry{10093, nullptr, "Winsock not loaded yet."},
    CodeEntry{11001, nullptr, "Host not found."},
    CodeEntry{11002, nullptr,
              "Non-authoritative err_text 'Host not founderr_text'try again or check DNS setup."},
    CodeEntry{11003, nullptr, "Non-recoverable errors: FORMERR, REFUSED, NOTIMP."},
    CodeEntry{11004, nullptr, "Valid name, no data record, check DNS setup."},
};

// Runs at compile time. It holds only when each row's code is greater than the one before, which
// rules out a repeated code as well as a row out of order.
constexpr bool StrictlyAscending()
{
    // Each row is compared with the row before it, starting at the second row; a table of zero or
    // one rows passes.
    for (std::size_t i = 1; i < kCodes.size(); ++i)
        if (kCodes[i - 1].code >= kCodes[i].code)
            return false;
    // Reaching here means no neighbouring pair was equal or descending.
    return true;
}
// A row inserted out of order, or a code entered twice, stops the build here. Without this check,
// Find's binary search would quietly miss some codes.
static_assert(StrictlyAscending(), "the lookup below needs one row per code, in ascending order");

// Binary search over kCodes. It returns a pointer into the static table, or nullptr when no row
// has exactly this code.
const CodeEntry* Find(std::uint16_t code)
{
    // The comparator orders rows by code against the bare key, so lower_bound yields the first row
    // whose code is not below the key. For key 26, row 25 sorts before it and the result is row
    // 27.
    const auto it =
        std::lower_bound(kCodes.begin(), kCodes.end(), code,
                         [](const CodeEntry& e, std::uint16_t c) { return e.code < c; });
    // Both checks are needed. Key 12000 lands on end() because it is above the last row, 11004.
    // Key 26 lands on row 27, whose code differs, so the result is nullptr.
    return it != kCodes.end() && it->code == code ? &*it : nullptr;
}

// The separator is chosen by numeric range alone, whether or not a row exists, so an unknown code
// still gets one. AppendErrorText ignores it when the text is null.
std::string_view Separator(std::uint16_t code)
{
    // Codes 0 to 9 and every code from 10004 up get two blanks after "=". For example, 10061 with
    // an empty prefix gives "10061=  Connection refused.".
    if (code <= 9 || code >= 10004)
        return "=  ";
    // Codes 10 to 45 reach this branch, including the unassigned 10 to 12 and 24.
    if (code <= 45)
        return "= ";
    // Every code from 46 to 10003 lands here, which takes in the 801-851, 901-933 and 961-997
    // groups.
    return "=";
}

} // namespace

// Supplies the separator and text that the header's AppendErrorText template formats, for both
// std::string and BoundedText targets.
CodeText FindCodeText(std::uint16_t code)
{
    const CodeEntry* e = Find(code);
    // The text is null in two cases: when the code has no row, and when its row has no text (930
    // to 933). Callers see both the same way.
    return CodeText{Separator(code), e ? e->text : nullptr};
}

// Builds the string through AppendErrorText, so this result and the BoundedText form share one
// format. For example, ErrorText(37, "Err ") gives "Err 37= Allocate memory failed.".
std::string ErrorText(std::uint16_t code, std::string_view prefix)
{
    std::string out;
    AppendErrorText(out, code, prefix);
    return out;
}

// Looks up the same table as ErrorText, but the name and text of a code are independent, so either
// one can exist without the other.
std::string ErrorName(std::uint16_t code)
{
    const CodeEntry* e = Find(code);
    // Reached for a code with no row, such as 852 or 26, and for a row with a null name, such as
    // 961 to 997; the code is appended to the fixed text.
    if (!e || !e->name)
        return Cat("** Unknown EcodeName", code);
    // The literal is copied into the returned string as it stands, including any trailing blank.
    return e->name;
}

} // namespace vek::comm
