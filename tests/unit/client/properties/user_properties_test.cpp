// The user property window's values from reply byte tables of messages 53 and 75: the fields
// and their forced ends, the security texts, the OSS user id, the hidden rows and pages, and
// what each request sends.
#include "client/properties/user_properties.h"
#include "fake_nsk_engine.h"
#include "reply_bytes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace vek;
using namespace vek::properties;
using nsk::test::FakeNskEngine;
using nsk::test::Reply;
using nsk::test::ScriptedReply;

using vek::properties::test::Put;
using vek::properties::test::PutBe64;

// A nonzero update time, so the last-updated row is shown where the record carries it.
constexpr std::int64_t kUpdated = 212631249900000000; // 30 Nov 2025 08:05:00 GMT

// Builds a user-record reply of kUserRecordReplySize. All fields sit at kUserRecordAt plus their
// own offset: the three texts, the four security codes as big-endian words, and a fixed OSS
// program and directory.
std::vector<std::uint8_t> UserReply(std::string_view logon, std::string_view id,
                                    std::string_view subvol, std::array<std::uint16_t, 4> codes)
{
    auto bytes = Reply(kMsgUserRecord, kUserRecordReplySize);
    Put(bytes, kUserRecordAt + kLogonNameAt, logon);
    Put(bytes, kUserRecordAt + kUserIdAt, id);
    Put(bytes, kUserRecordAt + kDefaultSubvolAt, subvol);
    for (std::size_t i = 0; i < 4; ++i)
        platform::PutBe16(bytes, kUserRecordAt + kDefaultSecurityAt + 2 * i, codes[i]);
    Put(bytes, kUserRecordAt + kOssProgramAt, "/bin/sh");
    Put(bytes, kUserRecordAt + kOssDirectoryAt, "/home/super");
    return bytes;
}

// Builds a personnel reply holding the kind word, a name, the 64-bit update time, and each field's
// own control name, so the view can be checked field by field.
std::vector<std::uint8_t> PersonnelReply(std::uint16_t kind, std::int64_t updated)
{
    auto bytes = Reply(kMsgPersonnelRecord, kPersonnelReplySize);
    const std::size_t at = kPersonnelRecordAt;
    platform::PutBe16(bytes, at + kPersonnelRecordKindAt, kind);
    Put(bytes, at + kPersonnelRecordNameAt, "SUPER.SUPER");
    PutBe64(bytes, at + kPersonnelUpdatedAt, static_cast<std::uint64_t>(updated));
    for (std::size_t i = 0; i < kPersonnelFieldCount; ++i)
        Put(bytes, at + kPersonnelFields[i].at, kPersonnelFields[i].control);
    return bytes;
}

TEST(UserRecord, FieldsEndAtTheirLastByteAndCodesComeInThisMachinesOrder)
{
    // The 28 Ls and 18 Is each come back one shorter, as 27 and 17. The codes are written
    // big-endian and must read back as the plain numbers 0, 1, 2 and 4.
    auto bytes = UserReply(std::string(28, 'L'), std::string(18, 'I'), "$DATA.SUPER", {0, 1, 2, 4});
    // A neighbouring field runs on without a NUL: each text still ends inside its own field.
    Put(bytes, kUserRecordAt + kOssProgramAt, std::string(258, 'p'));
    Put(bytes, kUserRecordAt + kOssDirectoryAt, std::string(258, 'd'));
    const TUserRecord record = UserRecordFromReply(bytes);
    EXPECT_EQ(record.LogonName, std::string(27, 'L'));
    EXPECT_EQ(record.UserId, std::string(17, 'I'));
    EXPECT_EQ(record.DefaultSubvol, "$DATA.SUPER");
    EXPECT_EQ(record.DefaultSecurity, (std::array<std::uint16_t, 4>{0, 1, 2, 4}));
    EXPECT_EQ(record.OssProgram, std::string(257, 'p'));
    EXPECT_EQ(record.OssDirectory, std::string(257, 'd'));

    // A reply that ends inside the record leaves the rest empty, never stale bytes.
    const TUserRecord cut = UserRecordFromReply(std::span(bytes).first(kUserRecordAt + 40));
    EXPECT_EQ(cut.LogonName, std::string(27, 'L'));
    EXPECT_EQ(cut.UserId, std::string(12, 'I')) << "what arrived of it";
    EXPECT_EQ(cut.DefaultSubvol, "");
    EXPECT_EQ(cut.OssDirectory, "");
}

TEST(PersonnelRecord, EveryTextIsCutToItsFieldWidthLessOne)
{
    // The record is all 'x', so no field holds a NUL. Each text still comes back one shorter than
    // its width: the name is 33 characters, and each table field is its width minus one.
    std::vector<std::uint8_t> record(kPersonnelRecordSize, 'x');
    platform::PutBe16(record, kPersonnelRecordKindAt, 1);
    PutBe64(record, kPersonnelUpdatedAt, static_cast<std::uint64_t>(kUpdated));
    const TPersonnelRecord normal = NormalizePersonnelRecord(record);
    EXPECT_EQ(normal.Kind, 1);
    EXPECT_EQ(normal.LastUpdate, kUpdated);
    EXPECT_EQ(normal.Name, std::string(33, 'x'));
    for (std::size_t i = 0; i < kPersonnelFieldCount; ++i)
        EXPECT_EQ(normal.Texts[i].size(), kPersonnelFields[i].width - 1)
            << kPersonnelFields[i].control;
}

TEST(UserProperties, SecurityCodesShowTheirChoiceAndUnknownCodesShowAsO)
{
    // Codes 0 to 2 and 4 to 7 each have their own text. Codes 3 and 8, and 0x0100 with only its
    // high byte set, all fall back to the O text instead of an empty string.
    const std::pair<std::uint16_t, std::string> cases[] = {
        {0, "A [Local Member]"},        {1, "G [Local Owner's Group]"},
        {2, "O [Local Owner's ID]"},    {4, "N [Any User]"},
        {5, "C [Owner's Community]"},   {6, "U [Owner's ID]"},
        {7, "- [Local Super ID Only]"}, {3, "O [Local Owner's ID]"},
        {8, "O [Local Owner's ID]"},    {0x0100, "O [Local Owner's ID]"}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(UserSecurityText(code), text) << code;
}

TEST(UserProperties, OssUidOnlyForANumericIdentifier)
{
    // A "high,low" pair of numbers becomes high × 256 + low: 255,255 gives 65535 and 1,2 gives
    // 258. A name, an empty string or letters give no uid.
    EXPECT_EQ(OssUidText("255,255"), "65535");
    EXPECT_EQ(OssUidText("1,2"), "258");
    EXPECT_EQ(OssUidText("SUPER.SUPER"), "");
    EXPECT_EQ(OssUidText(""), "");
    EXPECT_EQ(OssUidText("abc"), "");
}

TEST(UserProperties, UserWithPersonnelRecordShowsEverythingAndOpensOnPersonal)
{
    FakeNskEngine engine;
    engine.answer = [](const nsk::test::SentRequest& r) {
        if (r.code == kMsgUserRecord)
            return ScriptedReply{UserReply("SUPER.SUPER", "255,255", "$DATA.SUPER", {0, 1, 7, 3})};
        return ScriptedReply{PersonnelReply(0, kUpdated)};
    };
    // Loading sends 53 and then 75 to the node. The first request carries the logon name in 12
    // bytes at offset 22, ending in a NUL. The second has a big-endian word of 0 at 22 for a user
    // and the name at 24.
    const TUserPropertyView view = LoadUserPropertyView(engine, "\\HOME", "SUPER.SUPER", false);

    ASSERT_EQ(engine.Codes(), (std::vector<std::uint16_t>{53, 75}));
    EXPECT_EQ(engine.sent[0].node, "\\HOME");
    EXPECT_EQ(engine.sent[0].bytes.size(), kUserRecordRequestSize);
    EXPECT_EQ(std::string(engine.sent[0].bytes.begin() + 22, engine.sent[0].bytes.begin() + 34),
              std::string("SUPER.SUPER", 12));
    EXPECT_EQ(engine.sent[1].bytes.size(), kPersonnelRequestSize);
    EXPECT_EQ(platform::GetBe16(engine.sent[1].bytes, 22), 0);
    EXPECT_EQ(std::string(engine.sent[1].bytes.begin() + 24, engine.sent[1].bytes.begin() + 35),
              "SUPER.SUPER");

    // The subvolume gains the node prefix, and the codes 0, 1, 7 and 3 map to A, G, -, and O (the
    // fallback for 3). A personnel record of kind 0 makes the type User and shows the pages. Its
    // texts are taken as they arrived.
    EXPECT_EQ(view.Caption, "\\HOME.SUPER.SUPER Personal Properties");
    EXPECT_EQ(view.TypeText, "User");
    EXPECT_EQ(view.TypePicture, "IDB_32_USER");
    EXPECT_EQ(view.LogonName, "SUPER.SUPER");
    EXPECT_EQ(view.UserId, "255,255");
    EXPECT_EQ(view.DefaultSubvol, "\\HOME.$DATA.SUPER");
    EXPECT_EQ(view.Security,
              (std::array<std::string, 4>{"A [Local Member]", "G [Local Owner's Group]",
                                          "- [Local Super ID Only]", "O [Local Owner's ID]"}));
    EXPECT_EQ(view.OssUid, "65535");
    EXPECT_EQ(view.OssProgram, "/bin/sh");
    EXPECT_EQ(view.OssDirectory, "/home/super");
    EXPECT_TRUE(view.PersonnelPages);
    EXPECT_TRUE(view.LastUpdatedVisible);
    EXPECT_EQ(view.LastUpdated, "11/30/2025 8:05:00 AM");
    EXPECT_EQ(view.Personnel[0], "txtEeName");
    EXPECT_EQ(view.Personnel[21], "memNotes");
    // A successful load shows no message box.
    EXPECT_TRUE(engine.messages.boxes.empty());
}

TEST(UserProperties, AliasWithoutPersonnelRecordHidesPagesAndLastUpdated)
{
    FakeNskEngine engine;
    engine.answer = [](const nsk::test::SentRequest& r) {
        // For an alias the word at 22 of request 75 becomes 1. A failed personnel reply hides the
        // pages and the last-updated row. A blank "  " subvolume gives an empty text, not the node
        // prefix alone, and a non-numeric id gives no OSS uid.
        if (r.code == kMsgUserRecord)
            return ScriptedReply{UserReply("john.smith-2", "JOHN", "  ", {0, 0, 0, 0})};
        return ScriptedReply{{}, false};
    };
    const TUserPropertyView view = LoadUserPropertyView(engine, "\\HOME", "john.smith-2", true);
    ASSERT_EQ(engine.sent.size(), 2u);
    EXPECT_EQ(platform::GetBe16(engine.sent[1].bytes, 22), 1) << "75 asks for an alias";
    EXPECT_EQ(view.TypeText, "Alias");
    EXPECT_EQ(view.TypePicture, "IDB_32_ALIAS");
    EXPECT_FALSE(view.PersonnelPages);
    EXPECT_FALSE(view.LastUpdatedVisible);
    EXPECT_EQ(view.DefaultSubvol, "") << "a blank subvolume is no \\HOME. alone";
    EXPECT_EQ(view.OssUid, "") << "a name is no number";
}

TEST(UserProperties, PersonnelKindDecidesTheTypeAndAZeroTimeHidesTheRow)
{
    // Kind 1 makes the type Alias even though the alias argument is false, so the record's kind
    // wins. The pages still show because a record exists, while a zero time hides the row and
    // leaves its text empty.
    const TPersonnelRecord alias{1, "X", 0, {}};
    const TUserPropertyView view = UserPropertyView("\\HOME", "X", false, TUserRecord{}, alias);
    EXPECT_EQ(view.TypeText, "Alias");
    EXPECT_TRUE(view.PersonnelPages);
    EXPECT_FALSE(view.LastUpdatedVisible);
    EXPECT_EQ(view.LastUpdated, "");
}

TEST(UserProperties, FailedUserRecordKeepsTheRequestedNameAndEmptyFields)
{
    // When the user record fails, the caption and logon fall back to the requested name. The type
    // stays User and the personnel pages stay hidden.
    FakeNskEngine engine; // every request fails
    const TUserPropertyView view = LoadUserPropertyView(engine, "\\HOME", "NOBODY.HERE", false);
    EXPECT_EQ(view.Caption, "\\HOME.NOBODY.HERE Personal Properties");
    EXPECT_EQ(view.LogonName, "NOBODY.HERE");
    EXPECT_EQ(view.UserId, "");
    EXPECT_EQ(view.Security[0], "");
    EXPECT_EQ(view.OssProgram, "");
    EXPECT_EQ(view.TypeText, "User");
    EXPECT_FALSE(view.PersonnelPages);
}

} // namespace
