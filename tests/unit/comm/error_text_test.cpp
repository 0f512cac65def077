// Tests of the error names and texts (VC_Message, VC_ECodeName) and of the status record that
// VC_Error composes from a connection's error fields.
#include "DavUvavX.h"
#include "comm/connection/comm_status.h"
#include "comm/error_codes.h"
#include "comm/error_text.h"
#include "fake_gateway.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace vek::comm::test {
namespace {

std::string MessageOf(std::uint16_t code)
{
    // The buffer is far larger than any expected text, so a false return, meaning the text was
    // cut, is recorded as a failure tagged with the code; the text is still returned so the
    // caller's comparison runs as well.
    char buf[300];
    EXPECT_TRUE(VC_Message(code, buf, sizeof buf)) << code;
    return buf;
}

std::string NameOf(std::uint16_t code)
{
    // Same as MessageOf but for the name lookup: a cut name fails here, and the possibly cut name
    // is still returned for comparison.
    char buf[300];
    EXPECT_TRUE(VC_ECodeName(code, buf, sizeof buf)) << code;
    return buf;
}

// One expected pair per code; a trailing blank inside a name string is part of the expected value.
struct CodeRow {
    std::uint16_t code;
    const char* message; // as VC_Message gives it
    const char* name;    // as VC_ECodeName gives it
};

// Rows from every group: both ends of each group and of each separator, every odd spelling,
// the stray blanks and the names that end in a blank.
constexpr CodeRow kRows[] = {
    {0, "Ecode=0=  OK", "LE_OK"},
    {1, "Ecode=1=  Call failed.", "LE_Call_failed"},
    {5, "Ecode=5=  No name registered yet.", "LE_No_Names"},
    {8, "Ecode=8=  Send Error.", "LE_Send_Error"},
    {9, "Ecode=9=  No data availiable.", "LE_No_Data"},
    {13, "Ecode=13= Receive busy.", "LE_Rcv_Busy"},
    {19, "Ecode=19= No Tacl,Invalid Userid or Password.", "LE_NoTacl"},
    {23, "Ecode=23= Bad Handle.", "LE_BadHandle"},
    {25, "Ecode=25= Range Error.", "LE_Range"},
    {27, "Ecode=27= Send Ack (Asy Only)", "LE_SendAck"},
    {28, "Ecode=28= Send Nak (Asy only)", "LE_SendNack"},
    {30, "Ecode=30= Call Winsock.DLL routine on error.", "LE_WinSockError"},
    {38, "Ecode=38= Paramater error in INI file", "LE_Param"},
    {45, "Ecode=45= Comm device in use", "LE_DeviceInUse"},
    {801, "Ecode=801=Invalid Tcp/Ip Address", "VCERR_INVALID_IP_ADDR "},
    {803, "Ecode=803=Asy Resource parameter error", "VCERR_ASY_RESOURCE_PARAM"},
    {806, "Ecode=806=Davuvav.DLL internal error", "VCERR_INTERNAL"},
    {808, "Ecode=808=Tcp receive buffer overrun", "VCERR_PBUF_OVRRUN "},
    {817, "Ecode=817=Host S/W (DURAV/ZIVIDOV) error", "VCERR_HOST_ERROR"},
    {822, "Ecode=822=Connection timeout", "VCERR_CONN_TIMEOUT"},
    {830, "Ecode=830=Invalid Tandem port number", "VCERR_INVALID_HOST_PORT_NO"},
    {843, "Ecode=843=Load winsock.dll failed", "VCERR_LWWINSOCK_FAILED"},
    {851, "Ecode=851=Zoruvi option_async is Off", "VCERR_GW_CFG_ASYNCH_OFF "},
    {901, "Ecode=901=Invalid packet size in connect request", "GWERR_CONN_PACKET_SIZE"},
    {902, "Ecode=902=Bad State", "GWERR_BAD_STATE "},
    {908, "Ecode=908=Sesion not logon yet", "GWERR_NOT_LOGON "},
    {910, "Ecode=910=Write Server faioed", "GWERR_WRITE_SVR_FAILED"},
    {911, "Ecode=911=WrirteRead server failed", "GWERR_WR_SVR_FAILED "},
    {914, "Ecode=914=Server Error", "GWERR_SVR_ERROR "},
    {915, "Ecode=915=DAVUVAV.DLL s/W version not supported", "GWERR_PC_VERSION"},
    {920, "Ecode=920=No more DURAV session availiable", "GWERR_NO_MORE_SESSION"},
    {929, "Ecode=929=Unauthorized PC NETBIOS name or IP Address", "GWERR_UNAUTHORIZE_PC"},
    {930, "** Unknown Error ** Ecode=930", "GWERR_SECURITY"},
    {933, "** Unknown Error ** Ecode=933", "GWERR_GW_TABLE"},
    {961, "Ecode=961=Process_Create_(1)file system error", "** Unknown EcodeName961"},
    {975, "Ecode=975=Process_Create_(15)No PCB availiable)", "** Unknown EcodeName975"},
    {976, "Ecode=976=Process_Create_(16)Allocate virtal addr", "** Unknown EcodeName976"},
    {977, "Ecode=977=Process_Create_(17)unlicened privileged prg", "** Unknown EcodeName977"},
    {978, "Ecode=978=Process_Create_(18)Library confict", "** Unknown EcodeName978"},
    {983, "Ecode=983=Process_Create_(23) not Used", "** Unknown EcodeName983"},
    {995, "Ecode=995=Process_Create_(35)", "** Unknown EcodeName995"},
    {997, "Ecode=997=Process_Create_(37)Child's PFS error", "** Unknown EcodeName997"},
    {10004, "Ecode=10004=  Interrupted system call.", "** Unknown EcodeName10004"},
    {10009, "Ecode=10009=  Bad file number\t\t\t\t  .", "** Unknown EcodeName10009"},
    {10038, "Ecode=10038=  Socket operation on non:{ socket.", "** Unknown EcodeName10038"},
    {10040, "Ecode=10040=   Message too long.", "** Unknown EcodeName10040"},
    {10049, "Ecode=10049=  Can't assign requested address.", "** Unknown EcodeName10049"},
    {10050, "Ecode=10050=   Network is down.", "** Unknown EcodeName10050"},
    {10054, "Ecode=10054=  Connection reset by peer.", "** Unknown EcodeName10054"},
    {10060, "Ecode=10060=   Connection timed out.", "** Unknown EcodeName10060"},
    {10061, "Ecode=10061=  Connection refused.", "** Unknown EcodeName10061"},
    {10070, "Ecode=10070=   Stale NFS file handle.", "** Unknown EcodeName10070"},
    {10093, "Ecode=10093=  Winsock not loaded yet.", "** Unknown EcodeName10093"},
    {11001, "Ecode=11001=  Host not found.", "** Unknown EcodeName11001"},
    {11002,
     "Ecode=11002=  Non-authoritative err_text 'Host not founderr_text'try again or check DNS "
     "setup.",
     "** Unknown EcodeName11002"},
    {11004, "Ecode=11004=  Valid name, no data record, check DNS setup.",
     "** Unknown EcodeName11004"},
};

// Streaming the code into each check makes a failure name its row. Rows such as 930, which has a
// name but the unknown-text message, and 961, which has a text but the unknown name, show that the
// text and the name are looked up separately.
TEST(ErrorText, SampledCodesGiveTheirExactTextAndName)
{
    for (const CodeRow& r : kRows) {
        EXPECT_EQ(MessageOf(r.code), r.message) << r.code;
        EXPECT_EQ(NameOf(r.code), r.name) << r.code;
    }
}

TEST(ErrorText, CodesWithoutNameOrTextAreReportedAsUnknown)
{
    // Gaps inside the local codes, the server-list format detail, and codes just outside each
    // group.
    for (const std::uint16_t code :
         {6, 7, 10, 11, 12, 24, 26, 852, 46, 800, 900, 934, 960, 998, 10003, 10005, 11005, 65535}) {
        // Both fallbacks end with the decimal code: for 852 they are "** Unknown Error **
        // Ecode=852" and "** Unknown EcodeName852".
        EXPECT_EQ(MessageOf(code), "** Unknown Error ** Ecode=" + std::to_string(code));
        EXPECT_EQ(NameOf(code), "** Unknown EcodeName" + std::to_string(code));
    }
}

// Every code of the 16-bit space, counted by group: a row lost, doubled, moved into another
// group or given the wrong kind of entry changes a count.
TEST(ErrorText, EachGroupHoldsItsNamesAndTexts)
{
    // An inclusive code range, with how many of its codes must have a name and how many a text.
    struct Group {
        unsigned first, last, names, texts;
    };
    // For example, 901..933 spans 33 codes, all named but only 29 with a text, which fits 930 and
    // 933 above having names without texts; 10004..11004 spans 1001 codes yet holds just 50 texts
    // and no names.
    constexpr Group kGroups[] = {
        {0, 45, 39, 39},   {801, 851, 51, 51},    {901, 933, 33, 29},
        {961, 997, 0, 37}, {10004, 11004, 0, 50},
    };
    std::array<unsigned, std::size(kGroups)> names{}, texts{};
    unsigned trailingBlank = 0;
    // The counter is unsigned rather than uint16_t so it can pass 0xFFFF and end the loop; a
    // 16-bit counter would wrap to 0 and never stop.
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        const auto c = static_cast<std::uint16_t>(code);
        const std::string name = ErrorName(c);
        // A code counts as named or texted only when its result lacks the unknown prefix.
        const bool named = !name.starts_with("** Unknown EcodeName");
        const bool texted = !ErrorText(c, "").starts_with("** Unknown Error");
        // A bool adds 0 or 1, so this counts named codes whose name ends in a blank, over the
        // whole 16-bit space.
        trailingBlank += named && name.ends_with(' ');
        bool inGroup = false;
        // The ranges do not overlap, so each code raises at most one group's counts.
        for (std::size_t g = 0; g < std::size(kGroups); ++g)
            if (code >= kGroups[g].first && code <= kGroups[g].last) {
                names[g] += named;
                texts[g] += texted;
                inGroup = true;
            }
        // Any code outside every range must be unknown both ways.
        if (!inGroup) {
            EXPECT_FALSE(named) << code;
            EXPECT_FALSE(texted) << code;
        }
    }
    for (std::size_t g = 0; g < std::size(kGroups); ++g) {
        EXPECT_EQ(names[g], kGroups[g].names) << kGroups[g].first;
        EXPECT_EQ(texts[g], kGroups[g].texts) << kGroups[g].first;
    }
    // The 34 counted here include the trailing-blank names in kRows, such as 801 and 902.
    EXPECT_EQ(trailingBlank, 34u);
}

TEST(ErrorText, NamedConstantsMatchTheirNames)
{
    EXPECT_EQ(ErrorName(code::LE_DeviceInUse), "LE_DeviceInUse");
    EXPECT_EQ(ErrorName(code::VCERR_INV_TIMEOUT_VALUE), "VCERR_INV_TIMEOUT_VALUE ");
    EXPECT_EQ(ErrorName(code::GWERR_UNAUTHORIZE_PC), "GWERR_UNAUTHORIZE_PC");
    EXPECT_EQ(ErrorName(code::GWERR_GW_TABLE), "GWERR_GW_TABLE");
    // The unknown name carries 852, so the constant's value is 852 and it has no name entry.
    EXPECT_EQ(ErrorName(code::kServerListFormat), "** Unknown EcodeName852");
}

TEST(ErrorText, OutTextsAreCutToTheRoomAndSayWhenTheyWere)
{
    // fn is either export; room is the buffer size passed in, counting the terminator; whole is
    // the expected return, true only when the full text fit.
    struct Case {
        bool (*fn)(uint16_t, char*, uint16_t);
        std::uint16_t code;
        std::uint16_t room;
        const char* expected; // nullptr: nothing written
        bool whole;
    };
    // Tracing code 0, whose text "Ecode=0=  OK" has 12 characters: room 13 holds it plus the
    // terminator and returns true; room 12 keeps 11 characters and returns false; room 1 holds
    // only the terminator; room 0 writes nothing at all.
    const Case cases[] = {
        {VC_Message, 0, 0, nullptr, false},
        {VC_Message, 0, 1, "", false},
        {VC_Message, 0, 10, "Ecode=0= ", false},
        {VC_Message, 0, 12, "Ecode=0=  O", false},
        {VC_Message, 0, 13, "Ecode=0=  OK", true},
        {VC_Message, 6, 5, "** U", false},
        {VC_ECodeName, 0, 0, nullptr, false},
        {VC_ECodeName, 0, 1, "", false},
        {VC_ECodeName, 0, 5, "LE_O", false},
        {VC_ECodeName, 0, 6, "LE_OK", true},
        {VC_ECodeName, 801, 22, "VCERR_INVALID_IP_ADDR", false},
        {VC_ECodeName, 801, 23, "VCERR_INVALID_IP_ADDR ", true},
        {VC_ECodeName, 6, 21, "** Unknown EcodeName", false},
        {VC_ECodeName, 6, 22, "** Unknown EcodeName6", true},
    };
    for (const Case& c : cases) {
        // Every byte starts as '#', so an untouched byte shows a write stopped; the largest room,
        // 23, leaves a marker byte within the 32.
        std::array<char, 32> buf;
        buf.fill('#');
        EXPECT_EQ(c.fn(c.code, buf.data(), c.room), c.whole) << c.code << " room " << c.room;
        if (!c.expected) {
            EXPECT_EQ(buf[0], '#') << "room 0 writes nothing";
            continue;
        }
        EXPECT_STREQ(buf.data(), c.expected) << c.code << " room " << c.room;
        // The byte at index room is one past the space granted and must still hold the marker.
        EXPECT_EQ(buf[c.room], '#') << "written past the room: " << c.code << " room " << c.room;
    }
    // A null buffer returns false even with room given.
    EXPECT_FALSE(VC_Message(0, nullptr, 10));
    EXPECT_FALSE(VC_ECodeName(0, nullptr, 10));
}

// ---- The status record ----------------------------------------------------------------------

std::string RecordText(const TCommStatus& s)
{
    // Uses TextLength rather than a terminator, so bytes after the length are ignored whatever
    // they hold.
    return std::string(s.Text, s.TextLength);
}

TCommStatus Fill(const TcpPort& p)
{
    TCommStatus s;
    // The 0xA5 fill makes any field FillCommStatus leaves unset show as a pattern instead of a
    // zero that might happen to match.
    std::memset(&s, 0xA5, sizeof s);
    FillCommStatus(p, s);
    return s;
}

TEST(CommStatus, TextIsComposedFromTheErrorFields)
{
    struct Case {
        const char* name;
        std::int32_t winsockError, ecode, detail;
        const char* message;
        const char* text;
    };
    // The record is the stored message, then a socket-error line only when that error is nonzero,
    // then the code line always, then a detail line only when the detail is nonzero and differs
    // from the socket error (the second case has detail 10061 and no detail line). Each line takes
    // the VC_Message text with "Ecode=" replaced by its label and a colon: "Ecode=830=Invalid
    // Tandem port number" becomes "Detail:830=Invalid Tandem port number". An unknown text has no
    // such prefix and is appended whole.
    const Case cases[] = {
        {"no error", 0, 0, 0, "", "\r\nEcode:0=  OK"},
        {"refused connect: the detail is the socket error", 10061, 30, 10061, "Connect failed. ",
         "Connect failed. \r\nWinsock Error:10061=  Connection refused."
         "\r\nEcode:30= Call Winsock.DLL routine on error."},
        {"socket error and a detail of its own", 10061, 30, 832, "Refused. ",
         "Refused. \r\nWinsock Error:10061=  Connection refused."
         "\r\nEcode:30= Call Winsock.DLL routine on error."
         "\r\nDetail:832=Socket connection refused"},
        {"library detail", 0, 29, 808, "Frame error, contact technical support.",
         "Frame error, contact technical support.\r\nEcode:29= Frame Error."
         "\r\nDetail:808=Tcp receive buffer overrun"},
        {"detail without a text", 0, 29, 852, " ServerList Rpy Format Error",
         " ServerList Rpy Format Error\r\nEcode:29= Frame Error."
         "\r\nDetail:** Unknown Error ** Ecode=852"},
        {"gateway code as the error code, no detail", 0, 926, 0, "Wait",
         "Wait\r\nEcode:926=DURAV config entry missing"},
        {"host process-creation detail", 0, 36, 975, "",
         "\r\nEcode:36= Tandem Host Error.\r\nDetail:975=Process_Create_(15)No PCB availiable)"},
        {"only the low 16 bits of the codes count", 0, 0x10017, 0x1033E, "",
         "\r\nEcode:23= Bad Handle.\r\nDetail:830=Invalid Tandem port number"},
        {"codes print unsigned", 0, 0xFFFF, 0, "", "\r\nEcode:** Unknown Error ** Ecode=65535"},
    };
    for (const Case& c : cases) {
        TcpPort p;
        p.winsockError = c.winsockError;
        p.ecode = c.ecode;
        p.detail = c.detail;
        p.errorMessage = c.message;
        const TCommStatus s = Fill(p);
        EXPECT_EQ(RecordText(s), c.text) << c.name;
        // Ecode is a signed 16-bit field, so 0xFFFF is stored as -1 while the text shows 65535.
        EXPECT_EQ(s.Ecode, static_cast<std::int16_t>(c.ecode)) << c.name;
        EXPECT_EQ(s.Detail, static_cast<std::uint16_t>(c.detail)) << c.name;
    }
}

TEST(CommStatus, CopiesTheStatusWords)
{
    TcpPort p;
    p.readStatus = ReadStatus::TextCut;
    p.writeStatus = WriteStatus::TimedOut;
    p.openStatus = OpenStatus::Opened;
    p.connStatus = ConnStatus::StartingOrFailed;
    const TCommStatus s = Fill(p);
    // Each status word holds the enumerator's numeric value.
    EXPECT_EQ(s.ReadStatus, 3);
    EXPECT_EQ(s.WriteStatus, 2);
    EXPECT_EQ(s.OpenStatus, 5);
    EXPECT_EQ(s.ConnStatus, 4);
}

TEST(CommStatus, TextIsCutTo255Characters)
{
    const std::string tail = "\r\nEcode:0=  OK"; // 14 characters
    // The tail has 14 characters, so a 241-character message exactly fills 255; at 242 the whole
    // is 256 and the final character of the tail is dropped.
    for (const std::size_t length : {241u, 242u, 300u, 1000u}) {
        TcpPort p;
        p.errorMessage = std::string(length, 'x');
        const TCommStatus s = Fill(p);
        const std::string whole = p.errorMessage + tail;
        EXPECT_EQ(s.TextLength, std::min<std::size_t>(whole.size(), 255)) << length;
        EXPECT_EQ(RecordText(s), whole.substr(0, 255)) << length;
        // The cut applies to the record alone; the port's stored message is left untouched.
        EXPECT_EQ(p.errorMessage.size(), length) << "the stored text stays as it was";
    }
}

// Through the export: a refused connect keeps its slot, and its record is the same every time.
class CommStatusExport : public CommTest {};

TEST_F(CommStatusExport, RepeatedCallsGiveTheSameRecordAndBadHandlesLeaveItAlone)
{
    // With fail set, FakeConnector::Open stores socket error 10061, code 30 and detail 832 with
    // its message, and reports failure.
    connector.fail = true;
    VC_HANDLE h = 0;
    ASSERT_FALSE(VC_Connect("test.ini", VC_COMTYPE_TCP, &h));
    // The failed connect still yields a handle below 16; 16 is used below as the first
    // out-of-range handle.
    ASSERT_LT(h, 16);
    TCommStatus first, second;
    std::memset(&first, 0, sizeof first);
    // Different fill patterns for the two records mean equal bytes up to the end of the text prove
    // both calls wrote that whole span; bytes past TextLength are not compared.
    std::memset(&second, 0xFF, sizeof second);
    ASSERT_TRUE(VC_Error(h, &first));
    ASSERT_TRUE(VC_Error(h, &second));
    EXPECT_EQ(std::memcmp(&first, &second, offsetof(TCommStatus, Text) + first.TextLength), 0);
    EXPECT_EQ(first.Ecode, 30);
    EXPECT_EQ(first.Detail, 832);
    EXPECT_EQ(RecordText(first),
              "Connect failed, socket connection refused,contact your system administrator. "
              "\r\nWinsock Error:10061=  Connection refused."
              "\r\nEcode:30= Call Winsock.DLL routine on error."
              "\r\nDetail:832=Socket connection refused");

    // A negative handle, the unused slot after h, and 16 must each make VC_Error return false
    // without writing the record.
    for (const VC_HANDLE bad : {VC_HANDLE(-1), VC_HANDLE(h + 1), VC_HANDLE(16)}) {
        TCommStatus kept = first;
        EXPECT_FALSE(VC_Error(bad, &kept)) << bad;
        EXPECT_EQ(std::memcmp(&kept, &first, sizeof kept), 0) << bad;
    }
}

} // namespace
} // namespace vek::comm::test
