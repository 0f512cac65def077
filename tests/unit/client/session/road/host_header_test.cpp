// The request and reply headers as bytes, and the request-trace templates.
#include "client/session/road/host_header.h"
#include "client/session/road/trace_templates.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <vector>

namespace {

using namespace vek::session;
using Bytes = std::vector<std::uint8_t>;

// Reads two hex digits at a time, skipping spaces before each pair, and stops when fewer than two
// characters remain. For example, "4B56 0001" gives 0x4B, 0x56, 0x00, 0x01.
Bytes Hex(const char* hex)
{
    Bytes out;
    for (const char* p = hex; p[0] && p[1]; p += 2) {
        while (*p == ' ')
            ++p;
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
    }
    return out;
}

TEST(HostHeader, RequestHeadersAsBytes)
{
    // The 22-byte header holds the product code 4B56, the big-endian message code, 4 bytes of
    // value, a 10-byte node field and 4 zero bytes. For example, 6002 is 0x1772 and 7012 is
    // 0x1B64.
    const struct {
        std::uint16_t code;
        const char* node;
        const char* bytes;
    } rows[] = {
        {1, "", "4B56 0001 00000000 00000000000000000000 0000 0000"},
        {6002, "\\SYS2", "4B56 1772 00000000 5C535953320000000000 0000 0000"},
        // A 12-character node keeps its first 10, with no terminator.
        {7012, "\\ABCDEFGHIJK", "4B56 1B64 00000000 5C414243444546474849 0000 0000"},
    };
    for (const auto& row : rows) {
        // The buffer is filled with 0xEE so that any byte past the 22-byte header that gets
        // changed shows up.
        Bytes buffer(30, 0xEE);
        InitRequestHeader(buffer, kProductCode, row.node, 0, row.code);
        Bytes expected = Hex(row.bytes);
        expected.resize(30, 0xEE); // the body is left alone
        EXPECT_EQ(buffer, expected) << row.node;
        EXPECT_EQ(MessageCodeOf(buffer), row.code);
    }
    // A buffer one byte short of a header is left untouched, and its node field reads as empty.
    Bytes shortBuffer(21, 0xEE);
    InitRequestHeader(shortBuffer, kProductCode, "\\X", 0, 1);
    EXPECT_EQ(shortBuffer, Bytes(21, 0xEE));
    EXPECT_EQ(NodeFieldOf(shortBuffer), "");
}

TEST(HostHeader, TheValueAt4IsWrittenInThisMachinesOrder)
{
    // The 4-byte value is copied in the host machine's byte order, unlike the code, so it is
    // compared with the value's own bytes.
    Bytes buffer(22);
    InitRequestHeader(buffer, kProductCode, "", 0x01020304, 2);
    const std::uint32_t value = 0x01020304;
    EXPECT_TRUE(std::equal(buffer.begin() + 4, buffer.begin() + 8,
                           reinterpret_cast<const std::uint8_t*>(&value)));
}

TEST(HostHeader, ReplyStatusTextOffsetAndText)
{
    // In a reply, bytes 8..9 give the text offset and bytes 10..11 give the status.
    const struct {
        const char* bytes;
        std::uint16_t status;
        std::uint16_t offset;
        const char* text;
    } rows[] = {
        {"0000 0001 00000000 0016 0000 00000000000000000000", 0, 22, ""},
        {"0000 0001 00000000 0016 0056 00000000000000000000 2045787069726564200041", 86, 22,
         "Expired"},
        {"0000 0001 00000000 0018 005E 00000000000000000000 41424344", 94, 24, "CD"},
        {"0000 0001 00000000 00FF 0001 00000000000000000000", 1, 255, ""},
        {"0000 0001 0000", 0, 0, ""},
    };
    for (const auto& row : rows) {
        const Bytes reply = Hex(row.bytes);
        const ReplyStatus rs = ParseReplyStatus(reply);
        EXPECT_EQ(rs.status, row.status) << row.bytes;
        EXPECT_EQ(rs.textOffset, row.offset) << row.bytes;
        EXPECT_EQ(ReplyText(reply, rs.textOffset), row.text) << row.bytes;
    }
}

TEST(HostHeader, HostTextsAreLatin1)
{
    // The Latin-1 byte E9 becomes the two-byte UTF-8 sequence C3 A9, and ASCII passes through
    // unchanged.
    EXPECT_EQ(HostTextToUtf8("Caf\xE9 <ok>"), "Caf\xC3\xA9 <ok>");
}

TEST(TraceTemplates, FillTakesOnlyPercentSAndNeverMoreThanItHas)
{
    const std::array<std::string, 2> texts{"\\SYS2", "SUPER.OPER"};
    const struct {
        const char* format;
        const char* result; // null: does not fit
    } rows[] = {
        {"Logon to %s as %s", "Logon to \\SYS2 as SUPER.OPER"},
        {"100%% of %s", "100% of \\SYS2"},
        {"%s %s %s", nullptr},
        {"%d on %s", nullptr},
        {"%n", nullptr},
        {"trailing %", nullptr},
        {"plain", "plain"},
    };
    for (const auto& row : rows) {
        const auto filled = TraceTemplates::Fill(row.format, texts);
        if (row.result == nullptr)
            EXPECT_FALSE(filled) << row.format;
        else
            EXPECT_EQ(filled.value_or("?"), row.result) << row.format;
    }
}

TEST(TraceTemplates, RequestsRenderFromTheirCodesTemplateWithoutPasswords)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vek-trace-XXXXXX").string();
    // mkdtemp replaces the XXXXXX with a fresh folder that only this test uses.
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    const auto file = folder / "DavUvavX.cmd";
    // Three lines start with five digits and '='; the fourth is not a template and is skipped, so
    // Count is 3. The CRLF ending of the first line is stripped like a plain LF.
    std::ofstream(file) << "00001=Logon to %s as %s %s\r\n"
                           "00010=  Node info %s  \n"
                           "07001=%s %s %s %s %s %s\n"
                           "not a template line\n";
    TraceTemplates templates;
    ASSERT_TRUE(templates.Load(file));
    EXPECT_EQ(templates.Count(), 3u);

    Bytes logon(262);
    InitRequestHeader(logon, kProductCode, "\\SYS2", 0, 1);
    const std::string name = "SUPER.OPER", password = "secret";
    std::copy(name.begin(), name.end(), logon.begin() + 32);
    std::copy(password.begin(), password.end(), logon.begin() + 93);
    // Three placeholders for two texts: filled again with the node and four empty texts.
    EXPECT_EQ(templates.Render(logon), "Logon to \\SYS2 as");
    logon[0] = 0;

    Bytes info(22);
    InitRequestHeader(info, kProductCode, "\\SYS3", 0, 10);
    // The spaces around the template are trimmed from the rendered line.
    EXPECT_EQ(templates.Render(info), "Node info \\SYS3");

    Bytes change(22);
    InitRequestHeader(change, kProductCode, "\\SYS3", 0, 7001);
    EXPECT_EQ(templates.Render(change), ""); // six placeholders fit neither filling

    // Code 68 has no template, so it renders as empty. Loading a missing file fails.
    InitRequestHeader(change, kProductCode, "\\SYS3", 0, 68);
    EXPECT_EQ(templates.Render(change), "");
    EXPECT_FALSE(templates.Load(folder / "missing.cmd"));
    std::filesystem::remove_all(folder);
}

TEST(TraceTemplates, TheShippedFileTracesTheLogonWithNodeAndNameOnly)
{
    // The folder of the shipped file comes from the environment, and the test fails at once
    // without it.
    const char* bin = std::getenv("VEK_TEST_BIN");
    ASSERT_NE(bin, nullptr);
    const std::filesystem::path file = std::filesystem::path(bin) / "DavUvavX.cmd";
    TraceTemplates templates;
    ASSERT_TRUE(templates.Load(file));
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Each line of the shipped file must be exactly five digits, then '=', then a template.
        ASSERT_GT(line.size(), 6u) << line;
        EXPECT_EQ(line.find_first_not_of("0123456789"), 5u) << line;
        EXPECT_EQ(line[5], '=') << line;
    }
    Bytes logon(262);
    InitRequestHeader(logon, kProductCode, "\\SYS2", 0, 1);
    const std::string name = "SUPER.OPER", password = "secret";
    std::copy(name.begin(), name.end(), logon.begin() + 32);
    std::copy(password.begin(), password.end(), logon.begin() + 93);
    const std::string line = templates.Render(logon);
    EXPECT_NE(line.find("\\SYS2"), std::string::npos) << line;
    EXPECT_NE(line.find("SUPER.OPER"), std::string::npos) << line;
    // The rendered logon shows the node and the name, but never the password at offset 93.
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

} // namespace
