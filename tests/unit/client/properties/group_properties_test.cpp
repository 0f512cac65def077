// The group property window's values from reply byte tables of message 55: the number in its two
// widths, a name that fills its field, a description that fills its field or holds CR LF, the
// auto-delete flag, and the request.
#include "client/properties/group_properties.h"
#include "fake_nsk_engine.h"
#include "reply_bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::properties;
using vek::nsk::test::FakeNskEngine;
using vek::nsk::test::Reply;
using vek::nsk::test::ScriptedReply;
using vek::properties::test::Put;
namespace platform = vek::platform;

// Builds an accepted reply of the message's full size with the number as a 32-bit word, the two
// texts and a 16-bit flag word at their offsets.
std::vector<std::uint8_t> GroupReply(std::int32_t number, std::string_view name,
                                     std::string_view description, std::uint16_t flags)
{
    auto bytes = Reply(kMsgGroupProperties, kGroupReplySize);
    platform::PutBe32(bytes, kGroupNumberAt, static_cast<std::uint32_t>(number));
    Put(bytes, kGroupReplyNameAt, name);
    Put(bytes, kGroupDescriptionAt, description);
    platform::PutBe16(bytes, kGroupFlagsAt, flags);
    return bytes;
}

TEST(GroupProperties, IdWidths)
{
    // IDs up to 255 take three zero-padded digits and larger ones five: 255 gives 255, 256 gives
    // 00256, and 0 gives 000.
    const std::pair<std::int32_t, const char*> cases[] = {
        {5, "005"}, {255, "255"}, {256, "00256"}, {12345, "12345"}, {0, "000"}};
    for (const auto& [number, text] : cases)
        EXPECT_EQ(GroupIdText(number), text) << number;
}

TEST(GroupProperties, FieldsFromTheReply)
{
    // The name fills its 34 bytes exactly. The description is written with 512 bytes, of which
    // only 511 come back.
    const TGroupProperties full = GroupPropertiesFromReply(
        GroupReply(1000, std::string(34, 'N'), std::string(512, 'd'), 0x8000));
    EXPECT_EQ(full.Number, 1000);
    EXPECT_EQ(full.Name, std::string(34, 'N')) << "the name field has no NUL of its own";
    EXPECT_EQ(full.Description, std::string(511, 'd'));
    // 0x8000 sets auto-delete while 0x7FFF, with every other bit set, does not, so only the top
    // bit counts.
    EXPECT_TRUE(full.AutoDelete);

    const TGroupProperties lines =
        GroupPropertiesFromReply(GroupReply(7, "ADMIN1", "first\r\nsecond\r\n", 0x7FFF));
    EXPECT_EQ(lines.Description, "first\r\nsecond\r\n");
    EXPECT_FALSE(lines.AutoDelete);
    // A final CR LF adds no empty line, an empty line in the middle is kept, and an empty text
    // gives no lines at all.
    EXPECT_EQ(MemoLines(lines.Description), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(MemoLines(""), std::vector<std::string>{});
    EXPECT_EQ(MemoLines("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(GroupProperties, RequestAndView)
{
    FakeNskEngine engine;
    // Every request gets the same reply, so the checks on the request show what
    // ReadGroupProperties sent.
    engine.answer = [](const vek::nsk::test::SentRequest&) {
        return ScriptedReply{GroupReply(255, "SUPER", "Super group", 0x8000)};
    };
    const auto group = ReadGroupProperties(engine, "\\HOME", "SUPER");
    ASSERT_TRUE(group);
    ASSERT_EQ(engine.Codes(), (std::vector<std::uint16_t>{55}));
    EXPECT_EQ(engine.sent[0].node, "\\HOME");
    EXPECT_EQ(engine.sent[0].bytes.size(), kGroupRequestSize);
    // After the 22-byte header the request holds the group name padded with NULs to 34 bytes: 5
    // letters plus 29 zeros.
    EXPECT_EQ(std::string(engine.sent[0].bytes.begin() + 22, engine.sent[0].bytes.end()),
              std::string("SUPER") + std::string(29, '\0'));
    const TGroupPropertyView view = GroupPropertyView("SUPER", *group);
    EXPECT_EQ(view.Caption, "SUPER Group Properties");
    EXPECT_EQ(view.Group, "SUPER");
    EXPECT_EQ(view.Id, "255");
    EXPECT_EQ(view.Description, "Super group");
    EXPECT_EQ(view.AutoDelete, "Yes");

    FakeNskEngine failing;
    // An engine with no answer script yields no group.
    EXPECT_FALSE(ReadGroupProperties(failing, "\\HOME", "NONE"));
}

TEST(GroupProperties, ReportAsTextPutsEachDescriptionLineInARowOfItsOwn)
{
    const TGroupPropertyView view{"ADMIN1 Group Properties", "ADMIN1", "007", "one\r\ntwo & <b>",
                                  "No"};
    // The text report copies the description unescaped, gives each CR LF line its own doubly
    // tabbed row, and sets the rows between empty lines.
    EXPECT_EQ(GroupReportAsText(view), "ADMIN1 Group Properties\r\n"
                                       "\r\n"
                                       "\tGeneral\r\n"
                                       "\r\n"
                                       "\t\tGroup: ADMIN1\r\n"
                                       "\t\tID: 007\r\n"
                                       "\t\tDescription: \r\n"
                                       "\r\n"
                                       "\t\tone\r\n"
                                       "\t\ttwo & <b>\r\n"
                                       "\r\n"
                                       "\t\tAuto-Delete: No\r\n");
    // The HTML report escapes &, < and > and joins the description lines with <br> inside one
    // cell.
    EXPECT_EQ(GroupReportAsHtml(view),
              "<h3>ADMIN1 Group Properties</h3>\r\n"
              "<table border=\"1\" width=\"100%\">\r\n"
              "\t<tr>\r\n"
              "\t\t<th width=\"100%\">General</th>\r\n"
              "\t</tr>\r\n"
              "\t<tr>\r\n"
              "\t\t<td width=\"100%\">\r\n"
              "\t\t\t<table border=\"0\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\r\n"
              "\t\t\t\t<tr>\r\n"
              "\t\t\t\t\t<td align=\"right\">Group: </td>\r\n"
              "\t\t\t\t\t<td>ADMIN1</td>\r\n"
              "\t\t\t\t</tr>\r\n"
              "\t\t\t\t<tr>\r\n"
              "\t\t\t\t\t<td align=\"right\">ID: </td>\r\n"
              "\t\t\t\t\t<td>007</td>\r\n"
              "\t\t\t\t</tr>\r\n"
              "\t\t\t\t<tr>\r\n"
              "\t\t\t\t\t<td align=\"right\">Description: </td>\r\n"
              "\t\t\t\t\t<td>one<br>two &amp; &lt;b&gt;</td>\r\n"
              "\t\t\t\t</tr>\r\n"
              "\t\t\t\t<tr>\r\n"
              "\t\t\t\t\t<td align=\"right\">Auto-Delete: </td>\r\n"
              "\t\t\t\t\t<td>No</td>\r\n"
              "\t\t\t\t</tr>\r\n"
              "\t\t\t</table>\r\n"
              "\t\t</td>\r\n"
              "\t</tr>\r\n"
              "</table>\r\n");
}

TEST(GroupProperties, AnEmptyDescriptionGivesTwoEmptyLines)
{
    const TGroupPropertyView view{"G Group Properties", "G", "005", "", "Yes"};
    // An empty description still gets its framing: the Description line is followed by the leading
    // and trailing empty lines with no text rows between them.
    EXPECT_NE(GroupReportAsText(view).find("\t\tDescription: \r\n\r\n\r\n\t\tAuto-Delete: Yes\r\n"),
              std::string::npos)
        << GroupReportAsText(view);
}

} // namespace
