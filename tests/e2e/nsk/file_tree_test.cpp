// The file side of the object tree end to end: korvane's session over the real library against
// the host simulator's systems, volumes, subvolumes and files. Paging past one page at every
// level and under each of the host's misbehaviours, the path cache (a second open served with
// no request, nothing cached from a failed load, hostile host names), the content transfer with
// the host stamp, the file actions with their refusals, and a file on the clipboard.
#include "client/nsk/file_actions.h"
#include "client/nsk/file_attributes.h"
#include "client/nsk/file_transfer.h"
#include "client/nsk/nsk_file_data_object.h"
#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_query.h"
#include "client/nsk/path_cache.h"
#include "client/nsk/session_nsk_engine.h"
#include "client/nsk/transfer_messages.h"
#include "road_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <fstream>
#include <sys/stat.h>

namespace {

using namespace vek::nsk;
using vek::test::JsonLine;

// The host's users (DEV.JOE may not administer files) and its file side; `hostMore` adds members
// of the host.
std::string Fixture(const std::string& files, const std::string& hostMore = "")
{
    return R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
      "host": {"nodes": ["\\SYS2"], "systems": ["\\HOME", "\\SYS2"],
               "users": [{"name": "SUPER.OPER", "password": "homepw"},
                         {"name": "DEV.JOE", "password": "joepw", "group": 3, "user": 17},
                         {"name": "JOHN.SMITH-2", "password": "x", "alias": true,
                          "group": 3, "user": 18}],)" +
           hostMore + R"("files": )" + files + "}}";
}

// \HOME with 120 volumes beside $DATA, whose 130 subvolumes stand beside SUB, which holds 150
// files beside LOGFILE; \SYS2 with one volume.
const std::string kFiles = R"({"systems": {
      "\\HOME": {"volume_count": 120, "volumes": {"$DATA": {"subvolume_count": 130,
          "subvolumes": {"SUB": {"file_count": 150, "files": [
              {"name": "LOGFILE", "code": 101, "owner": "1,2", "vector": "NUNU",
               "contents": "FIRST LINE\r\nSECOND\r\n", "touched_after_reads": 2},
              {"name": "BIG", "code": 101, "contents_size": 1048576},
              {"name": "OBJ", "code": 100, "progid": true}]}}}}},
      "\\SYS2": {"volumes": {"$WORK": {}}}},
    "unprivileged": ["DEV.JOE"]})";

class FileTree : public vek::test::RoadFixture {
protected:
    void Open(const std::string& files = kFiles, const std::string& user = "SUPER.OPER",
              const std::string& password = "homepw")
    {
        Start(Fixture(files));
        Connect();
        Logon(user, password);
        engine = std::make_unique<SessionNskEngine>(
            *session, [this] { return home.dataHome(); },
            [this](std::unique_ptr<QMimeData> data) { clipboard = std::move(data); });
        std::filesystem::create_directories(home.dataHome());
    }
    // The requests since the logon, as "code node".
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> all = Requests();
        all.erase(all.begin(), all.begin() + std::min<std::size_t>(all.size(), 1));
        return all;
    }
    std::unique_ptr<TVekNskMyFiles> Root()
    {
        auto root = std::make_unique<TVekNskMyFiles>(engine.get());
        root->LoadChildren();
        return root;
    }
    static TVekNsk* Child(TVekNsk& node, const std::string& caption)
    {
        for (auto& item : node.Children.Items()) {
            if (item->Node()->Caption == caption)
                return item->Node();
        }
        return nullptr;
    }
    TVekNsk& Path(TVekNskMyFiles& root, std::initializer_list<const char*> captions)
    {
        TVekNsk* node = &root;
        for (const char* caption : captions) {
            node = Child(*node, caption);
            EXPECT_NE(node, nullptr) << caption;
            if (node == nullptr)
                return root;
            node->LoadChildren();
        }
        return *node;
    }
    std::filesystem::path CacheFile(const std::string& name) const
    {
        return home.dataHome() / "nskCache" / name;
    }

    // A private temporary folder for what Mail and Copy write.
    std::filesystem::path PrivateTemp()
    {
        const std::filesystem::path temp = home.root() / "tmp";
        std::filesystem::create_directories(temp);
        home.set("TMPDIR", temp.string());
        return temp;
    }
    // The file `name` of \HOME.$DATA.SUB on a host with `files`, in a tree the fixture keeps.
    TVekNskFile* SubFile(const std::string& files, const char* name)
    {
        Open(files);
        tree = Root();
        return static_cast<TVekNskFile*>(Child(Path(*tree, {"\\HOME", "$DATA", "SUB"}), name));
    }
    // Mails the file or copies it and pastes it: a paste that got nothing hands over nothing.
    void MailOrCopy(TVekNskFile& file, bool mail, const std::string& what)
    {
        if (mail) {
            file.Mail();
            return;
        }
        file.Copy();
        ASSERT_NE(clipboard, nullptr) << what;
        EXPECT_TRUE(clipboard->data("text/uri-list").isEmpty()) << what;
    }
    long Reads() const
    {
        const auto all = Requests();
        return static_cast<long>(std::count_if(
            all.begin(), all.end(), [](const std::string& r) { return r.rfind("6034 ", 0) == 0; }));
    }
    // Nothing of a file is left in `temp` but the host's own folder.
    static void ExpectNothingLeft(const std::filesystem::path& temp, const std::string& what)
    {
        for (const auto& left : std::filesystem::directory_iterator(temp)) {
            if (left.path().filename().string().rfind("vek-peer-", 0) != 0)
                ADD_FAILURE() << what << ": " << left.path() << " was left";
        }
    }

    std::unique_ptr<SessionNskEngine> engine;
    std::unique_ptr<QMimeData> clipboard;
    std::unique_ptr<TVekNskMyFiles> tree;
};

TEST_F(FileTree, EveryLevelPagesPastOnePageAndIsCachedOnlyForVolumesAndSubvolumes)
{
    Open();
    auto root = Root();
    EXPECT_EQ(root->Children.Count(), 2);
    TVekNsk& system = Path(*root, {"\\HOME"});
    EXPECT_EQ(system.Children.Count(), 121);
    EXPECT_EQ(NskChildAt(system.Children, 0)->Node()->Caption, "$DATA"); // sorted
    TVekNsk& volume = Path(*root, {"\\HOME", "$DATA"});
    EXPECT_EQ(volume.Children.Count(), 131);
    EXPECT_EQ(NskChildAt(volume.Children, 0)->Node()->Caption, "SUB"); // as the host sent them
    auto& sub = static_cast<TVekNskSubvolume&>(Path(*root, {"\\HOME", "$DATA", "SUB"}));
    // Only code 101 by default; every code with the filter -1.
    const int edit = sub.Children.Count();
    EXPECT_GT(edit, 3);
    EXPECT_LT(edit, 153);
    sub.FileCodeFilter = -1;
    sub.Refresh();
    EXPECT_EQ(sub.Children.Count(), 153);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"6002 \\HOME", "6003 \\HOME", "6003 \\HOME",
                                                "6004 \\HOME", "6004 \\HOME", "6021 \\HOME",
                                                "6021 \\HOME", "6021 \\HOME"}));
    auto* file = static_cast<TVekNskFile*>(Child(sub, "LOGFILE"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->FullName, "\\HOME.$DATA.SUB.LOGFILE");
    EXPECT_EQ(file->GetColumnText(0), "101");
    EXPECT_EQ(file->GetColumnText(2), "01-Mar-2026 12:34");
    EXPECT_EQ(file->GetColumnText(3), "001,002");
    EXPECT_EQ(file->GetColumnText(4), "NUNU");
    EXPECT_EQ(file->GetWindowsFileName(), "HOME.$DATA.SUB.LOGFILE.101");

    std::ifstream cached(CacheFile("PATH.HOME.$DATA"), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(cached)), {});
    EXPECT_EQ(text.substr(0, 11), "SUB\r\nS0001\r");
    EXPECT_TRUE(std::filesystem::exists(CacheFile("PATH.HOME")));

    // A second tree opens both from the cache: no request.
    const std::size_t before = Requests().size();
    auto again = std::make_unique<TVekNskMyFiles>(engine.get());
    AddNskChild(again->Children, std::make_unique<TVekNskSystem>(engine.get()));
    TVekNsk* home2 = NskChildAt(again->Children, 0)->Node();
    home2->Caption = home2->FullName = "\\home";
    home2->LoadChildren();
    EXPECT_EQ(home2->Children.Count(), 121);
    TVekNsk* data = Child(*home2, "$DATA");
    ASSERT_NE(data, nullptr);
    data->LoadChildren();
    EXPECT_EQ(data->Children.Count(), 131);
    EXPECT_EQ(Requests().size(), before);
    // A refresh asks the host again and writes the file anew.
    std::filesystem::remove(CacheFile("PATH.HOME.$DATA"));
    data->Refresh();
    EXPECT_EQ(Requests().size(), before + 2);
    EXPECT_TRUE(std::filesystem::exists(CacheFile("PATH.HOME.$DATA")));
}

TEST_F(FileTree, HostMisbehaviourEndsThePagingAndCachesNothingCut)
{
    // Each level under each of the host's misbehaviours: the node loaded, its children when all
    // pages come, and its cache file (none for files).
    const struct {
        int code;
        std::vector<const char*> path;
        int all;
        const char* cache;
    } levels[] = {
        {6003, {"\\HOME"}, 121, "PATH.HOME"},
        {6004, {"\\HOME", "$DATA"}, 131, "PATH.HOME.$DATA"},
        {6021, {"\\HOME", "$DATA", "SUB"}, 153, nullptr},
    };
    const struct {
        const char* mode;
        int children; // -1: all of them
        std::size_t requests;
        bool cached;
    } modes[] = {
        {"cont_00_01", 100, 1, true},  // byte 25 announces nothing
        {"endless", 0, 2, false},      // more, but nothing new
        {"over_count", 100, 2, false}, // above the page, taken as 100; above what arrived: failed
        {"header_only", 0, 1, false},  // nothing in it; an empty list is not kept
    };
    for (const auto& level : levels) {
        for (const auto& c : modes) {
            const std::string what = std::to_string(level.code) + " " + c.mode;
            std::string files = kFiles;
            files.insert(files.size() - 1, R"(, "modes": [{"code": )" + std::to_string(level.code) +
                                               R"(, "mode": ")" + c.mode + R"("}])");
            Open(files);
            auto root = Root();
            TVekNsk* node = root.get();
            for (const char* caption : level.path) {
                node = Child(*node, caption);
                ASSERT_NE(node, nullptr) << what;
                if (auto* sub = dynamic_cast<TVekNskSubvolume*>(node))
                    sub->FileCodeFilter = -1;
                if (caption != level.path.back())
                    node->LoadChildren();
            }
            const std::size_t before = Requests().size();
            node->LoadChildren();
            EXPECT_EQ(node->Children.Count(), c.children < 0 ? level.all : c.children) << what;
            EXPECT_EQ(Requests().size() - before, c.requests) << what;
            if (level.cache != nullptr) {
                const auto names = ReadPathCache(CacheFile(level.cache), node->FullName);
                EXPECT_EQ(names.has_value(), c.cached) << what;
            }
            Close();
            std::filesystem::remove_all(home.dataHome() / "nskCache");
        }
    }
}

TEST_F(FileTree, AFailedFirstPageLeavesNoCacheFileAndTheNextOpenAsksAgain)
{
    Start(Fixture(
        kFiles,
        R"("faults": [{"code": 6004, "nth": 1, "status": 11, "text": "Volume is down"}],)"));
    Connect();
    Logon();
    engine = std::make_unique<SessionNskEngine>(*session, [this] { return home.dataHome(); });
    std::filesystem::create_directories(home.dataHome());
    auto root = Root();
    TVekNsk& volume = Path(*root, {"\\HOME", "$DATA"});
    EXPECT_EQ(volume.Children.Count(), 0);
    EXPECT_EQ(messages.shown(), (std::vector<std::string>{"Error: Volume is down"}));
    EXPECT_FALSE(std::filesystem::exists(CacheFile("PATH.HOME.$DATA")));
    volume.LoadChildren();
    EXPECT_EQ(volume.Children.Count(), 131);
    EXPECT_TRUE(std::filesystem::exists(CacheFile("PATH.HOME.$DATA")));
}

TEST_F(FileTree, HostileHostNamesNeverLeaveTheCacheFolder)
{
    Open(R"({"systems": {"\\HOME": {"volumes": {"$DATA": {}, "$../../X": {}, "$A/B": {},
                                            "$\r\nEVIL": {}}}}})");
    // A link planted in the cache's place is not followed: the host is asked, the link replaced.
    const TVekNsk folderMaker(engine.get());
    const std::filesystem::path target = home.root() / "target";
    std::ofstream(target) << "$PLANTED\r\n";
    std::filesystem::create_symlink(target, CacheFile("PATH.HOME"));
    auto root = Root();
    TVekNsk& system = Path(*root, {"\\HOME"});
    EXPECT_EQ(system.Children.Count(), 4);
    EXPECT_EQ(Child(system, "$PLANTED"), nullptr);
    std::ifstream planted(target);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(planted)), {}), "$PLANTED\r\n");
    EXPECT_FALSE(std::filesystem::is_symlink(CacheFile("PATH.HOME")));
    const auto names = ReadPathCache(CacheFile("PATH.HOME"), "\\HOME");
    EXPECT_EQ(names, (std::vector<std::string>{"$DATA"}));
    // A volume whose name is no Guardian name gets no cache file at all.
    for (auto& item : system.Children.Items())
        item->Node()->LoadChildren();
    std::vector<std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(home.dataHome() / "nskCache"))
        entries.push_back(e.path().filename().string());
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"PATH.HOME", "PATH.HOME.$DATA"}));
    struct stat st {};
    ASSERT_EQ(::stat((home.dataHome() / "nskCache").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(FileTree, AMegabyteGoesDownAndUpInBothFormsWithTheStampAndItsConflict)
{
    Open();
    auto root = Root();
    auto& sub = Path(*root, {"\\HOME", "$DATA", "SUB"});
    auto* big = static_cast<TVekNskFile*>(Child(sub, "BIG"));
    ASSERT_NE(big, nullptr);
    const std::filesystem::path local = home.root() / "big.txt";
    big->TextForm = true;
    ASSERT_TRUE(big->DownloadToFile(local, false));
    EXPECT_TRUE(big->TextForm);
    EXPECT_EQ(std::filesystem::file_size(local), 1048576u);
    // The other form: each of the 10,486 lines as a two-byte length and its bytes.
    QBuffer raw;
    raw.open(QIODevice::WriteOnly);
    bool textForm = false;
    TVekNskFileDetail rawDetail;
    ASSERT_TRUE(DownloadNskFile(*engine, big->FullName, rawDetail, raw, textForm));
    EXPECT_FALSE(textForm);
    EXPECT_EQ(raw.data().size(), 1048576 - 2 * 10485 + 2 * 10486);

    // Written back: the stamp of the read is checked, and matches.
    QFile in(QString::fromStdString(local.string()));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ASSERT_TRUE(UploadNskFile(*engine, big->FullName, big->FileDetail, in));
    const auto written = Events("file_written");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].text("checked"), "true");
    EXPECT_EQ(written[0].number("bytes"), 1048576);
    EXPECT_TRUE(messages.boxes.empty());

    // LOGFILE changes on the host after its second read: the write asks, and No sends nothing
    // more; Yes writes it whole, unchecked.
    auto* log = static_cast<TVekNskFile*>(Child(sub, "LOGFILE"));
    ASSERT_NE(log, nullptr);
    QBuffer first;
    first.open(QIODevice::WriteOnly);
    bool text = true;
    ASSERT_TRUE(DownloadNskFile(*engine, log->FullName, log->FileDetail, first, text));
    QBuffer second;
    second.open(QIODevice::WriteOnly);
    ASSERT_TRUE(DownloadNskFile(*engine, log->FullName, log->FileDetail, second, text));
    QBuffer changed;
    changed.setData("NEW TEXT\r\n");
    changed.open(QIODevice::ReadOnly);
    const std::size_t before = Requests().size();
    messages.answers = {vek::common::MessageAnswer::No};
    EXPECT_FALSE(UploadNskFile(*engine, log->FullName, log->FileDetail, changed));
    EXPECT_EQ(Requests().size(), before + 1);
    const std::string question = "Error: File (\\HOME.$DATA.SUB.LOGFILE) was modified by a "
                                 "different process.  Replace file contents regardless?";
    EXPECT_EQ(messages.shown(), (std::vector<std::string>{question}));
    EXPECT_EQ(Events("file_conflict").size(), 1u);
    EXPECT_EQ(Events("file_written").size(), 1u);

    ASSERT_TRUE(DownloadNskFile(*engine, log->FullName, log->FileDetail, second, text));
    ASSERT_TRUE(DownloadNskFile(*engine, log->FullName, log->FileDetail, second, text));
    messages.answers = {vek::common::MessageAnswer::Yes};
    EXPECT_TRUE(UploadNskFile(*engine, log->FullName, log->FileDetail, changed));
    EXPECT_EQ(Events("file_conflict").size(), 2u);
    ASSERT_EQ(Events("file_written").size(), 2u);
    EXPECT_EQ(Events("file_written")[1].text("checked"), "false");
    QBuffer after;
    after.open(QIODevice::WriteOnly);
    ASSERT_TRUE(DownloadNskFile(*engine, log->FullName, log->FileDetail, after, text));
    EXPECT_EQ(after.data(), QByteArray("NEW TEXT\r\n"));
}

TEST_F(FileTree, FileActionsChangeTheHostAndTheCachedRecordAndAreRefusedToTheUnprivileged)
{
    for (const bool privileged : {true, false}) {
        if (privileged) {
            Open();
        } else {
            Open(kFiles, "DEV.JOE", "joepw");
        }
        messages.boxes.clear();
        auto root = Root();
        auto& sub = static_cast<TVekNskSubvolume&>(Path(*root, {"\\HOME", "$DATA", "SUB"}));
        sub.FileCodeFilter = -1;
        sub.Refresh();
        auto* obj = static_cast<TVekNskFile*>(Child(sub, "OBJ"));
        auto* log = static_cast<TVekNskFile*>(Child(sub, "LOGFILE"));
        ASSERT_TRUE(obj && log);
        EXPECT_EQ(obj->SetProgId(false), privileged);
        EXPECT_EQ(FileAttributesView(obj->Attributes).Security() & kProgIdFlag,
                  privileged ? 0 : kProgIdFlag);
        EXPECT_EQ(log->SetSecurity(1, 2, 4, 5, "GONC"), privileged);
        EXPECT_EQ(log->GetColumnText(4), privileged ? "GONC" : "NUNU");
        std::string owner = "dev.joe";
        EXPECT_EQ(log->ChangeOwner(owner), privileged);
        EXPECT_EQ(log->GetColumnText(3), privileged ? "003,017" : "001,002");
        EXPECT_EQ(log->Rename(" newname "), privileged);
        EXPECT_EQ(log->Caption, privileged ? "NEWNAME" : "LOGFILE");
        EXPECT_EQ(obj->Delete(), privileged);
        if (!privileged) {
            ASSERT_EQ(messages.boxes.size(), 5u);
            EXPECT_EQ(messages.boxes[0].text,
                      "Security violation: DEV.JOE may not administer files");
        } else {
            EXPECT_TRUE(messages.boxes.empty());
        }
        // What the host holds now, read afresh.
        sub.Refresh();
        EXPECT_EQ(Child(sub, "NEWNAME") != nullptr, privileged);
        if (privileged) {
            auto* renamed = static_cast<TVekNskFile*>(Child(sub, "NEWNAME"));
            EXPECT_EQ(renamed->GetColumnText(4), "GONC");
            EXPECT_EQ(renamed->GetColumnText(3), "003,017");
        }
        Close();
    }
}

TEST_F(FileTree, AnOwnerTheHostDoesNotKnowAsAUserIsRefusedWithoutAnOwnerChange)
{
    Open();
    auto root = Root();
    auto& sub = Path(*root, {"\\HOME", "$DATA", "SUB"});
    auto* log = static_cast<TVekNskFile*>(Child(sub, "LOGFILE"));
    ASSERT_NE(log, nullptr);
    for (const char* typed : {"NOBODY.HERE", "DEV.*"}) {
        std::string owner = typed;
        EXPECT_FALSE(log->ChangeOwner(owner));
        EXPECT_EQ(owner, typed);
    }
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{
                  "Owner ID Error: Owner ID (NOBODY.HERE) entered is not valid.  Please enter a "
                  "valid owner ID.",
                  "Owner ID Error: Owner ID (DEV.*) entered is not valid.  Please enter a valid "
                  "owner ID."}));
    for (const std::string& request : Sent())
        EXPECT_NE(request.substr(0, 4), "6020");
    std::string alias = "JOHN.SMITH-2";
    EXPECT_TRUE(log->ChangeOwner(alias));
    EXPECT_EQ(alias, "003,018");
}

TEST_F(FileTree, NamesAreCheckedOnTheHostAndPathsWalked)
{
    Open();
    EXPECT_EQ(NskNameExistsEx(*engine, "$DATA.SUB.LOGFILE", NskLevel::File), NskExistence::Exists);
    EXPECT_EQ(NskNameExistsEx(*engine, "\\HOME.$DATA.SUB.NONE", NskLevel::File),
              NskExistence::Absent);
    EXPECT_EQ(NskNameExistsEx(*engine, "\\HOME.$DA*", NskLevel::Volume), NskExistence::Failed);
    bool create = true;
    EXPECT_TRUE(CheckNskPath(*engine, "\\HOME.$DATA.NEWSUB", create));
    EXPECT_TRUE(create);
    EXPECT_TRUE(CheckNskPath(*engine, "\\HOME.$DATA.SUB.LOGFILE", create));
    EXPECT_FALSE(create);
    const std::size_t before = Requests().size();
    EXPECT_FALSE(CheckNskPath(*engine, "\\HOME.$DATA.SUB.A.B", create));
    EXPECT_FALSE(CheckNskPath(*engine, "\\HOME.$DATA.SUBVOLUME", create));
    EXPECT_EQ(Requests().size(), before);
    // A file known by its name alone fetches its record.
    TVekNskFile file(engine.get());
    file.FullName = "\\HOME.$DATA.SUB.LOGFILE";
    file.Caption = "LOGFILE";
    EXPECT_EQ(file.GetColumnText(3), "001,002");
    EXPECT_EQ(Sent().back(), "6008 \\HOME");
    EXPECT_EQ(GetDefaultLocation(*engine, ""), "\\HOME.$DATA.SUPER");
    TNskNodeInfo info{};
    NskNodeInfo(*engine, "\\HOME", info);
    EXPECT_STREQ(info.SystemName, "\\HOME");
    EXPECT_STREQ(info.LogonName, "SUPER.OPER");
    NskNodeInfo(*engine, "\\NOWHERE", info);
    EXPECT_STREQ(info.SystemName, "");
    EXPECT_EQ(messages.boxes.size(), 1u);
}

TEST_F(FileTree, AFileOnTheClipboardIsReadOnlyWhenPastedAndOutlivesItsTree)
{
    Open();
    {
        auto root = Root();
        auto& sub = Path(*root, {"\\HOME", "$DATA", "SUB"});
        auto* log = static_cast<TVekNskFile*>(Child(sub, "LOGFILE"));
        ASSERT_NE(log, nullptr);
        EXPECT_TRUE(log->CanCopy());
        const std::size_t before = Requests().size();
        log->Copy();
        EXPECT_EQ(Requests().size(), before);
        ASSERT_NE(clipboard, nullptr);
    } // the tree is gone
    EXPECT_EQ(clipboard->formats(), (QStringList{"text/uri-list", "x-special/gnome-copied-files"}));
    const QByteArray uris = clipboard->data("text/uri-list");
    const QString path = QUrl::fromEncoded(uris.trimmed()).toLocalFile();
    EXPECT_TRUE(path.endsWith("/HOME.$DATA.SUB.LOGFILE.101")) << path.toStdString();
    QFile pasted(path);
    ASSERT_TRUE(pasted.open(QIODevice::ReadOnly));
    // In the form the node last read it: not the text form.
    EXPECT_EQ(pasted.readAll(), QByteArray("\0\x0a"
                                           "FIRST LINE\0\x06"
                                           "SECOND",
                                           20));
    struct stat st {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mtime, 1772368496); // the host's time, in Greenwich time
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(clipboard->data("x-special/gnome-copied-files").startsWith("copy\nfile://"));
    EXPECT_EQ(Events("request").size(), Requests().size());
}

TEST_F(FileTree, AFailedPasteHandsOverNothing)
{
    Open(kFiles);
    auto root = Root();
    auto& sub = Path(*root, {"\\HOME", "$DATA", "SUB"});
    auto* big = static_cast<TVekNskFile*>(Child(sub, "BIG"));
    ASSERT_NE(big, nullptr);
    big->Copy();
    big->Delete(); // gone from the host before the paste
    EXPECT_TRUE(clipboard->data("text/uri-list").isEmpty());
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{"Error: File \\HOME.$DATA.SUB.BIG not found"}));
}

// A host that answers page after page past a file's end fills neither the memory nor the disk:
// the read stops where the contents would pass the file's size and one page, with a message, and
// neither Copy nor Mail keeps or hands over any of it.
TEST_F(FileTree, AHostSendingPastTheFilesSizeIsStoppedAtItsLimitAndNothingIsKept)
{
    const std::filesystem::path temp = PrivateTemp();
    const std::string files = R"({"systems": {"\\HOME": {"volumes": {"$DATA": {"subvolumes": {
        "SUB": {"files": [{"name": "LOGFILE", "code": 101, "contents": "FIRST LINE\r\nSECOND\r\n"},
                          {"name": "SIZED", "code": 101, "contents": "x", "eof": 20000}]}}}}}},
      "modes": [{"code": 6034, "mode": "flood"}]})";
    const struct {
        const char* file;
        std::uint64_t limit; // its end-of-file and a page
        long reads;          // the pages that fit, and the one that does not
    } rows[] = {
        {"LOGFILE", 20 + kReadPageData, 2},
        {"SIZED", 20000 + kReadPageData, 4},
    };
    for (const auto& row : rows) {
        for (const bool mail : {false, true}) {
            const std::string what = std::string(row.file) + (mail ? " mailed" : " copied");
            TVekNskFile* file = SubFile(files, row.file);
            ASSERT_NE(file, nullptr) << what;
            messages.boxes.clear();
            const long before = Reads();
            MailOrCopy(*file, mail, what);
            EXPECT_EQ(Reads() - before, row.reads) << what;
            EXPECT_EQ(messages.shown(),
                      (std::vector<std::string>{
                          "Error: " +
                          OversizeText("\\HOME.$DATA.SUB." + std::string(row.file), row.limit)}))
                << what;
            ExpectNothingLeft(temp, what);
            tree.reset();
            clipboard.reset();
            Close();
        }
    }
}

// Stands in for the progress dialog: notes each step and cancels at page `cancelAt`.
class CancellingProgress final : public TransferProgress {
public:
    CancellingProgress(std::vector<std::string>& steps, std::size_t cancelAt)
        : steps_(steps), cancelAt_(cancelAt)
    {}
    bool Step(std::size_t page, std::size_t pages) override
    {
        steps_.push_back(std::to_string(page) + " of " + std::to_string(pages));
        return page < cancelAt_;
    }

private:
    std::vector<std::string>& steps_;
    std::size_t cancelAt_;
};

// A long read for Copy or Mail shows its pages and stops at the user's Cancel: no page more is
// asked for, no box is shown, and nothing of the file is kept or handed over. A file larger
// than a mail may carry is refused before any of it is read.
TEST_F(FileTree, ALongReadForCopyOrMailShowsItsPagesAndStopsAtCancelKeepingNothing)
{
    const std::filesystem::path temp = PrivateTemp();
    const std::string files = R"({"systems": {"\\HOME": {"volumes": {"$DATA": {"subvolumes": {
        "SUB": {"files": [{"name": "LONG", "code": 101, "contents": "x", "eof": 168980},
                          {"name": "HUGE", "code": 101, "contents": "x", "eof": 41943040}]}}}}}},
      "modes": [{"code": 6034, "mode": "flood"}]})";
    std::vector<std::string> steps;
    SetTransferProgressFactory([&] { return std::make_unique<CancellingProgress>(steps, 3); });
    const struct {
        const char* file;
        bool mail;
        std::vector<std::string> steps; // 20 pages of eof and the one more the limit allows
        long reads;
        std::vector<std::string> boxes;
    } rows[] = {
        {"LONG", false, {"2 of 21", "3 of 21"}, 2, {}},
        {"LONG", true, {"2 of 21", "3 of 21"}, 2, {}},
        {"HUGE",
         true,
         {},
         0,
         {"Error: The attachment \"HOME.$DATA.SUB.HUGE.101\" is larger than 32 MiB."}},
    };
    for (const auto& row : rows) {
        const std::string what = std::string(row.file) + (row.mail ? " mailed" : " copied");
        TVekNskFile* file = SubFile(files, row.file);
        ASSERT_NE(file, nullptr) << what;
        messages.boxes.clear();
        steps.clear();
        const long before = Reads();
        MailOrCopy(*file, row.mail, what);
        EXPECT_EQ(steps, row.steps) << what;
        EXPECT_EQ(Reads() - before, row.reads) << what;
        EXPECT_EQ(messages.shown(), row.boxes) << what;
        EXPECT_TRUE(file->FileDetail.HostStamp == (std::array<std::uint8_t, 8>{})) << what;
        EXPECT_EQ(busy.Depth(), 0) << what;
        ExpectNothingLeft(temp, what);
        tree.reset();
        clipboard.reset();
        Close();
    }
    SetTransferProgressFactory({});
}

TEST_F(FileTree, ADelayedHostIsWaitedForWithInputHeldOff)
{
    std::string files = kFiles;
    files.insert(files.size() - 1, R"(, "delay": 0.4)");
    Open(files);
    auto root = Root();
    int depthWhileWaiting = -1;
    QTimer::singleShot(150, [&] { depthWhileWaiting = busy.Depth(); });
    TVekNsk& system = Path(*root, {"\\SYS2"});
    EXPECT_GT(depthWhileWaiting, 0);
    EXPECT_EQ(busy.Depth(), 0);
    EXPECT_EQ(system.Children.Count(), 1);
    EXPECT_TRUE(messages.boxes.empty());
}

} // namespace
