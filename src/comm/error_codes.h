// The library's error and detail codes. Ecode says which kind of step failed, Detail why; both
// share one numbering with the gateway's codes (901 and up) and the socket errors (10004 and up).
// Their texts live in error_text.cpp.
#pragma once

namespace vek::comm::code {

// Local error codes (Ecode).
constexpr int LE_OK = 0;
// Guard's failure result for the exports in com_exports.cpp that wrap their body with it, except
// Com_LogMessage, which uses 0. COM_Init_Tcp also returns it for null arguments and when
// VC_Connect leaves VC_NO_PORT_MEMORY in the handle.
constexpr int LE_Call_failed = 1;
constexpr int LE_Rcv_Error = 2;
constexpr int LE_DisConnect_Failed = 3;
constexpr int LE_BAD_AS = 4;
constexpr int LE_No_Names = 5;
// Codes 6 and 7 have no constant and no row in the text table, so ErrorText gives them the "**
// Unknown Error ** Ecode=" form.
constexpr int LE_Send_Error = 8;
// Codes 0 to 9 take the three-character separator "=  " in ErrorText. For example, code 8 with
// prefix "E" gives "E8=  Send Error.".
constexpr int LE_No_Data = 9;
// Codes 10 to 12 are unassigned. From 13 up to 45 the separator is "= " with one blank.
constexpr int LE_Rcv_Busy = 13;
constexpr int LE_Not_in_Session = 14;
constexpr int LE_Not_Allowed = 15;
// Com_Check returns this when a finished step's status record holds Ecode 0, so a completed step
// reads as nonzero and a step still running reads as 0.
constexpr int LE_IOComplete = 16;
constexpr int LE_SendTimeout = 17;
constexpr int LE_RcvTimeout = 18;
constexpr int LE_NoTacl = 19;
constexpr int LE_WrongPrompt = 20;
constexpr int LE_Retry = 21;
// COM_Init_Tcp returns this when VC_Connect fails and leaves VC_NO_MORE_HANDLES in the handle.
constexpr int LE_NoMoreHandles = 22;
// The Ecode helper in com_exports.cpp and Com_Check return this when VC_Error finds no status
// record for the handle.
constexpr int LE_BadHandle = 23;
// Code 24 is unassigned. Com_WrtBufAdd returns 25 when offset plus length passes the 4096-byte
// write buffer. Code 26 has no constant here; COM_Init_Tcp defines it locally.
constexpr int LE_Range = 25;
constexpr int LE_SendAck = 27;
constexpr int LE_SendNack = 28;
// kFrameErrorText below goes with this code, and it differs from the table's own text for 29,
// "Frame Error.".
constexpr int LE_Frame = 29;
constexpr int LE_WinSockError = 30;
constexpr int LE_LoadWinSock = 31;
constexpr int LE_ConnectFailed = 32;
constexpr int LE_VerifyUserError = 33;
constexpr int LE_OpenSvrError = 34;
constexpr int LE_CloseError = 35;
constexpr int LE_HostError = 36;
constexpr int LE_GetMemory = 37;
constexpr int LE_Param = 38;
constexpr int LE_OverRun = 39;
constexpr int LE_ModemTimeout = 40;
constexpr int LE_ModemNoCarrier = 41;
constexpr int LE_HostNotAnswer = 42;
constexpr int LE_ModemNotReady = 43;
constexpr int LE_OpenDeviceError = 44;
// Code 45 is the last one with the "= " separator. Every code from 46 to 10003 takes a bare "=".
constexpr int LE_DeviceInUse = 45;

// Library detail codes (Detail).
constexpr int VCERR_INVALID_IP_ADDR = 801;
// Codes 801 to 851 use the bare "=" separator. Several of their names in the table end in a blank,
// so ErrorName returns the name with that blank at its end.
constexpr int VCERR_INVALID_PROCESS = 802;
constexpr int VCERR_ASY_RESOURCE_PARAM = 803;
constexpr int VCERR_BAD_STATE = 804;
constexpr int VCERR_BAD_ACTION = 805;
constexpr int VCERR_INTERNAL = 806;
constexpr int VCERR_INVALID_ACK = 807;
constexpr int VCERR_PBUF_OVRRUN = 808;
constexpr int VCERR_INV_MAX_MSG = 809;
constexpr int VCERR_INV_MAX_PACKET = 810;
constexpr int VCERR_READ_OFFSET = 811;
constexpr int VCERR_READ_LENGTH = 812;
constexpr int VCERR_CONNRPY_FMT = 813;
constexpr int VCERR_CONNRPY_PKTSIZE = 814;
constexpr int VCERR_CONN_HOST_ERR = 815;
constexpr int VCERR_VUSRRPY_FMT = 816;
constexpr int VCERR_HOST_ERROR = 817;
constexpr int VCERR_OPEN_SVR_FAILED = 818;
constexpr int VCERR_OSVRRPY_FMT = 819;
constexpr int VCERR_CSVRRPY_FMT = 820;
constexpr int VCERR_CLOSE_SVR_FAILED = 821;
constexpr int VCERR_CONN_TIMEOUT = 822;
constexpr int VCERR_VUSR_TIMEOUT = 823;
constexpr int VCERR_OSVR_TIMEOUT = 824;
constexpr int VCERR_CSVR_TIMEOUT = 825;
constexpr int VCERR_WAIT_ACK_TIMEOUT = 826;
constexpr int VCERR_SEND_ACK_TIMEOUT = 827;
constexpr int VCERR_INVALID_HB_RPY = 828;
constexpr int VCERR_HBEAT_TIMEOUT = 829;
constexpr int VCERR_INVALID_HOST_PORT_NO = 830;
constexpr int VCERR_SOCK_CONN_TIMEOUT = 831;
constexpr int VCERR_SOCK_CONN_REFUSED = 832;
constexpr int VCERR_SOCK_CONN_WSAEMFILE = 833;
constexpr int VCERR_SOCK_CONN_WSAENOBUFS = 834;
constexpr int VCERR_SOCK_WSASYSNOTREADY = 835;
constexpr int VCERR_SOCK_WSAVERNOTSUPP = 836;
constexpr int VCERR_SOCK_CONN_WSAEINVAL = 837;
constexpr int VCERR_LWINSOCK_SYS_CORRUPT = 838;
constexpr int VCERR_LWINSOCK_NOT_FOUND = 839;
constexpr int VCERR_LWINSOCK_SHARE_ERR = 840;
constexpr int VCERR_LWINSOCK_MEMORY = 841;
constexpr int VCERR_LWINSOCK_FL_INVALID = 842;
constexpr int VCERR_LWWINSOCK_FAILED = 843;
constexpr int VCERR_WINSOCK_PROC_NFOUND = 844;
constexpr int VCERR_INV_HEARTBEAT = 845;
constexpr int VCERR_INV_HOST_LOCALNAME = 846;
constexpr int VCERR_NEWPROCESS_RPY_FMT = 847;
constexpr int VCERR_NEWPROCESS_FAILED = 848;
constexpr int VCERR_NEWPROCESS_TIMEOUT = 849;
constexpr int VCERR_INV_TIMEOUT_VALUE = 850;
// This is the last library detail code. The next number, 852, is kServerListFormat below, which
// has no table row.
constexpr int VCERR_GW_CFG_ASYNCH_OFF = 851;

// Codes the gateway sends in its error and warning replies.
constexpr int GWERR_CONN_PACKET_SIZE = 901;
// The table holds a name and a text for every gateway code from 901 to 929.
constexpr int GWERR_BAD_STATE = 902;
constexpr int GWERR_ALREADY_CONN = 903;
constexpr int GWERR_ALREADY_LOGON = 904;
constexpr int GWERR_NOT_CONN = 905;
constexpr int GWERR_FRAME = 906;
constexpr int GWERR_BAD_PACKET_SEQ = 907;
constexpr int GWERR_NOT_LOGON = 908;
constexpr int GWERR_OPEN_NW_AWAITIOX = 909;
constexpr int GWERR_WRITE_SVR_FAILED = 910;
constexpr int GWERR_WR_SVR_FAILED = 911;
constexpr int GWERR_SVR_ALREADY_OPEN = 912;
constexpr int GWERR_SVR_NOT_OPENED = 913;
constexpr int GWERR_SVR_ERROR = 914;
constexpr int GWERR_PC_VERSION = 915;
constexpr int GWERR_OPEN_SVR_FAILED = 916;
constexpr int GWERR_TANDEM_VERIFYUSER = 917;
constexpr int GWERR_SVR_RPY_SIZE = 918;
constexpr int GWERR_MSG_SIZE = 919;
constexpr int GWERR_NO_MORE_SESSION = 920;
constexpr int GWERR_SVR_CLOSE = 921;
constexpr int GWERR_PROCESS_CREATE = 922;
constexpr int GWERR_OPEN_NEW_PROCESS = 923;
constexpr int GWERR_WRITE_STARTUP = 924;
constexpr int GWERR_CLOSE_NEW_PROCESS = 925;
constexpr int GWERR_CFG_ENTRY_MISSING = 926;
constexpr int GWERR_EYECATCHER = 927;
constexpr int GWERR_INVALID_SERVICE = 928;
constexpr int GWERR_UNAUTHORIZE_PC = 929;
// Codes 930 to 933 have names but no texts. ErrorName(930) returns "GWERR_SECURITY", while
// ErrorText(930, any prefix) returns "** Unknown Error ** Ecode=930" and drops the prefix.
constexpr int GWERR_SECURITY = 930;
constexpr int GWERR_CONNECT = 931;
constexpr int GWERR_GW_CONFIG = 932;
// The table's rows 961 to 997 have texts but neither a constant here nor a name.
constexpr int GWERR_GW_TABLE = 933;

// Detail of a malformed server-list reply; it has neither name nor text.
constexpr int kServerListFormat = 852;

// The text that goes with a malformed packet (LE_Frame).
constexpr const char* kFrameErrorText = "Frame error, contact technical support.";

} // namespace vek::comm::code
