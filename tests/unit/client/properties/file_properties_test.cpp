// The file window's values from attribute records and its OK sequence over a real file node and
// a scripted host: what goes out for each edit (nothing for none), a failure that keeps the
// window open and what a second OK then sends, and files whose access Safeguard or OSS governs.
#include "client/nsk/file_action_messages.h"
#include "client/nsk/file_attributes.h"
#include "client/properties/file_properties.h"
#include "fake_nsk_engine.h"
#include "platform/text/byte_order.h"

#include <QLocale>
#include <cstring>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace vek::properties;
using vek::nsk::TVekNskFile;
using vek::nsk::test::FakeNskEngine;
using vek::nsk::test::Reply;
using vek::nsk::test::ScriptedReply;
using vek::nsk::test::SentRequest;
using vek::platform::GetBe16;
using vek::platform::PutBe16;
using vek::platform::PutBe32;

// The microsecond count that TheRecordsTexts expects to read as 01-Mar-2026 12:34:56.789 under the
// en-US default locale set in SetUp.
constexpr std::int64_t kJulian2026 = 210'866'760'000'000'000 + 1'772'368'496'789'000;

// The defaults describe a file owned by 1,2 with the security letters NUNU. Each test changes only
// the fields it needs, using designated initialisers.
struct Record {
    std::int64_t modified = kJulian2026;
    std::uint16_t type = 3;
    std::uint16_t code = 101;
    std::uint16_t flags = 0;
    std::uint16_t state = 0x8000;
    std::int32_t eof = 1234567;
    std::uint16_t owner = 0x0102;
    std::uint16_t primary = 16, secondary = 32, maximum = 500;
    const char* vector = "NUNU";

    // Lays the fields out big-endian in a zeroed buffer of the attributes size. The time goes in
    // as high then low 32-bit halves at 0 and 4, the 16-bit words at 8 to 14, EOF at 16, owner at
    // 20, the three extents at 22, 24 and 26, and the four security letters at 28 with no
    // terminator.
    std::vector<std::uint8_t> Bytes() const
    {
        std::vector<std::uint8_t> r(vek::nsk::kFileAttributesSize, 0);
        // The value is cast to unsigned before the shift, so a negative time still yields its high
        // 32 bits without relying on a signed shift.
        PutBe32(r, 0, static_cast<std::uint32_t>(static_cast<std::uint64_t>(modified) >> 32));
        PutBe32(r, 4, static_cast<std::uint32_t>(modified));
        PutBe16(r, 8, type);
        PutBe16(r, 10, code);
        PutBe16(r, 12, flags);
        PutBe16(r, 14, state);
        PutBe32(r, 16, static_cast<std::uint32_t>(eof));
        PutBe16(r, 20, owner);
        PutBe16(r, 22, primary);
        PutBe16(r, 24, secondary);
        PutBe16(r, 26, maximum);
        // Exactly four characters are copied, so vector must point to at least four.
        std::memcpy(r.data() + 28, vector, 4);
        return r;
    }
};

// A selection of -1 gives an empty string instead of indexing the items.
std::string SelectedText(const SecurityList& list)
{
    return list.selected < 0 ? std::string() : list.items[static_cast<std::size_t>(list.selected)];
}

// Each item starts with its code letter, as in "N [Any User]", so the first matching letter finds
// it. The result is -1 when no item has that letter. Items must be non-empty, since front() reads
// the first character.
int IndexOf(const SecurityList& list, char letter)
{
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].front() == letter)
            return static_cast<int>(i);
    return -1;
}

class FileProperties : public testing::Test {
protected:
    void SetUp() override
    {
        // The en-US default gives the comma grouping and the English month names that the texts
        // are compared with. TearDown puts back the C locale because the default locale is
        // process-wide.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The host: owner lookups know 3,17 (DEV.JOE) and nothing else; the codes in `failing`
        // are refused.
        engine.answer = [this](const SentRequest& r) -> ScriptedReply {
            // A refused code gets a bare 22-byte reply and false. This is checked before anything
            // else, so even a lookup can be made to fail.
            if (failing.count(r.code) != 0)
                return {Reply(r.code, 22), false};
            if (r.code == vek::nsk::kMsgLookupId) {
                auto reply = Reply(r.code, sizeof(vek::nsk::TLookupIdReply));
                // The looked-up name is the NUL-terminated text at offset 22 of the request.
                const std::string name(reinterpret_cast<const char*>(r.bytes.data()) + 22);
                if (name == "DEV.JOE" || name == " 3,17") {
                    // Only the two known spellings get 3 and 17 in bytes 66 and 67 and a 16-bit 1
                    // at 68. Replies for other names leave these zero, and the owner then shows as
                    // 003,017 only for the known names.
                    reply[66] = 3;
                    reply[67] = 17;
                    PutBe16(reply, 68, 1);
                }
                return {reply, true};
            }
            // Every other accepted code gets an 80-byte reply.
            return {Reply(r.code, 80), true};
        };
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void Open(const Record& record = {})
    {
        // Each Open refills the same logic from a fresh record, so a test can open several times.
        // The sent requests are not cleared by Open; tests clear engine.sent themselves.
        file.FullName = "\\N1.$DATA.SUB.LOGFILE";
        file.Caption = "LOGFILE";
        file.Attributes = record.Bytes();
        logic.Fill(file);
    }
    std::vector<std::uint16_t> Codes() const { return engine.Codes(); }
    const SentRequest& Last(std::uint16_t code) const
    {
        // The search runs newest first, so a code sent more than once gives its latest request.
        for (auto it = engine.sent.rbegin(); it != engine.sent.rend(); ++it)
            if (it->code == code)
                return *it;
        // When no request matches, the failure is recorded and a static empty request is returned,
        // so the caller keeps reading a live object.
        static const SentRequest none;
        ADD_FAILURE() << "no request " << code;
        return none;
    }

    FakeNskEngine engine;
    TVekNskFile file{&engine};
    FilePropertiesLogic logic;
    // The codes the host refuses. Tests change this set between OKs to fail one step at a time.
    std::set<std::uint16_t> failing;
};

TEST_F(FileProperties, TheRecordsTexts)
{
    Open();
    const auto& view = logic.View();
    EXPECT_EQ(view.caption, "\\N1.$DATA.SUB.LOGFILE Properties");
    EXPECT_EQ(view.fileName, "\\N1.$DATA.SUB.LOGFILE");
    EXPECT_EQ(view.code, "101");
    // EOF 1234567 is shown with en-US grouping.
    EXPECT_EQ(view.eof, "1,234,567");
    EXPECT_EQ(view.modified, "01-Mar-2026 12:34:56.789");
    EXPECT_EQ(view.state, "OPEN");
    EXPECT_EQ(view.type, "3 (KEY - SEQUENCED)");
    EXPECT_EQ(view.primary, "16");
    EXPECT_EQ(view.secondary, "32");
    EXPECT_EQ(view.maximum, "500");
    EXPECT_TRUE(view.maximumShown);
    // Owner 0x0102 shows its high byte and low byte as three digits each: 001,002.
    EXPECT_EQ(view.owner, "001,002");
    EXPECT_EQ(SelectedText(view.security[0]), "N [Any User]");
    EXPECT_EQ(SelectedText(view.security[1]), "U [Owner's ID]");
    EXPECT_EQ(view.security[0].items.size(), 7u);
    // The Write list's tag holds the same index as its selection right after Fill.
    EXPECT_EQ(view.security[1].tag, view.security[1].selected);
    EXPECT_FALSE(view.progId);
    EXPECT_TRUE(view.ownerEnabled);
    EXPECT_TRUE(view.progIdEnabled);

    // No time, no maximum, a corrupt file of an unknown type with PROGID set, a negative EOF.
    Record other;
    other.modified = 0;
    other.maximum = 0xFFFF;
    other.type = 9;
    other.state = 0x5000;
    other.flags = 0x2000;
    other.eof = -2;
    Open(other);
    EXPECT_EQ(logic.View().modified, "");
    EXPECT_FALSE(logic.View().maximumShown);
    EXPECT_EQ(logic.View().maximum, "");
    EXPECT_EQ(logic.View().type, "9");
    EXPECT_EQ(logic.View().state, "CORRUPT");
    EXPECT_EQ(logic.View().eof, "-2");
    EXPECT_TRUE(logic.View().progId);
    // The PROGID state at open is kept as a tag of 1, next to the shown check.
    EXPECT_EQ(logic.View().progIdTag, 1);
}

TEST_F(FileProperties, AProtectedPositionLocksTheWholeFile)
{
    // "*N*N" has * at read and execute, "N#NN" has # at write, and "****" has * everywhere. One
    // protected position is enough to disable all four lists, the owner box and PROGID.
    for (const char* vector : {"*N*N", "N#NN", "****"}) {
        Open(Record{.vector = vector});
        const auto& view = logic.View();
        for (std::size_t i = 0; i < kSecurityPositions; ++i)
            EXPECT_FALSE(view.security[i].enabled) << vector << i;
        EXPECT_FALSE(view.ownerEnabled) << vector;
        EXPECT_FALSE(view.progIdEnabled) << vector;
        const char letter = vector[0];
        if (letter == '*') {
            EXPECT_EQ(SelectedText(view.security[0]), "* [SAFEGUARD protected]");
            // With a * in front, the read list gains an eighth item for it, one more than the
            // seven of an unprotected file.
            EXPECT_EQ(view.security[0].items.size(), 8u);
        } else {
            EXPECT_EQ(SelectedText(view.security[1]), "# [OSS protected]");
            EXPECT_EQ(SelectedText(view.security[0]), "N [Any User]");
        }
        // Nothing can be changed, so nothing goes out.
        logic.Select(SecurityPosition::Write, IndexOf(view.security[1], 'A'));
        logic.SetOwnerText("DEV.JOE");
        logic.SetProgId(true);
        EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::Close);
    }
    // engine.sent is never cleared in the loop, so an empty list proves that none of the three OKs
    // sent anything.
    EXPECT_TRUE(engine.sent.empty());
}

TEST_F(FileProperties, EachEditSendsItsOwnRequestAndNoEditSendsNothing)
{
    Open();
    EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::Close);
    EXPECT_TRUE(engine.sent.empty());

    // An edit taken back is no edit.
    Open();
    logic.Select(SecurityPosition::Read, IndexOf(logic.View().security[0], 'A'));
    logic.Select(SecurityPosition::Read, IndexOf(logic.View().security[0], 'N'));
    // The same text as the shown owner counts as no owner change.
    logic.SetOwnerText("001,002");
    logic.SetProgId(true);
    logic.SetProgId(false);
    EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::Close);
    EXPECT_TRUE(engine.sent.empty());

    Open();
    logic.Select(SecurityPosition::Execute, IndexOf(logic.View().security[2], '-'));
    EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::Close);
    // Only the security change goes out. Owner and PROGID, left as opened, send nothing.
    ASSERT_EQ(Codes(), (std::vector<std::uint16_t>{6018}));
    const SentRequest& security = Last(6018);
    EXPECT_EQ(security.node, "\\N1");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(security.bytes.data()) + 22),
              "\\N1.$DATA.SUB.LOGFILE");
    // Bytes 72 to 78 hold one 16-bit code per position, in the order read, write, execute, purge.
    EXPECT_EQ(GetBe16(security.bytes, 72), 4); // N
    EXPECT_EQ(GetBe16(security.bytes, 74), 6); // U
    EXPECT_EQ(GetBe16(security.bytes, 76), 7); // -
    EXPECT_EQ(GetBe16(security.bytes, 78), 6); // U
    // After the change succeeds, the file node's own letters are updated. The zero bytes after the
    // four letters end the string read here.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Attributes.data()) + 28), "NU-U");

    engine.sent.clear();
    Open();
    logic.SetProgId(true);
    EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::Close);
    ASSERT_EQ(Codes(), (std::vector<std::uint16_t>{6019}));
    // Turning PROGID on sends 1 in byte 24 and 0 in byte 25; turning it off below sends 0 in both.
    EXPECT_EQ(Last(6019).bytes[24], 1);
    EXPECT_EQ(Last(6019).bytes[25], 0);

    engine.sent.clear();
    Open(Record{.flags = 0x2000});
    logic.SetProgId(false);
    EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::Close);
    ASSERT_EQ(Codes(), (std::vector<std::uint16_t>{6019}));
    EXPECT_EQ(Last(6019).bytes[24], 0);
    EXPECT_EQ(Last(6019).bytes[25], 0);

    engine.sent.clear();
    Open();
    logic.SetOwnerText(" 3,17");
    EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::Close);
    // The owner text is first resolved by a lookup (34), then 6020 carries the group at 22 and the
    // user at 24. The view shows the resolved owner in the three-digit form.
    ASSERT_EQ(Codes(), (std::vector<std::uint16_t>{34, 6020}));
    EXPECT_EQ(GetBe16(Last(6020).bytes, 22), 3);
    EXPECT_EQ(GetBe16(Last(6020).bytes, 24), 17);
    EXPECT_EQ(logic.View().owner, "003,017");
}

TEST_F(FileProperties, AFailureKeepsTheWindowOpenAndASecondOkRepeatsOnlyWhatIsLeft)
{
    Open();
    logic.SetOwnerText("DEV.JOE");
    logic.Select(SecurityPosition::Purge, IndexOf(logic.View().security[3], 'O'));
    logic.SetProgId(true);
    failing = {6018};
    EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::Stay);
    // The order is owner lookup, owner change, security, PROGID. The refused 6018 stops the run
    // before 6019, so the window stays.
    EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{34, 6020, 6018}));
    // The owner change had already succeeded, so its resolved form remains on view.
    EXPECT_EQ(logic.View().owner, "003,017");

    // The owner change is done; the security and PROGID changes are still to send.
    engine.sent.clear();
    failing.clear();
    // The owner is not sent again; only the two steps that had not gone through are.
    EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::Close);
    EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{6018, 6019}));

    // A security change that went out is sent again by a later OK: the lists compare with what
    // they showed when the window opened.
    engine.sent.clear();
    failing = {6019};
    EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::Stay);
    // Security is sent again here, and the refused 6019 keeps the window open a second time.
    EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{6018, 6019}));
}

TEST_F(FileProperties, AnUnknownOwnerStaysOnTheOwnerBoxAndSendsNoChange)
{
    Open();
    logic.SetOwnerText("NOBODY.HERE");
    logic.SetProgId(true);
    // An owner that the lookup cannot resolve stops the OK after the lookup. The PROGID change is
    // not sent, the error box appears once, and the typed text stays for correction.
    EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::StayOnOwner);
    EXPECT_EQ(Codes(), (std::vector<std::uint16_t>{34}));
    ASSERT_EQ(engine.messages.boxes.size(), 1u);
    EXPECT_EQ(engine.messages.boxes[0].caption, "Owner ID Error");
    EXPECT_EQ(logic.View().owner, "NOBODY.HERE");
}

TEST_F(FileProperties, AListWithoutASelectionSendsNoCode)
{
    Open();
    // A read list with no selection sends 255 in its place, while the write choice G sends 1.
    logic.Select(SecurityPosition::Read, -1);
    logic.Select(SecurityPosition::Write, IndexOf(logic.View().security[1], 'G'));
    EXPECT_EQ(logic.cmdOKClick(), FileOkOutcome::Close);
    EXPECT_EQ(GetBe16(Last(6018).bytes, 72), 255);
    EXPECT_EQ(GetBe16(Last(6018).bytes, 74), 1);
}

TEST_F(FileProperties, TheOwnerButtonsStartAndChoice)
{
    Open();
    // The owner picker is limited to the file's system and starts at that system plus the current
    // owner.
    EXPECT_EQ(logic.OwnerNodeFilter(), "\\N1");
    EXPECT_EQ(logic.OwnerInitialId(), "\\N1.001,002");
    logic.OwnerChosen(3, 17);
    EXPECT_EQ(logic.View().owner, "003,017");
    logic.OwnerChosen(300, 1); // a file-sharing group is no owner
    // A negative user is ignored too, so the owner chosen before remains.
    logic.OwnerChosen(3, -1);
    EXPECT_EQ(logic.View().owner, "003,017");
}

} // namespace
