// The user side's host messages as bytes: the lookup of one identifier, the three list requests
// with their continuation words and resume keys page after page, the entries of each list, and
// the administrative-group test.
#include "client/nsk/users/user_messages.h"
#include "platform/text/byte_order.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vek::nsk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies n raw bytes from offset `at`, including embedded zeros, so a field can be compared with
// its padding. The caller keeps at + n within the buffer.
std::string Text(const Bytes& b, std::size_t at, std::size_t n)
{
    return std::string(reinterpret_cast<const char*>(b.data() + at), n);
}

// The name field is 44 bytes from offset 22. A 50-character name is cut to 44 with no terminator,
// and byte 66 after it stays zero. In the reply, a full 44-byte field reads back as 43 characters.
// Group and user are single bytes at 66 and 67, and kind is big-endian at 68. A 69-byte reply ends
// inside the kind, so kind reads as 0.
TEST(LookupMessage, NameGoesAtItsPlaceCutTo44AndTheReplyIsReadWithinWhatArrived)
{
    const Bytes request = LookupRequest("SUPER.SUPER");
    EXPECT_GE(request.size(), kLookupRequestSize);
    EXPECT_EQ(Text(request, 22, 12), std::string("SUPER.SUPER\0", 12));
    // "SUPER.SUPER" takes 11 bytes, so the other 33 of the 44 must be zero.
    EXPECT_EQ(Text(request, 22, 44), std::string("SUPER.SUPER") + std::string(33, '\0'));
    const Bytes longName = LookupRequest(std::string(50, 'A'));
    EXPECT_EQ(Text(longName, 22, 44), std::string(44, 'A'));
    EXPECT_EQ(longName[66], 0) << "nothing past the name field";

    Bytes reply(kLookupReplySize, 0);
    std::memset(reply.data() + 22, 'N', 44); // fills the whole field: the last byte is dropped
    reply[66] = 8;
    reply[67] = 1;
    platform::PutBe16(reply, 68, 2);
    const TLookupReply read = ParseLookupReply(reply);
    EXPECT_EQ(read.name, std::string(43, 'N'));
    EXPECT_EQ(read.group, 8);
    EXPECT_EQ(read.user, 1);
    EXPECT_EQ(read.kind, 2);
    EXPECT_EQ(ParseLookupReply(Bytes(69, 0)).kind, 0) << "cut before the kind";
}

// A page as the host sends it, in the layout of `kind`.
Bytes Page(TUserListKind kind, const std::vector<TUserEntry>& entries, bool more,
           std::uint16_t word1, std::uint16_t word2, std::uint16_t count = 0xFFFF)
{
    // Both member kinds use a header four bytes longer than the others. Their continuation words
    // sit at 26/28 instead of 24/26, the more flag at 30 instead of 28, the count at 32 instead of
    // 22, and entries start at 34 instead of 30.
    const bool members =
        kind == TUserListKind::UserGroupMembers || kind == TUserListKind::FSGroupMembers;
    // Room for 250 entries of 48 bytes each: 30 + 250 * 48 = 12030, or 34 + 250 * 48 = 12034 for
    // members.
    Bytes page(members ? 12034 : 12030, 0);
    const std::size_t words = members ? 26 : 24;
    platform::PutBe16(page, words, word1);
    platform::PutBe16(page, words + 2, word2);
    platform::PutBe16(page, members ? 30 : 28, more ? 1 : 0);
    // 0xFFFF means "use entries.size()", so a count can be forced to differ from the entries
    // actually written.
    platform::PutBe16(page, members ? 32 : 22,
                      count == 0xFFFF ? static_cast<std::uint16_t>(entries.size()) : count);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = (members ? 34 : 30) + i * 48;
        // A groups entry holds only a 16-bit group number. Other kinds hold a 16-bit alias word,
        // then one-byte group and user.
        if (kind == TUserListKind::Groups) {
            platform::PutBe16(page, at, entries[i].group);
        } else {
            platform::PutBe16(page, at, entries[i].alias ? 1 : 0);
            page[at + 2] = static_cast<std::uint8_t>(entries[i].group);
            page[at + 3] = static_cast<std::uint8_t>(entries[i].user);
        }
        // The name goes at offset 4 of its entry, and the zero-filled page supplies its padding.
        std::memcpy(page.data() + at + 4, entries[i].name.data(), entries[i].name.size());
    }
    return page;
}

// code and size are what Layout() should report. word28 is the 16-bit value expected at offset 28,
// and keyAt is where the 44-byte resume key starts.
struct FirstRequestCase {
    const char* what;
    TUserListKind kind;
    std::uint16_t code;
    std::size_t size;
    std::uint16_t word28;
    std::size_t keyAt;
    std::string key;
};

// Every first request carries 250 at 22 and FF FF 00 00 as its continuation words. Only code 56
// puts the constructor's 32-bit value at 30, which moves the key from 30 to 34 and grows the
// request from 30 + 44 = 74 to 34 + 44 = 78 bytes. Only the user-group list starts from a key,
// "SUPER.*", built from the name "SUPER".
TEST(ListMessages, FirstRequestOfEachList)
{
    const FirstRequestCase cases[] = {
        {"aliases", TUserListKind::Aliases, 37, 74, 0x0000, 30, ""},
        {"groups", TUserListKind::Groups, 51, 74, 0xFFFF, 30, ""},
        {"user group", TUserListKind::UserGroupMembers, 56, 78, 0xFFFF, 34, "SUPER.*"},
        {"file-sharing group", TUserListKind::FSGroupMembers, 56, 78, 0x0000, 34, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TUserListPaging paging(c.kind, 0x12345, "SUPER");
        EXPECT_EQ(paging.Layout().code, c.code);
        EXPECT_EQ(paging.Layout().requestSize, c.size);
        const Bytes r = paging.Request();
        EXPECT_EQ(platform::GetBe16(r, 22), 250);
        EXPECT_EQ(Text(r, 24, 4), std::string("\xFF\xFF\0\0", 4));
        EXPECT_EQ(platform::GetBe16(r, 28), c.word28);
        if (c.code == 56) {
            EXPECT_EQ(platform::GetBe32(r, 30), 0x12345u);
        }
        EXPECT_EQ(Text(r, c.keyAt, 44), c.key + std::string(44 - c.key.size(), '\0'));
    }
}

// The next request copies the page's two words byte for byte into 24..27 and uses the page's last
// name, BERT, as its key. The next page starts with BERT again, so Accept drops that entry because
// it equals the key. A page whose more word is 0 makes More() false.
TEST(ListMessages, LaterPagesEchoTheWordsRawAndResumeFromTheLastName)
{
    for (const TUserListKind kind : {TUserListKind::Aliases, TUserListKind::FSGroupMembers}) {
        const bool members = kind == TUserListKind::FSGroupMembers;
        SCOPED_TRACE(members ? "members" : "aliases");
        TUserListPaging paging(kind, 1000);
        auto got = paging.Accept(
            Page(kind, {{"ANNA", 100, 1, true}, {"BERT", 100, 2, true}}, true, 0x0A0B, 0x0C0D));
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[1], (TUserEntry{"BERT", 100, 2, true}));
        EXPECT_TRUE(paging.More());
        const Bytes next = paging.Request();
        EXPECT_EQ(Text(next, 24, 4), "\x0A\x0B\x0C\x0D");
        EXPECT_EQ(Text(next, members ? 34 : 30, 5), std::string("BERT\0", 5));

        // The host repeats BERT: it is dropped. The last page ends the paging.
        got = paging.Accept(
            Page(kind, {{"BERT", 100, 2, true}, {"CARL", 100, 3, true}}, false, 0, 0));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].name, "CARL");
        EXPECT_FALSE(paging.More());
    }
}

// Only an entry equal to the resume key is dropped, so a page starting with BERT after key ANNA
// keeps it.
TEST(ListMessages, APageThatDoesNotRepeatItsKeyLosesNothing)
{
    TUserListPaging paging(TUserListKind::Aliases);
    paging.Accept(Page(TUserListKind::Aliases, {{"ANNA", 1, 1, true}}, true, 1, 0));
    const auto got =
        paging.Accept(Page(TUserListKind::Aliases, {{"BERT", 1, 2, true}}, false, 0, 0));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, "BERT");
    // The first page never drops its first entry, even when it equals the first key.
    TUserListPaging members(TUserListKind::UserGroupMembers, 255, "SUPER");
    EXPECT_EQ(members
                  .Accept(Page(TUserListKind::UserGroupMembers, {{"SUPER.*", 255, 0, false}}, false,
                               0, 0))
                  .size(),
              1u);
}

// A count of 400 over a full page still yields 250 entries.
TEST(ListMessages, EntriesAreBoundedByTheCountByWhatArrivedAndBy250)
{
    std::vector<TUserEntry> many;
    for (int i = 0; i < 250; ++i)
        many.push_back({"N" + std::to_string(1000 + i), 7, 1, true});
    TUserListPaging a(TUserListKind::Aliases);
    EXPECT_EQ(a.Accept(Page(TUserListKind::Aliases, many, false, 0, 0, 400)).size(), 250u);

    Bytes cut = Page(TUserListKind::Aliases, many, false, 0, 0);
    // 30 + 3 * 48 + 20 = 194 bytes: the whole page is rejected, not just its partial last entry.
    cut.resize(30 + 3 * 48 + 20); // three whole entries and part of a fourth
    TUserListPaging b(TUserListKind::Aliases);
    EXPECT_TRUE(b.Accept(cut).empty()) << "a cut page yields nothing";
    EXPECT_TRUE(b.Cut());
    EXPECT_FALSE(b.More());

    TUserListPaging c(TUserListKind::Aliases);
    // 29 is one byte short of the 30-byte head of a non-member page.
    EXPECT_TRUE(c.Accept(Bytes(29, 0)).empty()) << "shorter than a page head";
    EXPECT_TRUE(c.Cut());
    EXPECT_FALSE(c.More());
    // A count larger than what arrived is not treated as a cut.
    EXPECT_FALSE(a.Cut());

    // Zero bytes where the count promised entries are no entries.
    TUserListPaging d(TUserListKind::Aliases);
    EXPECT_EQ(d.Accept(Page(TUserListKind::Aliases, {{"ONE", 1, 1, true}}, false, 0, 0, 5)).size(),
              1u);
}

TEST(ListMessages, APageThatSaysMoreButBringsNothingNewEndsThePaging)
{
    TUserListPaging paging(TUserListKind::Groups);
    // The first page sets words 3 and 4 and says more.
    paging.Accept(Page(TUserListKind::Groups, {{"SUPER", 255, 0, false}}, true, 3, 4));
    // The same words again and only the repeated entry: asking again would loop for ever.
    EXPECT_TRUE(
        paging.Accept(Page(TUserListKind::Groups, {{"SUPER", 255, 0, false}}, true, 3, 4)).empty());
    EXPECT_FALSE(paging.More());
}

TEST(ListMessages, EntryLayoutOfEachList)
{
    // Bytes 01 2C read as big-endian 300.
    Bytes e(48, 0);
    e[0] = 0x01;
    e[1] = 0x2C; // 300
    e[2] = 8;
    e[3] = 9;
    std::memset(e.data() + 4, 'x', 44);
    // Every kind reads the 44 x's as 43 characters. Aliases and user-group members read the
    // nonzero first word as alias, with 8 as group and 9 as user. Groups read 300 from the first
    // word and leave user 0 and alias false.
    const TUserEntry alias = ParseListEntry(TUserListKind::Aliases, e);
    EXPECT_EQ(alias, (TUserEntry{std::string(43, 'x'), 8, 9, true}));
    const TUserEntry group = ParseListEntry(TUserListKind::Groups, e);
    EXPECT_EQ(group, (TUserEntry{std::string(43, 'x'), 300, 0, false}));
    const TUserEntry member = ParseListEntry(TUserListKind::UserGroupMembers, e);
    EXPECT_EQ(member, (TUserEntry{std::string(43, 'x'), 8, 9, true}));
    // With the first word zero, a file-sharing member is not an alias.
    e[0] = e[1] = 0;
    EXPECT_FALSE(ParseListEntry(TUserListKind::FSGroupMembers, e).alias);
}

// In these cases, numbers 0 to 255 pass while 256 and 300 fail. Accepted names are one to eight
// uppercase letters or digits beginning with a letter. Nine characters, an empty name, a leading
// digit, lowercase, '-' and '_' are all refused.
TEST(AdministrativeGroup, NumberAndNameRules)
{
    const struct {
        std::uint32_t number;
        const char* name;
        bool admin;
    } cases[] = {
        {7, "ADMIN1", true},   {255, "SUPER", true},    {0, "A", true},
        {7, "ABCDEFGH", true}, {7, "web-dev", false},   {300, "ADMIN1", false},
        {256, "SUPER", false}, {7, "ABCDEFGHI", false}, {7, "", false},
        {7, "1ADMIN", false},  {7, "Admin", false},     {7, "AD_MIN", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidGuardianName(c.number, c.name), c.admin) << c.number << " " << c.name;
}

} // namespace
} // namespace vek::nsk
