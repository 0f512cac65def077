// The custom node-list file end to end: korvane's session over the real library against the
// host simulator. The default name from the home node's default location, the file stored with
// 6035 and read back from the host as written, and an existing file replaced only after the
// question's Yes.
#include "client/nsk/file_transfer.h"
#include "client/nsk/session_nsk_engine.h"
#include "client/wizard/reports/selection_files.h"
#include "road_fixture.h"

#include <QBuffer>

namespace {

using namespace vek::wizard;
using vek::common::MessageAnswer;

// The host has one home node, \HOME, whose default location is \HOME.$DATA.SUPER, and one user,
// SUPER.OPER. That location already holds OLDLIST (code 101) with the text "MYNODE=\OLD\r\n",
// which the replace test expects to find unchanged after a No.
constexpr const char* kFixture = R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
  "host": {"nodes": ["\\SYS2"], "systems": ["\\HOME", "\\SYS2"],
           "users": [{"name": "SUPER.OPER", "password": "homepw"}],
           "files": {"systems": {"\\HOME": {"default_location": "\\HOME.$DATA.SUPER",
               "volumes": {"$DATA": {"subvolumes": {"SUPER": {"files": [
                   {"name": "OLDLIST", "code": 101, "contents": "MYNODE=\\OLD\r\n"}]}}}}}}}}})";

class KvcstmUpload : public vek::test::RoadFixture {
protected:
    void SetUp() override
    {
        // The order matters: the fixture starts, connects and logs on before the engine is built
        // over the logged-on `*session`.
        Start(kFixture);
        Connect();
        Logon();
        // The second argument is a callable that gives the temporary home's data folder.
        engine = std::make_unique<vek::nsk::SessionNskEngine>(*session,
                                                              [this] { return home.dataHome(); });
    }

    // Reads a host file back through the library's own download into an in-memory buffer, in text
    // form.
    std::string HostContents(const std::string& name)
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        bool textForm = true;
        vek::nsk::TVekNskFileDetail detail;
        // A failed download returns a marker string rather than an empty one, so a comparison
        // shows that the file could not be read.
        if (!vek::nsk::DownloadNskFile(*engine, name, detail, out, textForm))
            return "<not readable>";
        return out.data().toStdString();
    }

    // A chooser that takes `name` after the replace check of the stand-in name box.
    reports::ChooseHostFileName Choose(std::string name)
    {
        // Each request is recorded in `asked` before the replace check. When MayReplaceHostFile
        // refuses (the user answered No, or `name` is not a Guardian name), nullopt goes back and
        // nothing is written.
        return [this, name](const reports::KvcstmSaveAs& request) -> std::optional<std::string> {
            asked.push_back(request);
            if (!reports::MayReplaceHostFile(*engine, name))
                return std::nullopt;
            return name;
        };
    }

    std::unique_ptr<vek::nsk::SessionNskEngine> engine;
    // The save-as requests the chooser received, in call order.
    std::vector<reports::KvcstmSaveAs> asked;
    // \SYS3 is not among the fixture host's systems, yet the built text still names it, as the
    // first test checks.
    const std::vector<WizardSystem> systems = {
        {"\\HOME", true}, {"\\SYS2", false}, {"\\SYS3", true}};
};

TEST_F(KvcstmUpload, StoredOnTheHomeNodeAsBuiltAndReadBack)
{
    ASSERT_TRUE(reports::CreateKvcstmFile(*engine, systems, Choose("\\HOME.$DATA.SUPER.KVCSTM")));
    ASSERT_EQ(asked.size(), 1u);
    // The default is the home node's default location with KVCSTM added.
    EXPECT_EQ(asked[0].defaultName, "\\HOME.$DATA.SUPER.KVCSTM");
    const auto written = Events("file_written");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].text("file"), "\\HOME.$DATA.SUPER.KVCSTM");
    EXPECT_EQ(written[0].text("checked"), "false"); // a zero stamp asks for no check
    EXPECT_EQ(HostContents("\\HOME.$DATA.SUPER.KVCSTM"), reports::KvcstmText(systems));
    EXPECT_NE(reports::KvcstmText(systems).find("MYNODE=\\SYS3\r\n"), std::string::npos);
    EXPECT_TRUE(messages.boxes.empty());
    // Any busy indication raised during the create has been undone by the time it returns.
    EXPECT_EQ(busy.Depth(), 0);
}

TEST_F(KvcstmUpload, AnExistingFileIsReplacedOnlyAfterYes)
{
    const std::string name = "\\HOME.$DATA.SUPER.OLDLIST";
    // One queued answer, for the replace question.
    messages.answers = {MessageAnswer::No};
    EXPECT_FALSE(reports::CreateKvcstmFile(*engine, systems, Choose(name)));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "NSK File Save As Error");
    EXPECT_EQ(messages.boxes[0].text,
              "File (\\HOME.$DATA.SUPER.OLDLIST) already exists.  Do you want to replace it?");
    EXPECT_EQ(messages.boxes[0].buttons, vek::common::MessageButtons::YesNoDefaultNo);
    EXPECT_TRUE(Events("file_written").empty());
    // After No, the host file still holds the fixture's contents.
    EXPECT_EQ(HostContents(name), "MYNODE=\\OLD\r\n");

    messages.answers = {MessageAnswer::Yes};
    // A new chooser runs the same check, and this time the queued Yes lets the replace go ahead.
    EXPECT_TRUE(reports::CreateKvcstmFile(*engine, systems, Choose(name)));
    EXPECT_EQ(Events("file_written").size(), 1u);
    EXPECT_EQ(HostContents(name), reports::KvcstmText(systems));
}

TEST_F(KvcstmUpload, CancelledOrNotAGuardianNameWritesNothing)
{
    // A chooser that returns nullopt is a cancel, and it shows no box.
    EXPECT_FALSE(reports::CreateKvcstmFile(
        *engine, systems, [](const reports::KvcstmSaveAs&) { return std::nullopt; }));
    EXPECT_FALSE(reports::CreateKvcstmFile(*engine, systems, Choose("not a name")));
    // Only one box across both calls, so it comes from the bad name.
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "\"not a name\" is not a Guardian file name.");
    EXPECT_TRUE(Events("file_written").empty());
}

} // namespace
