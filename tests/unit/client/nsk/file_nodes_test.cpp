// The file side's nodes over a scripted host: the loaders' contract (children kept until a
// refresh), what the actions send and when they change the cached record, the name checks that
// need no host, the permissions, the property windows through their registry, the columns as an
// item model, and mailing a file.
#include "client/nsk/file_action_messages.h"
#include "client/nsk/file_actions.h"
#include "client/nsk/file_list_messages.h"
#include "client/nsk/nsk_column_model.h"
#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_property_windows.h"
#include "fake_nsk_engine.h"
#include "platform/text/byte_order.h"
#include "support/temp_home.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using namespace vek::nsk;
using test::FakeNskEngine;
using test::Reply;
using test::ScriptedReply;
using test::SentRequest;
using vek::platform::GetBe16;
using vek::platform::PutBe16;

// The attribute record of a file with that code, owner 1,2, vector "NUNU".
std::vector<std::uint8_t> Record(std::uint16_t code, std::uint16_t security = 0)
{
    // Lays out a record at the offsets that the big-endian test below reads: code at 10, security
    // at 12, a 32-bit EOF of 1234567 at 16, owner bytes 1 and 2 at 20 and 21, extents 16 and 32 at
    // 22 and 24, and the vector from 28. The time stays zero, so the time column shows nothing.
    std::vector<std::uint8_t> record(kFileAttributesSize, 0);
    PutBe16(record, 10, code);
    PutBe16(record, 12, security);
    PutBe16(record, 16, 0);
    vek::platform::PutBe32(record, 16, 1234567);
    record[20] = 1;
    record[21] = 2;
    PutBe16(record, 22, 16);
    PutBe16(record, 24, 32);
    // Five bytes copy the terminating NUL along with "NUNU", so the vector field ends inside the
    // record.
    std::copy_n("NUNU", 5, record.begin() + 28);
    return record;
}

// Builds a file node without asking the host. The caption is the text after the last dot:
// "\\N1.$DATA.SUB.OLD" gives "OLD". A name with no dot gives npos + 1 = 0, so the whole name is
// used.
std::unique_ptr<TVekNskFile> File(FakeNskEngine& engine, const char* fullName,
                                  std::vector<std::uint8_t> record = Record(101))
{
    auto file = std::make_unique<TVekNskFile>(&engine);
    file->FullName = fullName;
    const std::string name(fullName);
    file->Caption = name.substr(name.rfind('.') + 1);
    file->Attributes = std::move(record);
    return file;
}

// Reads at most n bytes from offset at and stops at the first NUL. A field that fills all n bytes
// comes back whole. The caller must keep at + n within the request's bytes.
std::string Text(const SentRequest& r, std::size_t at, std::size_t n)
{
    const auto* p = reinterpret_cast<const char*>(r.bytes.data()) + at;
    return std::string(p, ::strnlen(p, n));
}

// The first LoadChildren asks for one page, and the second asks for nothing because the children
// are already there. Refresh asks again but leaves ForceRefresh as it found it, keeps the one
// child, and closes every busy section it opened.
TEST(FileNodes, ChildrenStayUntilARefreshWhichRestoresItsFlag)
{
    FakeNskEngine engine;
    int pages = 0;
    engine.answer = [&](const SentRequest& r) {
        ++pages;
        // The reply carries a count of 1 at 22 and one name in the 10-byte slot at 26.
        auto bytes = Reply(r.code, sizeof(TNamePageReply)); // a page comes at its full size
        PutBe16(bytes, 22, 1);
        std::copy_n("$DATA", 5, bytes.begin() + 26);
        return ScriptedReply{bytes, true};
    };
    TVekNskSystem system(&engine);
    system.FullName = system.Caption = "\\N1";
    system.LoadChildren();
    system.LoadChildren();
    EXPECT_EQ(pages, 1);
    ASSERT_EQ(system.Children.Count(), 1);
    TVekNsk* volume = NskChildAt(system.Children, 0)->Node();
    EXPECT_EQ(volume->FullName, "\\N1.$DATA");
    EXPECT_EQ(volume->Level, 1);
    EXPECT_EQ(volume->ImageIndex, kImageVolume);
    EXPECT_EQ(engine.sent[0].node, "\\N1");
    // A volume listing is the 22-byte header plus four bytes; the list-message test shows what
    // those four bytes hold.
    EXPECT_EQ(engine.sent[0].bytes.size(), 26u);
    system.ForceRefresh = false;
    system.Refresh();
    EXPECT_EQ(pages, 2);
    EXPECT_FALSE(system.ForceRefresh);
    EXPECT_EQ(system.Children.Count(), 1);
    EXPECT_EQ(engine.busy.Depth(), 0);
}

// Children are made in their parent's cache folder; a node made on its own asks the engine,
// and a new data folder gives a new cache folder.
TEST(FileNodes, ChildrenShareTheirParentsCacheFolder)
{
    // The cache folder is the engine's data path plus "nskCache/", and asking for it creates the
    // directory.
    vek::test::TempHome home;
    FakeNskEngine engine;
    engine.data = home.dataHome();
    std::filesystem::create_directories(engine.data);
    engine.answer = [&](const SentRequest& r) {
        auto bytes = Reply(r.code, sizeof(TNamePageReply));
        PutBe16(bytes, 22, 2);
        std::copy_n("$DATA", 5, bytes.begin() + 26);
        std::copy_n("$SYSTEM", 7, bytes.begin() + 36);
        return ScriptedReply{bytes, true};
    };
    TVekNskSystem system(&engine);
    system.FullName = system.Caption = "\\N1";
    const std::string folder = (home.dataHome() / "nskCache").string() + "/";
    EXPECT_EQ(system.CacheFolder(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    system.LoadChildren();
    ASSERT_EQ(system.Children.Count(), 2);
    // Each child made by LoadChildren reports the same folder as its parent, so children do not
    // look up the path again.
    for (const auto& item : system.Children.Items())
        EXPECT_EQ(item->Node()->SharedCacheFolder(), system.SharedCacheFolder());

    vek::test::TempHome other;
    engine.data = other.dataHome();
    std::filesystem::create_directories(engine.data);
    // A node made on its own asks the engine for the data path, which now points at another home.
    TVekNskVolume volume(&engine);
    EXPECT_EQ(volume.CacheFolder(), (other.dataHome() / "nskCache").string() + "/");
    EXPECT_TRUE(std::filesystem::is_directory(other.dataHome() / "nskCache"));
    // An empty data path, or no engine at all, gives an empty folder string.
    engine.data.clear();
    EXPECT_EQ(TVekNskFile(&engine).CacheFolder(), "");
    EXPECT_EQ(TVekNskFile(nullptr).CacheFolder(), "");
}

// The roots of favourite and recent locations: nothing to load and a column of their own.
TEST(FileNodes, EachRootAndListSetsItsOwnColumns)
{
    // Records each column that a node adds. The test seeds it with a stale column, so a node that
    // adds no columns (the file) passes only if SetupColumns clears the sink first.
    struct Sink final : NskColumnSink {
        std::vector<std::pair<std::string, int>> columns;
        void ClearColumns() override { columns.clear(); }
        void AddColumn(std::string_view caption, int width, ColumnAlignment) override
        {
            columns.emplace_back(caption, width);
        }
    };
    using Columns = std::vector<std::pair<std::string, int>>;
    FakeNskEngine engine;
    TVekNskFavourites favourites(&engine);
    TVekNskHistory history(&engine);
    TVekNskMyFiles root(&engine);
    TVekNskSystem system(&engine);
    TVekNskVolume volume(&engine);
    TVekNskFile file(&engine);
    const struct {
        TVekNsk* node;
        Columns columns;
    } cases[] = {
        {&favourites, {{"File", 162}}},  {&history, {{"Locations", 162}}},
        {&root, {{"System", 162}}},      {&system, {{"Volume", 162}}},
        {&volume, {{"Subvolume", 162}}}, {&file, {}},
    };
    for (const auto& c : cases) {
        Sink sink;
        sink.columns = {{"stale", 1}};
        c.node->SetupColumns(sink);
        EXPECT_EQ(sink.columns, c.columns) << c.node->Caption;
    }
    EXPECT_EQ(favourites.Caption, "Favourites");
    EXPECT_EQ(favourites.ImageIndex, kImageFavourites);
    EXPECT_EQ(history.Caption, "History");
    EXPECT_EQ(history.ImageIndex, kImageHistory);
    // Favourites and history have no child class, so loading and refreshing them add nothing,
    // AddChild refuses with null, and no request ever reaches the engine.
    for (TVekNsk* node : {static_cast<TVekNsk*>(&favourites), static_cast<TVekNsk*>(&history)}) {
        EXPECT_EQ(node->ChildClass, nullptr);
        EXPECT_EQ(node->DetailCount, 0u);
        EXPECT_EQ(node->Level, 0);
        node->LoadChildren();
        node->Refresh();
        EXPECT_TRUE(node->Children.Empty());
        EXPECT_EQ(node->AddChild("X", "X"), nullptr);
    }
    EXPECT_TRUE(engine.sent.empty());
}

// Every page says "more" but brings no entries and repeats the same continuation. The loader stops
// after the second request instead of looping forever.
TEST(FileNodes, AFileListThatKeepsSayingMoreWithNothingNewEnds)
{
    FakeNskEngine engine;
    engine.answer = [&](const SentRequest& r) {
        auto bytes = Reply(r.code, sizeof(TFilePageReply));
        bytes[24] = 1; // more, no entries, the same continuation every time
        return ScriptedReply{bytes, true};
    };
    TVekNskSubvolume sub(&engine);
    sub.FullName = "\\N1.$DATA.SUB";
    sub.Caption = "SUB";
    sub.LoadChildren();
    EXPECT_EQ(engine.sent.size(), 2u);
    // The file listing request names the volume in the 10-byte field at 28 and the subvolume at
    // 38, and carries 101 at 26, where BuildFilePageRequest puts its code argument.
    EXPECT_EQ(Text(engine.sent[0], 28, 10), "$DATA");
    EXPECT_EQ(Text(engine.sent[0], 38, 10), "SUB");
    EXPECT_EQ(GetBe16(engine.sent[0].bytes, 26), 101);
}

// Runs once with a host that accepts every request and once with a host that refuses them all. On
// success the cached record, caption and full name follow each action; on failure they keep their
// old values, although every request is still sent.
TEST(FileNodes, ActionsSendTheirRecordsAndChangeTheCachedRecordOnlyOnSuccess)
{
    for (const bool ok : {true, false}) {
        FakeNskEngine engine;
        engine.answer = [&](const SentRequest& r) { return ScriptedReply{Reply(r.code, 80), ok}; };
        auto file = File(engine, "\\N1.$DATA.SUB.OLD", Record(101, 0x2001));
        // The record starts with security 0x2001. A successful SetProgId(false) clears the prog-id
        // flag, leaving 0x0001.
        EXPECT_EQ(file->SetProgId(false), ok);
        EXPECT_EQ(file->SetSecurity(1, 2, 4, 7, "GON-"), ok);
        // The new name is stored trimmed and in upper case, so "new " becomes "NEW".
        EXPECT_EQ(file->Rename("new "), ok);
        const FileAttributesView view(file->Attributes);
        EXPECT_EQ(view.Security(), ok ? 0x0001 : 0x2001);
        EXPECT_EQ(view.Vector(), ok ? "GON-" : "NUNU");
        EXPECT_EQ(file->Caption, ok ? "NEW" : "OLD");
        EXPECT_EQ(file->FullName, ok ? "\\N1.$DATA.SUB.NEW" : "\\N1.$DATA.SUB.OLD");
        EXPECT_EQ(file->SetProgId(true), ok);
        EXPECT_EQ(FileAttributesView(file->Attributes).Security() & kProgIdFlag,
                  ok ? kProgIdFlag : kProgIdFlag);

        // Four requests in call order: clearing prog id, security, rename, and setting prog id.
        ASSERT_EQ(engine.sent.size(), 4u);
        const SentRequest& progid = engine.sent[0];
        EXPECT_EQ(progid.code, kMsgProgId);
        // A prog-id request is 76 bytes: 0 at 22, the flag word at 24 (00 00 to clear, 01 00 to
        // set), and the full name from 26.
        EXPECT_EQ(progid.bytes.size(), 76u);
        EXPECT_EQ(GetBe16(progid.bytes, 22), 0);
        EXPECT_EQ(GetBe16(progid.bytes, 24), 0x0000);
        EXPECT_EQ(Text(progid, 26, 50), "\\N1.$DATA.SUB.OLD");
        EXPECT_EQ(engine.sent[3].bytes[24], 1); // set: the bytes 01 00
        EXPECT_EQ(engine.sent[3].bytes[25], 0);
        const SentRequest& security = engine.sent[1];
        EXPECT_EQ(security.bytes.size(), 80u);
        // The security request carries the first owner argument at 72 and the fourth at 78.
        EXPECT_EQ(GetBe16(security.bytes, 72), 1);
        EXPECT_EQ(GetBe16(security.bytes, 78), 7);
        const SentRequest& rename = engine.sent[2];
        EXPECT_EQ(rename.code, kMsgRename);
        // A rename goes to the system that the name starts with, with the old full name at 22 and
        // the new one at 72.
        EXPECT_EQ(rename.node, "\\N1");
        EXPECT_EQ(Text(rename, 22, 50), "\\N1.$DATA.SUB.OLD");
        EXPECT_EQ(Text(rename, 72, 50), "\\N1.$DATA.SUB.NEW");
        EXPECT_EQ(engine.busy.Depth(), 0);
    }
}

// A lookup reply of that kind for group 255, user 255.
ScriptedReply Lookup(std::uint16_t kind)
{
    // The lookup reply puts the group and user bytes at 66 and 67 and the kind of id at 68.
    auto bytes = Reply(kMsgLookupId, sizeof(TLookupIdReply));
    bytes[66] = 255;
    bytes[67] = 255;
    PutBe16(bytes, 68, kind);
    return {bytes, true};
}

// The typed owner is first looked up by name. Only kinds 1 and 2 lead to an owner request; any
// other kind leaves the record and the typed text as they were and shows the owner-ID error box.
TEST(FileNodes, TheOwnerIsLookedUpAndOnlyAUserOrAnAliasOwnsAFile)
{
    const struct {
        std::uint16_t kind;
        bool changed;
    } cases[] = {{1, true}, {2, true}, {0, false}, {3, false}, {4, false}};
    for (const auto& c : cases) {
        FakeNskEngine engine;
        engine.answer = [&](const SentRequest& r) {
            return r.code == kMsgLookupId ? Lookup(c.kind) : ScriptedReply{Reply(r.code, 22), true};
        };
        auto file = File(engine, "\\N1.$DATA.SUB.F");
        std::string owner = "SUPER.SUPER";
        EXPECT_EQ(file->ChangeOwner(owner), c.changed) << c.kind;
        // A lookup request is 68 bytes, with the typed name in the 46 bytes from 22.
        EXPECT_EQ(engine.sent[0].bytes.size(), 68u);
        EXPECT_EQ(Text(engine.sent[0], 22, 46), "SUPER.SUPER");
        if (c.changed) {
            // On success the typed text is rewritten as "group,user" from the reply, and the
            // record's owner becomes 0xFFFF.
            EXPECT_EQ(owner, "255,255");
            ASSERT_EQ(engine.Codes(), (std::vector<std::uint16_t>{kMsgLookupId, kMsgOwner}));
            EXPECT_EQ(GetBe16(engine.sent[1].bytes, 22), 255);
            EXPECT_EQ(GetBe16(engine.sent[1].bytes, 24), 255);
            EXPECT_EQ(FileAttributesView(file->Attributes).Owner(), 0xFFFF);
            EXPECT_TRUE(engine.messages.boxes.empty());
        } else {
            EXPECT_EQ(owner, "SUPER.SUPER");
            EXPECT_EQ(engine.Codes(), (std::vector<std::uint16_t>{kMsgLookupId}));
            EXPECT_EQ(engine.messages.shown(),
                      (std::vector<std::string>{"Owner ID Error: Owner ID (SUPER.SUPER) entered "
                                                "is not valid.  Please enter a valid owner ID."}));
            EXPECT_EQ(FileAttributesView(file->Attributes).Owner(), 0x0102);
        }
    }
}

// Shape checks run before any request. A blank path passes without touching create. A path with
// too many parts, or a nine-character part, fails. Wildcards in a volume or system name fail with
// nothing sent.
TEST(FileNodes, PathsAndNamesThatFailTheirShapeAskNothing)
{
    FakeNskEngine engine;
    bool create = true;
    EXPECT_TRUE(CheckNskPath(engine, "   ", create));
    EXPECT_TRUE(create); // untouched for a blank path
    EXPECT_FALSE(CheckNskPath(engine, "\\N1.$DATA.SUB.FILE.X", create));
    EXPECT_FALSE(create);
    EXPECT_FALSE(CheckNskPath(engine, "\\N1.$DATA.NINECHARS", create));
    EXPECT_EQ(NskNameExistsEx(engine, "\\N1.$DA*A", NskLevel::Volume), NskExistence::Failed);
    EXPECT_EQ(NskNameExistsEx(engine, "\\*", NskLevel::System), NskExistence::Failed);
    EXPECT_TRUE(engine.sent.empty());
    // A host that fails is not a name that is absent.
    EXPECT_EQ(NskNameExistsEx(engine, "$DATA", NskLevel::Volume), NskExistence::Failed);
    ASSERT_EQ(engine.sent.size(), 1u);
    EXPECT_EQ(engine.sent[0].node, "\\HOME");
    EXPECT_EQ(Text(engine.sent[0], 22, 50), "\\HOME.$DATA");
    EXPECT_EQ(GetBe16(engine.sent[0].bytes, 72), 1);
    // The host still fails, so a path whose last part would be new is not accepted either.
    EXPECT_FALSE(CheckNskPath(engine, "\\N1.$DATA.NEWSUB", create));
}

TEST(FileNodes, WhatAFileAllowsDependsOnItsRecord)
{
    // Without a script every request fails, so a file with no record asks for its attributes again
    // on each of the four calls below and never shows those errors.
    FakeNskEngine engine; // 6008 fails
    auto none = File(engine, "\\N1.$DATA.SUB.F", {});
    EXPECT_FALSE(none->CanCopy());
    EXPECT_FALSE(none->CanMail());
    // The local file name drops the leading backslash, and it appends the file code only when a
    // record gives one.
    EXPECT_EQ(none->GetWindowsFileName(), "N1.$DATA.SUB.F");
    EXPECT_EQ(none->GetColumnText(0), "");
    EXPECT_EQ(engine.Codes(), (std::vector<std::uint16_t>(4, kMsgFileAttributes)));
    EXPECT_TRUE(engine.messages.boxes.empty()); // its errors are not shown

    // Code 0 still allows opening and deleting, but not copying or mailing, which code 101 allows.
    auto code0 = File(engine, "\\N1.$DATA.SUB.G", Record(0));
    EXPECT_TRUE(code0->CanOpen());
    EXPECT_TRUE(code0->CanDelete());
    EXPECT_FALSE(code0->CanCopy());
    EXPECT_FALSE(code0->CanMail());
    auto edit = File(engine, "\\N1.$DATA.SUB.LOGFILE", Record(101));
    EXPECT_TRUE(edit->CanCopy());
    EXPECT_TRUE(edit->CanMail());
    // Mailing also depends on the engine reporting that mail is available.
    engine.mail = false;
    EXPECT_FALSE(edit->CanMail());
    EXPECT_EQ(edit->GetWindowsFileName(), "N1.$DATA.SUB.LOGFILE.101");
}

// Without a registered window, neither the system nor the file can show properties, and
// ShowProperties sends nothing.
TEST(FileNodes, PropertyWindowsComeThroughTheirRegistry)
{
    FakeNskEngine engine;
    engine.answer = [&](const SentRequest& r) { return ScriptedReply{Reply(r.code, 142), true}; };
    TVekNskSystem system(&engine);
    system.FullName = "\\N1";
    auto file = File(engine, "\\N1.$DATA.SUB.F");
    EXPECT_FALSE(system.CanShowProperties());
    EXPECT_FALSE(file->CanShowProperties());
    system.ShowProperties();
    EXPECT_TRUE(engine.sent.empty());

    int depthWhenShown = -1;
    std::size_t replySize = 0;
    // The registered callback records the busy depth and the reply size it receives, so the test
    // can check the order of events and how much reply reaches the window.
    RegisterNskPropertyWindow(kSystemPropertyWindow,
                              [&](TVekNsk& node, std::span<const std::uint8_t> reply) {
                                  EXPECT_EQ(&node, &system);
                                  depthWhenShown = engine.busy.Depth();
                                  replySize = reply.size();
                              });
    EXPECT_TRUE(system.CanShowProperties());
    system.ShowProperties();
    EXPECT_EQ(engine.Codes(), (std::vector<std::uint16_t>{kMsgSystemProperties}));
    EXPECT_EQ(engine.sent[0].node, "\\N1");
    // The window gets the whole 142-byte reply after the busy section has closed.
    EXPECT_EQ(depthWhenShown, 0); // the busy section ended before the window opened
    EXPECT_EQ(replySize, 142u);
    // Registering an empty function unregisters the window, so later tests start with no window
    // registered.
    RegisterNskPropertyWindow(kSystemPropertyWindow, {});
    EXPECT_FALSE(system.CanShowProperties());
}

TEST(FileNodes, ASubvolumesChildrenAsAnItemModel)
{
    // The EOF column uses locale digit grouping, so the locale is fixed here and reset to C at the
    // end.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    FakeNskEngine engine;
    TVekNskSubvolume sub(&engine);
    AddNskChild(sub.Children, File(engine, "\\N1.$DATA.SUB.ALPHA"));
    AddNskChild(sub.Children, File(engine, "\\N1.$DATA.SUB.BETA", Record(0)));
    NskColumnModel model;
    // The tester checks the model's consistency rules as rows and columns change, and reports
    // problems as warnings.
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    // The file rows come from the records already in the nodes, so showing them sends no request.
    model.Show(&sub);
    ASSERT_EQ(model.columnCount(), 8);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "EOF");
    // The EOF header is 69 wide and right-aligned, read through the model's own width role and the
    // alignment role.
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, NskColumnModel::kColumnWidthRole).toInt(), 69);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              Qt::AlignRight);
    const auto cell = [&](int row, int column) {
        return model.data(model.index(row, column)).toString().toStdString();
    };
    EXPECT_EQ(cell(0, 0), "ALPHA");
    EXPECT_EQ(cell(0, 1), "101");
    EXPECT_EQ(cell(0, 2), "1,234,567");
    EXPECT_EQ(cell(0, 3), ""); // no time
    // The owner bytes 1 and 2 are shown as three-digit group and user.
    EXPECT_EQ(cell(0, 4), "001,002");
    EXPECT_EQ(cell(0, 5), "NUNU");
    EXPECT_EQ(cell(0, 6), "16");
    EXPECT_EQ(cell(0, 7), "32");
    EXPECT_EQ(cell(1, 1), "0");
    EXPECT_EQ(model.data(model.index(1, 0), NskColumnModel::kImageIndexRole).toInt(), kImageFile);
    // Showing no node empties the model.
    model.Show(nullptr);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(engine.sent.empty());
    QLocale::setDefault(QLocale::c());
}

// The script checks that each read asks for the text form (1 at 24). The reply gives a length of 5
// at 36 and the data from 38.
TEST(FileNodes, AMailedFileIsReadInTextFormAndItsCopyRemoved)
{
    vek::test::TempHome home;
    FakeNskEngine engine;
    std::vector<std::string> files;
    engine.answer = [&](const SentRequest& r) {
        EXPECT_EQ(GetBe16(r.bytes, 24), 1); // the text form
        auto bytes = Reply(r.code, 38 + 5);
        PutBe16(bytes, 36, 5);
        std::copy_n("HELLO", 5, bytes.begin() + 38);
        return ScriptedReply{bytes, true};
    };
    auto file = File(engine, "\\N1.$DATA.SUB.LOGFILE");
    // Mail reads in text form even when the node is set to the other form, and leaves TextForm as
    // it found it.
    file->TextForm = false;
    file->Mail();
    ASSERT_EQ(engine.mailed.size(), 1u);
    // The attachment takes the local file name, code included, and the temporary copy is gone once
    // it has been handed to mail.
    EXPECT_EQ(engine.mailed[0].second, "N1.$DATA.SUB.LOGFILE.101");
    EXPECT_FALSE(std::filesystem::exists(engine.mailed[0].first));
    EXPECT_FALSE(file->TextForm);
    EXPECT_FALSE(file->FileDetail.OwnsLocalFile);
}

TEST(FileNodes, AnOwnedLocalCopyGoesWithItsNodeAndAFailedReadKeepsTheOldFile)
{
    vek::test::TempHome home;
    const std::filesystem::path local = home.root() / "copy.txt";
    std::ofstream(local) << "old";
    FakeNskEngine engine; // every read fails
    auto file = File(engine, "\\N1.$DATA.SUB.F");
    // Passing true makes the node own the copy. A failed read must leave the existing file and its
    // content untouched.
    EXPECT_FALSE(file->DownloadToFile(local, true));
    std::ifstream kept(local);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "old");
    // A whole read replaces it, keeping the private file private.
    std::filesystem::permissions(local, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::owner_write);
    engine.answer = [&](const SentRequest& r) {
        auto bytes = Reply(r.code, 38 + 3);
        PutBe16(bytes, 36, 3);
        std::copy_n("NEW", 3, bytes.begin() + 38);
        return ScriptedReply{bytes, true};
    };
    // A whole read replaces the content and keeps the owner-only permissions set above.
    EXPECT_TRUE(file->DownloadToFile(local, true));
    std::ifstream replaced(local);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(replaced)), {}), "NEW");
    EXPECT_EQ(std::filesystem::status(local).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Destroying the node deletes the local copy it owns.
    file.reset();
    EXPECT_FALSE(std::filesystem::exists(local));
}

} // namespace
