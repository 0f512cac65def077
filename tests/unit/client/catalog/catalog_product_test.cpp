// The product window's logic against a scripted host: what it reads (records, configuration and
// gateway files, globals), what it writes and how (pages, markers, continuation words, stamps),
// the overwrite question and its answers, failed writes, the entry dialog's refusals, and the
// copy and print renderings.
#include "catalog_replies.h"
#include "client/catalog/catalog_product.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::catalog;
using namespace vek::catalog::test;
using vek::common::MessageAnswer;
using vek::nsk::test::FakeNskEngine;

// The scripted engine, with boxes that note whether a busy period swallowed their input.
class ProductEngine final : public vek::nsk::NskEngine {
public:
    // Passes every box on to the fake's recorder, after first noting whether the fake's busy state
    // was on at that moment. This lets a test prove that a question was asked outside the busy
    // period.
    class Boxes final : public vek::common::MessageService {
    public:
        explicit Boxes(ProductEngine& e) : e_(e) {}
        MessageAnswer Ask(std::string_view caption, std::string_view text,
                          vek::common::MessageIcon icon,
                          vek::common::MessageButtons buttons) override
        {
            busyWhenShown.push_back(e_.fake.busy.IsBusy());
            return e_.fake.messages.Show(caption, text, icon, buttons);
        }
        std::vector<bool> busyWhenShown;

    private:
        ProductEngine& e_;
    };

    vek::nsk::NskReply Send(std::span<std::uint8_t> buffer, std::uint16_t code,
                            std::string_view node, bool showErrors, std::size_t replySize,
                            std::size_t requestSize) override
    {
        // Notes whether each request asked for errors to be shown, then lets the fake answer it.
        showErrorsOf.push_back(showErrors);
        return fake.Send(buffer, code, node, showErrors, replySize, requestSize);
    }
    vek::common::BusyControl& Busy() override { return fake.Busy(); }
    vek::common::MessageService& Messages() override { return boxes; }
    std::string HomeNode() const override { return fake.HomeNode(); }
    // Mail, the clipboard and the data path are stubbed out; none of the product tests use them.
    std::filesystem::path DataPath() const override { return {}; }
    bool MailAvailable() override { return false; }
    int MailAttachment(const std::filesystem::path&, std::string_view) override { return 0; }
    void SetClipboard(std::unique_ptr<QMimeData>) override {}

    // Filters every request sent so far by message code, in the order they were sent.
    std::vector<const SentRequest*> Sent(std::uint16_t code) const
    {
        std::vector<const SentRequest*> out;
        for (const SentRequest& r : fake.sent)
            if (r.code == code)
                out.push_back(&r);
        return out;
    }

    FakeNskEngine fake;
    // boxes takes *this, so it is declared after fake, which its Ask forwards to.
    Boxes boxes{*this};
    std::vector<bool> showErrorsOf;
};

// Two distinct stamps, so a test can tell whether a write carries the stamp that was read or the
// one a write returned. Every byte of kNewStamp is 0x22, so any byte of the stored stamp shows
// which one was kept.
constexpr std::uint64_t kStamp = 0x1111111111111111;
constexpr std::uint64_t kNewStamp = 0x2222222222222222;

// The records are keyed by the product id as a prefix; the window strips that prefix for its
// General page.
const CatalogRecords kEntry = {
    "KV230A001_CONFIG=$DATA.KVINST.CONFIG", "KV230A001_SUBVOLUME=$DATA.KVINST",
    "KV230A001_INSTALL=2026-01-02",
    "KV230A001_PASSWORD_POLICY=$DATA.KVINST.POL", // neither shown nor read
};

// A host whose configuration file has `configLines` (one page per 50) and whose gateway file has
// three lines; writes are answered with `writeReply`.
struct EntryHost {
    // The file holds a "#" comment, an indented "!" comment, an empty line and two settings, one
    // of them written with spaces around "=".
    std::vector<std::string> configLines = {"# kept comment", "PORT = 4000", "", "  ! bang",
                                            "TRACE=ON"};
    bool configFails = false;
    bool gatewayFails = false;
    // By default each write succeeds. The reply's word is one more than the request's word 24, and
    // it carries kNewStamp with no conflict.
    std::function<ScriptedReply(const SentRequest&)> writeReply = [](const SentRequest& r) {
        return FileWriteReply(static_cast<std::uint16_t>(Word(r, 24) + 1), false, kNewStamp);
    };

    void Install(ProductEngine& e)
    {
        // The lambda captures this, so the EntryHost must outlive every request the engine
        // answers. A later change to writeReply or configLines takes effect on the next request.
        e.fake.answer = [this](const SentRequest& r) -> ScriptedReply {
            if (r.code == kMsgHostFileWrite)
                return writeReply(r);
            if (r.code != kMsgHostFileRead)
                return {{}, false};
            // The host file name is read from its 50-character field, which starts at byte 28 of a
            // read request.
            const std::string name = Text(r, 28, 50);
            // The gateway file has three lines, and its middle line is markup, so the tests can
            // check escaping in the copies.
            if (name == "$DATA.KVINST.GWCONF")
                return gatewayFails ? ScriptedReply{{}, false}
                                    : FileReadPage({"GW LINE 1", "<b>&", "GW LINE 3"}, false, 0, 7);
            if (name != "$DATA.KVINST.CONFIG" || configFails)
                return {{}, false};
            const std::size_t page = Word(r, 26);
            const std::size_t start = page * 50;
            const std::size_t end = std::min(configLines.size(), start + 50);
            // "More" is set while lines remain after this page, and the reply gives page + 1 as
            // the next page. Only page 0 carries kStamp, while later pages carry 0x9999, so the
            // stamp kept must be the first page's.
            return FileReadPage({configLines.begin() + static_cast<std::ptrdiff_t>(start),
                                 configLines.begin() + static_cast<std::ptrdiff_t>(end)},
                                end < configLines.size(), static_cast<std::uint16_t>(page + 1),
                                page == 0 ? kStamp : 0x9999);
        };
    }
};

class ProductTest : public ::testing::Test {
protected:
    void Load()
    {
        host.Install(engine);
        // The caption and id are set before loading, because the copies and the General page use
        // them.
        product.caption = QStringLiteral("\\SYS1.$DATA.VEKCAT.CATALOG - KV230A001");
        product.idText = QStringLiteral("KV230A001");
        product.LoadProductProperties(ProductMode::Entry, &kEntry,
                                      QStringLiteral("$DATA.VEKCAT.CATALOG"),
                                      QStringLiteral("\\SYS1"));
        // Clearing what was sent lets each test see only the requests that follow the load.
        engine.fake.sent.clear();
    }
    std::vector<std::pair<QString, QString>> Pairs(const ProductGrid& grid) const
    {
        std::vector<std::pair<QString, QString>> out;
        for (const GridRow& row : grid.DataRows())
            out.emplace_back(row.name, row.data);
        return out;
    }

    ProductEngine engine;
    EntryHost host;
    vek::common::window::PropertySheet sheet;
    CatalogProduct product{engine, sheet};
};

TEST_F(ProductTest, AConfigurationOfSeveralPagesIsReadWholeAndEveryCommentMarkIsKept)
{
    // 120 lines, 50 a page; comments marked by each of "#", "=", "*" and "!", also indented.
    host.configLines = {"=no name", "  * star", "# hash", "\t! bang"};
    // 4 comment lines plus 116 settings make 120 lines, which the host returns as pages of 50, 50
    // and 20.
    for (int i = 0; i < 116; ++i)
        host.configLines.push_back("KEY" + std::to_string(100 + i) + "=" + std::to_string(i));
    host.Install(engine);
    product.LoadProductProperties(ProductMode::Entry, &kEntry, "$DATA.VEKCAT.CATALOG", "\\SYS1");
    // Each comment line is kept as written, with its leading spaces or tab, whichever of "=", "*",
    // "#" or "!" marks it.
    EXPECT_EQ(product.CommentLines(),
              (std::vector<std::string>{"=no name", "  * star", "# hash", "\t! bang"}));
    const auto rows = Pairs(product.Config());
    ASSERT_EQ(rows.size(), 116u);
    EXPECT_EQ(rows.front(), (std::pair<QString, QString>{"KEY100", "0"}));
    EXPECT_EQ(rows.back(), (std::pair<QString, QString>{"KEY215", "115"}));
}

TEST_F(ProductTest, EntryModeReadsTheConfigurationAndGatewayFiles)
{
    host.Install(engine);
    product.LoadProductProperties(ProductMode::Entry, &kEntry, "$DATA.VEKCAT.CATALOG", "\\SYS1");
    using P = std::pair<QString, QString>;
    // The General page lists the records with the "KV230A001_" prefix stripped and in record
    // order. The password-policy record is left out.
    EXPECT_EQ(Pairs(product.General()), (std::vector<P>{{"CONFIG", "$DATA.KVINST.CONFIG"},
                                                        {"SUBVOLUME", "$DATA.KVINST"},
                                                        {"INSTALL", "2026-01-02"}}));
    // The empty line is dropped, "PORT = 4000" is split at "=" with the spaces trimmed, and
    // comment lines do not appear among the rows.
    EXPECT_EQ(Pairs(product.Config()), (std::vector<P>{{"PORT", "4000"}, {"TRACE", "ON"}}));
    EXPECT_EQ(product.CommentLines(), (std::vector<std::string>{"# kept comment", "  ! bang"}));
    EXPECT_EQ(product.GatewayLines(), (std::vector<QString>{"GW LINE 1", "<b>&", "GW LINE 3"}));
    EXPECT_FALSE(product.ReadOnly());
    EXPECT_TRUE(product.PageVisible(ProductPage::Config));
    EXPECT_TRUE(product.PageVisible(ProductPage::Gateway));
    EXPECT_FALSE(product.ApplyEnabled());
    EXPECT_EQ(product.CancelCaption(), "Cancel");
    // There are two reads: the configuration file first, then the gateway file.
    const auto reads = engine.Sent(kMsgHostFileRead);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0]->node, "\\SYS1");
    // A read request is 78 bytes long, and its word 22 asks for 50.
    EXPECT_EQ(reads[0]->bytes.size(), 78u);
    EXPECT_EQ(Word(*reads[0], 22), 50);
    EXPECT_EQ(Word(*reads[0], 24), 0);
    EXPECT_EQ(Word(*reads[1], 24), 1);
    // Only the configuration read shows its errors; a failed gateway read stays silent.
    EXPECT_EQ(engine.showErrorsOf, (std::vector<bool>{true, false}));
    EXPECT_FALSE(engine.fake.busy.IsBusy());
}

TEST_F(ProductTest, WithoutAReadableConfigurationTheWindowIsReadOnly)
{
    struct Case {
        const char* what;
        CatalogRecords records;
        bool configFails;
        bool gatewayFails;
        bool gatewayShown;
    };
    // The gateway page depends on the gateway read alone. It shows when only the SUBVOLUME record
    // exists and the configuration file fails. Without records there is no gateway file to read.
    const Case cases[] = {
        {"no _CONFIG= record", {"KV230A001_SUBVOLUME=$DATA.KVINST"}, false, false, true},
        {"the configuration cannot be read", kEntry, true, false, true},
        {"neither file can be read", kEntry, true, true, false},
        {"no records", {}, false, false, false},
    };
    for (const Case& c : cases) {
        // Each case builds its own engine, host and sheet, so scripts and sent requests never
        // carry over between cases.
        ProductEngine e;
        EntryHost h;
        h.configFails = c.configFails;
        h.gatewayFails = c.gatewayFails;
        h.Install(e);
        vek::common::window::PropertySheet own;
        CatalogProduct p(e, own);
        p.LoadProductProperties(ProductMode::Entry, &c.records, "$F", "\\SYS1");
        EXPECT_TRUE(p.ReadOnly()) << c.what;
        EXPECT_FALSE(p.PageVisible(ProductPage::Config)) << c.what;
        EXPECT_FALSE(p.ApplyVisible()) << c.what;
        EXPECT_EQ(p.CancelCaption(), "Close") << c.what;
        EXPECT_EQ(p.PageVisible(ProductPage::Gateway), c.gatewayShown) << c.what;
        // A read-only window closes on Ok without writing anything.
        EXPECT_TRUE(p.Ok()) << c.what;
        EXPECT_TRUE(e.Sent(kMsgHostFileWrite).empty()) << c.what;
    }
}

TEST_F(ProductTest, ApplyWritesCommentsFirstThenTheRowsWithTheStamp)
{
    Load();
    // Adding a row is what turns Apply on, and a successful Apply turns it off again.
    product.Add("NEW", "VALUE");
    EXPECT_TRUE(product.ApplyEnabled());
    EXPECT_TRUE(product.Apply());
    EXPECT_FALSE(product.ApplyEnabled());
    const auto writes = engine.Sent(kMsgHostFileWrite);
    ASSERT_EQ(writes.size(), 2u);
    const SentRequest& comments = *writes[0];
    // The comments page is a full write request of 12888 bytes, whatever number of lines it holds.
    EXPECT_EQ(comments.bytes.size(), 12888u);
    EXPECT_EQ(comments.node, "\\SYS1");
    EXPECT_EQ(Word(comments, 22), 1); // more follows: the rows
    EXPECT_EQ(Word(comments, 24), 0);
    EXPECT_EQ(WrittenLines(comments), (std::vector<std::string>{"# kept comment", "  ! bang"}));
    // Word 28 of 0 means the write checks the stamp, and here that is kStamp from the first page
    // read.
    EXPECT_EQ(Word(comments, 28), 0);
    EXPECT_EQ(StampOf(comments), kStamp);
    // In a write request the file name field starts at byte 38, not at byte 28 as in a read.
    EXPECT_EQ(Text(comments, 38, 50), "$DATA.KVINST.CONFIG");
    const SentRequest& rows = *writes[1];
    EXPECT_EQ(Word(rows, 22), 0);
    // Word 24 of the rows page is the word that the comments page's reply returned, which the
    // default script gives as 0 + 1.
    EXPECT_EQ(Word(rows, 24), 1); // the reply's word, unchanged
    // Rows are written as NAME=DATA without spaces, with the added row last.
    EXPECT_EQ(WrittenLines(rows), (std::vector<std::string>{"PORT=4000", "TRACE=ON", "NEW=VALUE"}));
    // After the write the window keeps the stamp from the reply, which is kNewStamp.
    EXPECT_EQ(product.Stamp()[0], 0x22);

    // The next Apply checks against the stamp this window wrote.
    product.Delete(0);
    EXPECT_TRUE(product.Apply());
    EXPECT_EQ(StampOf(*engine.Sent(kMsgHostFileWrite)[2]), kNewStamp);
}

TEST_F(ProductTest, WritesGoInPagesOfFifty)
{
    // 50 rows fill one page exactly, 51 spill one row onto a second page, and 0 rows test a grid
    // that was emptied.
    for (const std::size_t rows : {std::size_t{50}, std::size_t{51}, std::size_t{0}}) {
        ProductEngine e;
        EntryHost h;
        h.configLines.clear();
        h.Install(e);
        vek::common::window::PropertySheet own;
        CatalogProduct p(e, own);
        p.LoadProductProperties(ProductMode::Entry, &kEntry, "$F", "\\SYS1");
        for (std::size_t i = 0; i < rows; ++i)
            p.Add(QStringLiteral("N%1").arg(i), QStringLiteral("D"));
        // Deleting the only row leaves one hidden row in the grid. Apply must still send a last
        // rows page, and it must not write the hidden row.
        if (rows == 0) { // an emptied grid still ends the write
            p.Add("ONLY", "ONE");
            p.Delete(0);
            EXPECT_TRUE(p.Config().IsHidden(0));
        }
        e.fake.sent.clear();
        EXPECT_TRUE(p.Apply()) << rows;
        const auto writes = e.Sent(kMsgHostFileWrite);
        std::vector<std::size_t> counts;
        std::vector<std::uint16_t> more;
        for (const SentRequest* r : writes) {
            counts.push_back(WrittenLines(*r).size());
            more.push_back(Word(*r, 22));
        }
        // The comments' pass always sends its page first.
        if (rows == 51) {
            EXPECT_EQ(counts, (std::vector<std::size_t>{0, 50, 1}));
            // The "more" word is 1 on every page except the last.
            EXPECT_EQ(more, (std::vector<std::uint16_t>{1, 1, 0}));
        } else {
            EXPECT_EQ(counts, (std::vector<std::size_t>{0, rows}));
            EXPECT_EQ(more, (std::vector<std::uint16_t>{1, 0}));
        }
        for (const SentRequest* r : writes)
            for (const std::string& line : WrittenLines(*r))
                EXPECT_NE(line, "=") << "the hidden row was written";
    }
}

TEST_F(ProductTest, AChangedFileAsksOutsideTheBusyPeriodBeforeOverwriting)
{
    Load();
    int conflicts = 1;
    // The first write that checks the stamp (bytes 28 and 29 both 0) is refused once as a
    // conflict. Every later write succeeds.
    host.writeReply = [&](const SentRequest& r) {
        const bool checked = r.bytes[28] == 0 && r.bytes[29] == 0;
        if (checked && conflicts-- > 0)
            return FileWriteReply(0, true, 0x3333);
        return FileWriteReply(static_cast<std::uint16_t>(Word(r, 24) + 1), false, kNewStamp);
    };
    product.Add("X", "1");
    // The scripted Yes answers the overwrite question. Any box after it gets the default answer.
    engine.fake.messages.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(product.Apply());
    EXPECT_EQ(engine.fake.messages.shown(),
              (std::vector<std::string>{std::string("Warning: ") + kOverwriteQuestion}));
    // The question offers Yes and No with No as the default.
    EXPECT_EQ(engine.fake.messages.boxes[0].buttons, vek::common::MessageButtons::YesNoDefaultNo);
    // The single question came while the busy state was off, so the user can answer it.
    EXPECT_EQ(engine.boxes.busyWhenShown, (std::vector<bool>{false}));
    const auto writes = engine.Sent(kMsgHostFileWrite);
    ASSERT_EQ(writes.size(), 3u);
    // The refused page again, without the check, and the rest of the write likewise.
    EXPECT_EQ(WrittenLines(*writes[1]), WrittenLines(*writes[0]));
    for (const SentRequest* r : {writes[1], writes[2]}) {
        // After the Yes, byte 28 is 1 and the stamp is 0, so the repeated page and every page
        // after it skip the check.
        EXPECT_EQ(r->bytes[28], 1);
        EXPECT_EQ(r->bytes[29], 0);
        EXPECT_EQ(StampOf(*r), 0u);
    }
    EXPECT_FALSE(product.ApplyEnabled());
}

TEST_F(ProductTest, AWriteThatDoesNotCompleteLeavesApplyOnAndOkOpen)
{
    struct Case {
        const char* what;
        std::function<ScriptedReply(const SentRequest&)> reply;
        MessageAnswer answer;
    };
    // In the first case every write conflicts and the user answers No. In the second the comments
    // page succeeds and the host gives no reply to the last rows page (word 22 of 0).
    const Case cases[] = {
        {"No to the overwrite question",
         [](const SentRequest&) { return FileWriteReply(0, true, 0x3333); }, MessageAnswer::No},
        {"the host refuses the rows",
         [](const SentRequest& r) {
             return Word(r, 22) == 0 ? ScriptedReply{{}, false} : FileWriteReply(1, false, 5);
         },
         MessageAnswer::Ok},
    };
    for (const Case& c : cases) {
        ProductEngine e;
        EntryHost h;
        h.Install(e);
        vek::common::window::PropertySheet own;
        CatalogProduct p(e, own);
        p.LoadProductProperties(ProductMode::Entry, &kEntry, "$F", "\\SYS1");
        // writeReply is replaced after the load; the installed lambda reads it when each request
        // arrives, so the change still applies.
        h.writeReply = c.reply;
        e.fake.messages.answers = {c.answer};
        p.Add("X", "1");
        EXPECT_FALSE(p.Apply()) << c.what;
        EXPECT_TRUE(p.ApplyEnabled()) << c.what;
        EXPECT_FALSE(p.Ok()) << c.what;
        // The busy state must end even when the write stops part way.
        EXPECT_FALSE(e.fake.busy.IsBusy()) << c.what;
    }
}

TEST_F(ProductTest, GridEditsAndTheHiddenRow)
{
    Load();
    // Modify works on the data of the row at the given index, here TRACE.
    product.Modify(1, "OFF");
    EXPECT_EQ(product.Config().DataRows()[1].data, "OFF");
    product.Delete(0);
    product.Delete(0);
    EXPECT_TRUE(product.Config().DataRows().empty());
    // Deleting every row still leaves one hidden row in the grid, which DataRows leaves out.
    EXPECT_EQ(product.Config().Rows().size(), 1u);
    // Modifying or deleting the hidden row changes nothing.
    product.Modify(0, "ignored");
    product.Delete(0);
    EXPECT_TRUE(product.Config().IsHidden(0));
    // The first Add after the grid was emptied fills the hidden row instead of appending a new
    // one.
    product.Add("A", "1"); // reuses the hidden row
    EXPECT_EQ(product.Config().Rows().size(), 1u);
    EXPECT_FALSE(product.Config().IsHidden(0));
    product.Add("B", "2");
    // The row just added becomes the current one, at index 1.
    EXPECT_EQ(product.Config().Current(), 1);
}

TEST_F(ProductTest, ReadingAFileThatSaysMoreButBringsNothingStops)
{
    ProductEngine e;
    // Every read reply says more follows but brings no lines. The window must stop after one
    // request per file instead of asking forever.
    e.fake.answer = [](const SentRequest&) { return FileReadPage({}, true, 1, kStamp); };
    vek::common::window::PropertySheet own;
    CatalogProduct p(e, own);
    p.LoadProductProperties(ProductMode::Entry, &kEntry, "$F", "\\SYS1");
    EXPECT_EQ(e.Sent(kMsgHostFileRead).size(), 2u); // one for each file
    EXPECT_FALSE(p.ReadOnly());
}

TEST(ProductGlobals, GlobalModeReadsAndWritesTheSettings)
{
    ProductEngine e;
    std::vector<std::string> globals;
    for (int i = 0; i < 61; ++i)
        globals.push_back("VEKGLOBAL_S" + std::to_string(i) + "=" + std::to_string(i));
    // Every request that is not a global write counts as a page read. The first gets 60 settings
    // with "more" set; the next repeats the 60th and adds the 61st.
    int page = 0;
    e.fake.answer = [&](const SentRequest& r) -> ScriptedReply {
        if (r.code == kMsgCatalogGlobalWrite)
            return {Reply(kMsgCatalogGlobalWrite, 22), true};
        // 60, then the repeated 60th and the 61st
        if (page++ == 0)
            return CatalogPage(kMsgCatalogGlobals, {globals.begin(), globals.begin() + 60}, true,
                               {}, "KV230A001");
        return CatalogPage(kMsgCatalogGlobals, {globals[59], globals[60]}, false, {}, "KV230A001");
    };
    vek::common::window::PropertySheet own;
    CatalogProduct p(e, own);
    // The record with "<x>" checks that the General page keeps its text as it is.
    const CatalogRecords records = {"CREATION=2026-01-01 <x>", "VEKGLOBAL_S0=0"};
    p.LoadProductProperties(ProductMode::Global, &records, "$DATA.VEKCAT.CATALOG", "\\SYS1");
    EXPECT_EQ(p.PageCaption(ProductPage::Config), "Global");
    EXPECT_FALSE(p.PageVisible(ProductPage::Gateway));
    EXPECT_EQ(p.PageHelpContext(ProductPage::General), 5559);
    EXPECT_EQ(p.PageHelpContext(ProductPage::Config), 5560);
    // The repeated 60th setting appears once, so there are 61 rows. Names lose the "VEKGLOBAL_"
    // prefix, so the last row is "S60".
    ASSERT_EQ(p.Config().DataRows().size(), 61u);
    EXPECT_EQ(p.Config().DataRows()[60].name, "S60");
    using P = std::pair<QString, QString>;
    std::vector<P> general;
    for (const GridRow& row : p.General().DataRows())
        general.emplace_back(row.name, row.data);
    // CATALOG is the node and the catalog file joined by ".", and the product id comes from the
    // page replies.
    EXPECT_EQ(general, (std::vector<P>{{"CATALOG", "\\SYS1.$DATA.VEKCAT.CATALOG"},
                                       {"CREATION", "2026-01-01 <x>"},
                                       {"CURRENT PRODUCT ID", "KV230A001"}}));

    p.Modify(0, "changed");
    e.fake.sent.clear();
    // In global mode Ok writes the settings itself.
    EXPECT_TRUE(p.Ok());
    const auto writes = e.Sent(kMsgCatalogGlobalWrite);
    ASSERT_EQ(writes.size(), 2u);
    // A global write is 15440 bytes, holds up to 60 settings a page, and puts the catalog name at
    // byte 30.
    EXPECT_EQ(writes[0]->bytes.size(), 15440u);
    EXPECT_EQ(Word(*writes[0], 22), 1);
    EXPECT_EQ(Word(*writes[0], 24), 0);
    EXPECT_EQ(Word(*writes[1], 22), 0);
    EXPECT_EQ(Word(*writes[1], 24), 1);
    EXPECT_EQ(Word(*writes[1], 26), 0);
    EXPECT_EQ(Text(*writes[0], 30, 50), "\\SYS1.$DATA.VEKCAT.CATALOG");
    EXPECT_EQ(WrittenLines(*writes[0]).size(), 60u);
    // Settings are written back with their "VEKGLOBAL_" prefix restored.
    EXPECT_EQ(WrittenLines(*writes[0])[0], "VEKGLOBAL_S0=changed");
    EXPECT_EQ(WrittenLines(*writes[1]), (std::vector<std::string>{"VEKGLOBAL_S60=60"}));

    // Every setting deleted: one empty last page, no nameless setting.
    for (int i = 0; i < 61; ++i)
        p.Delete(0);
    e.fake.sent.clear();
    // With no settings left, Apply sends a single last page that holds no lines.
    EXPECT_TRUE(p.Apply());
    ASSERT_EQ(e.Sent(kMsgCatalogGlobalWrite).size(), 1u);
    EXPECT_EQ(Word(*e.Sent(kMsgCatalogGlobalWrite)[0], 22), 0);
    EXPECT_TRUE(WrittenLines(*e.Sent(kMsgCatalogGlobalWrite)[0]).empty());
}

TEST(ProductEntryDialog, RefusesWhatWouldNotComeBackAsWritten)
{
    struct Case {
        QString name;
        QString data;
        const char* text; // nullptr: taken
        bool focusData;
    };
    // The limits are 50 characters for a name and 150 for data. A blank name counts as empty, "="
    // is refused anywhere in a name, and "#", "*" or "!" is refused at its start. A character
    // outside Latin-1, such as "€", is refused, while "É" and "é" pass. Data refusals put focus on
    // the data field.
    const Case cases[] = {
        {"PORT", "4000", nullptr, false},
        {QString(50, 'N'), QString(150, 'D'), nullptr, false},
        {QString(51, 'N'), "x",
         "Name value is too long.  Please shorten it to 50 characters or less.", false},
        {"N", QString(151, 'D'),
         "Data value is too long.  Please shorten it to 150 characters or less.", true},
        {"", "x", "Name value is empty.  Please enter a name.", false},
        {"  ", "x", "Name value is empty.  Please enter a name.", false},
        {"A=B", "x", "Name value contains \"=\".  Please remove it from the name.", false},
        {"#NAME", "x",
         "Name value starts with \"#\", which marks a comment.  Please begin it with another "
         "character.",
         false},
        {"*NAME", "x",
         "Name value starts with \"*\", which marks a comment.  Please begin it with another "
         "character.",
         false},
        {"!NAME", "x",
         "Name value starts with \"!\", which marks a comment.  Please begin it with another "
         "character.",
         false},
        {QString::fromUtf8("N\u20ac"), "x",
         "Name value holds characters the host cannot store.  Please remove them.", false},
        {"N", QString::fromUtf8("\u20ac"),
         "Data value holds characters the host cannot store.  Please remove them.", true},
        {QString::fromLatin1("CAF\xc9"), QString::fromLatin1("caf\xe9"), nullptr, false},
    };
    // A case with a null text must pass. Any other case must be refused with exactly that text and
    // focus.
    for (const Case& c : cases) {
        const auto refusal = CheckCatalogEntry(c.name, c.data);
        if (!c.text) {
            EXPECT_FALSE(refusal.has_value()) << c.name.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal.has_value()) << c.name.toStdString();
        EXPECT_EQ(refusal->text, c.text);
        EXPECT_EQ(refusal->focusData, c.focusData);
    }
}

TEST_F(ProductTest, CopyTextAndHtmlHoldEveryVisiblePageEscaped)
{
    Load();
    const QString text = product.AsText();
    // The text copy is the caption, then each visible page as a heading and its NAME=DATA lines.
    // Three empty lines come before each heading and one after it, and all line ends are CRLF.
    EXPECT_EQ(text, "\\SYS1.$DATA.VEKCAT.CATALOG - KV230A001"
                    "\r\n\r\n\r\nGENERAL\r\n\r\n"
                    "CONFIG=$DATA.KVINST.CONFIG\r\nSUBVOLUME=$DATA.KVINST\r\nINSTALL=2026-01-02\r\n"
                    "\r\n\r\n\r\nCONFIGURATION\r\n\r\nPORT=4000\r\nTRACE=ON\r\n"
                    "\r\n\r\n\r\nGATEWAY\r\n\r\nGW LINE 1\r\n<b>&\r\nGW LINE 3\r\n");
    const QString html = product.AsHtml();
    EXPECT_TRUE(
        html.startsWith("<h3>\r\n\\SYS1.$DATA.VEKCAT.CATALOG - KV230A001\r\n</h3>\r\n"
                        "<table border=\"1\" width=\"100%\" cellpadding=\"3\">\r\n<tr>\r\n"
                        "<th width=\"100%\" colspan=\"2\" bgcolor=\"#C0C0C0\">\r\nGENERAL\r\n"
                        "</th>\r\n</tr>\r\n<tr>\r\n"
                        "<th nowrap bgcolor=\"#00FFFF\" width=\"50%\" align=\"left\">\r\n"
                        "CONFIG\r\n</th>\r\n"));
    // Rows of the General page alternate between cyan and white name cells.
    EXPECT_TRUE(html.contains("<th nowrap bgcolor=\"#FFFFFF\" width=\"50%\" align=\"left\">\r\n"
                              "SUBVOLUME\r\n"));
    // The gateway page's heading has no colspan, since its lines have only one column.
    EXPECT_TRUE(html.contains("<th width=\"100%\" bgcolor=\"#C0C0C0\">\r\nGATEWAY\r\n</th>"));
    EXPECT_EQ(html.count("<th nowrap width=\"50%\" align=\"left\">"), 3);
    // The gateway line "<b>&" comes out escaped, so the copy holds no live markup.
    EXPECT_TRUE(html.contains("&lt;b&gt;&amp;"));
    EXPECT_FALSE(html.contains("<b>"));
    // Each of the three pages closes its own table.
    EXPECT_EQ(html.count("</table><br>\r\n"), 3);

    const std::vector<QString> pages = product.PrintPages();
    ASSERT_EQ(pages.size(), 1u);
    // The print page holds the same lines as the text copy; only the final CRLF is dropped.
    EXPECT_EQ(pages[0], text.chopped(2)); // the lines, the last one without its line end
}

TEST(ProductPrint, PagesOfFiftyFiveLines)
{
    ProductEngine e;
    // Every file read fails, so only the General page has rows.
    e.fake.answer = [](const SentRequest&) { return ScriptedReply{{}, false}; };
    vek::common::window::PropertySheet own;
    CatalogProduct p(e, own);
    CatalogRecords records;
    for (int i = 0; i < 60; ++i)
        records.push_back("KV230A001_K" + std::to_string(i) + "=V");
    p.LoadProductProperties(ProductMode::Entry, &records, "$F", "\\SYS1");
    // the caption, the four lines of the page's head and its 60 rows
    const std::vector<QString> pages = p.PrintPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].split("\r\n").size(), 55);
    // The 65 lines are cut after 55, which leaves 10 for the second page.
    EXPECT_EQ(pages[1].split("\r\n").size(), 65 - 55);
}

} // namespace

namespace {

TEST(ProductFileNames, AHostNameLongerThanItsFieldIsCutToFortyNineCharacters)
{
    ProductEngine e;
    e.fake.answer = [](const SentRequest&) { return ScriptedReply{{}, false}; };
    vek::common::window::PropertySheet own;
    CatalogProduct p(e, own);
    // The name is 66 characters long, longer than the 50-character field of a read request.
    const std::string name = "$DATA." + std::string(60, 'N');
    const CatalogRecords records = {"KV230A001_CONFIG=" + name};
    p.LoadProductProperties(ProductMode::Entry, &records, "$F", "\\SYS1");
    const auto reads = e.Sent(kMsgHostFileRead);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(Text(*reads[0], 28, 50), name.substr(0, 49));
    // The 50th byte of the field stays 0, which ends the name after its 49 characters.
    EXPECT_EQ(reads[0]->bytes[28 + 49], 0);
}

} // namespace
