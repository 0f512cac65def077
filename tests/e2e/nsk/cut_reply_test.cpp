// A cut reply of any kind, end to end: every message the trees, the property windows, the
// catalog and the password messages send is answered once with a reply cut inside its header
// and once with one cut inside its body; a paged one also with a page whose count is whole but
// whose last entry is cut, which only its least whole reply tells from a whole page. Each is a
// failed request: the reader takes nothing of it as the host's answer, and the user is told
// "Incomplete reply received from server process." once (in the box, or in the text the
// password messages hand back).
#include "client/properties/group_properties.h"
#include "client/properties/personnel_record.h"
#include "client/properties/process_info.h"
#include "client/properties/user_record.h"
#include "client/quality/pwd_quality_reply.h"
#include "cut_fixture.h"

#include <map>

namespace {

using namespace vek;
using nsk::TUserListClass;

constexpr const char* kCutText = "Incomplete reply received from server process.";

class CutReply : public test::CutReplyFixture {};

TEST_F(CutReply, EveryMessageFailsAReplyCutInItsHeaderOrItsBody)
{
    const struct {
        int code;
        int nth;            // the request whose reply is cut
        std::size_t header; // bytes that arrive of a reply cut inside its header
        std::size_t body;   // ... and of one cut inside its body (0: a reply that has none)
        std::function<bool(CutReply&)> took; // whether the reader took the reply as an answer
    } rows[] = {
        {10, 1, 10, 100,
         [](CutReply& t) {
             nsk::TNskNodeInfo info{};
             nsk::NskNodeInfo(*t.engine, "\\HOME", info);
             return info.SystemName[0] != 0;
         }},
        {6002, 1, 10, 25, [](CutReply& t) { return t.Children({}) != 0; }},
        {6003, 1, 10, 26 + 5, [](CutReply& t) { return t.Children({"\\HOME"}) != 0; }},
        {6004, 1, 10, 26 + 5,
         [](CutReply& t) {
             return t.Children({"\\HOME", "$DATA"}) != 0;
         }},
        {6021, 1, 10, 28 + 44 + 10,
         [](CutReply& t) {
             return t.Children({"\\HOME", "$DATA", "SUB"}) != 0;
         }},
        {6008, 1, 10, 40,
         [](CutReply& t) {
             return t.OnFile([](nsk::TVekNskFile& f) {
                 f.Attributes.clear();
                 return f.FetchAttributes();
             });
         }},
        {6031, 1, 10, 60,
         [](CutReply& t) { return t.PropertiesShown(nsk::kSystemPropertyWindow, {"\\HOME"}); }},
        {6006, 1, 10, 40,
         [](CutReply& t) {
             return t.PropertiesShown(nsk::kVolumePropertyWindow, {"\\HOME", "$DATA"});
         }},
        {6034, 1, 10, 30, [](CutReply& t) { return t.Contents("\\HOME.$DATA.SUB.LOG") != 0; }},
        {6035, 1, 10, 30, [](CutReply& t) { return t.Upload(); }},
        {6013, 1, 10, 0, [](CutReply& t) { return t.OnFile([](auto& f) { return f.Delete(); }); }},
        {6015, 1, 10, 0,
         [](CutReply& t) { return t.OnFile([](auto& f) { return f.Rename("BIGGER"); }); }},
        {6018, 1, 10, 0,
         [](CutReply& t) {
             return t.OnFile([](auto& f) { return f.SetSecurity(1, 1, 1, 1, "AAAA"); });
         }},
        {6019, 1, 10, 0,
         [](CutReply& t) { return t.OnFile([](auto& f) { return f.SetProgId(true); }); }},
        {10, 1, 10, 100,
         [](CutReply& t) { return !nsk::GetDefaultLocation(*t.engine, "\\HOME").empty(); }},
        {34, 1, 10, 30,
         [](CutReply& t) {
             return t.OnFile([](auto& f) {
                 std::string owner = "SUPER.SUPER";
                 return f.ChangeOwner(owner);
             });
         }},
        {6020, 1, 10, 0,
         [](CutReply& t) {
             return t.OnFile([](auto& f) {
                 std::string owner = "SUPER.SUPER";
                 return f.ChangeOwner(owner);
             });
         }},
        {6032, 1, 10, 50,
         [](CutReply& t) {
             return nsk::NskNameExistsEx(*t.engine, "\\HOME.$DATA.SUB", nsk::NskLevel::Subvolume) !=
                    nsk::NskExistence::Failed;
         }},
        {34, 1, 10, 30,
         [](CutReply& t) {
             nsk::SessionUserHost host(t.Session());
             nsk::TLookupReply reply;
             return nsk::LookupNskId(host, "\\HOME", "SUPER.SUPER", reply);
         }},
        {37, 1, 10, 30 + 48 + 10,
         [](CutReply& t) { return t.Users(TUserListClass::Aliases) != 0; }},
        {51, 1, 10, 30 + 48 + 10, [](CutReply& t) { return t.Users(TUserListClass::Users) != 0; }},
        {56, 1, 10, 34 + 48 + 10,
         [](CutReply& t) { return t.Users(TUserListClass::UserGroup, 255, "SUPER") != 0; }},
        {53, 1, 10, 500,
         [](CutReply& t) {
             properties::TUserRecord record;
             return properties::ReadUserRecord(*t.engine, "\\HOME", "SUPER.SUPER", record, true);
         }},
        {75, 1, 10, 500,
         [](CutReply& t) {
             properties::TPersonnelRecord record;
             return properties::ReadPersonnelRecord(*t.engine, "\\HOME", "SUPER.SUPER", false,
                                                    record);
         }},
        {55, 1, 10, 300,
         [](CutReply& t) {
             return properties::ReadGroupProperties(*t.engine, "\\HOME", "SUPER").has_value();
         }},
        {6040, 1, 10, 300,
         [](CutReply& t) {
             properties::TProcessInfo info;
             return properties::ReadProcessInfo(*t.engine, "\\HOME.$KV01", info);
         }},
        {7006, 1, 10, 25,
         [](CutReply& t) { return wizard::RequestAdminLevel(t.Session(), "\\HOME").has_value(); }},
        {7010, 1, 10, 100,
         [](CutReply& t) { return quality::RequestPwdQuality(t.Session(), "\\HOME").has_value(); }},
        {7011, 1, 10, 100, [](CutReply& t) { return t.PasswordMessage(7011); }},
        {7001, 1, 10, 100, [](CutReply& t) { return t.PasswordMessage(7001); }},
        {31, 1, 10, 40,
         [](CutReply& t) { return !catalog::ReadCatalogFileName(*t.engine, "\\HOME").empty(); }},
        {23, 1, 10, 86 + 256 + 10,
         [](CutReply& t) { return !catalog::ReadCatalogPages(*t.engine, "\\HOME").lines.empty(); }},
        {42, 1, 10, 86 + 256 + 10,
         [](CutReply& t) {
             return !catalog::ReadCatalogGlobalPages(*t.engine, "\\HOME",
                                                     "\\HOME.$DATA.VEKCAT.CATALOG")
                         .lines.empty();
         }},
        {6009, 1, 10, 38 + 256 + 10,
         [](CutReply& t) {
             auto& grid = t.Product();
             grid.ReadHostFilePages(catalog::HostFileTarget::ConfigGrid, "\\HOME", true, 0,
                                    "$DATA.KV.CONFIG");
             return !grid.Config().DataRows().empty();
         }},
        {6011, 1, 10, 30,
         [](CutReply& t) {
             auto& grid = t.Product();
             const catalog::CatalogRecords records{"KV230A001_CONFIG=$DATA.KV.CONFIG"};
             grid.LoadProductProperties(catalog::ProductMode::Entry, &records, "CATALOG", "\\HOME");
             return grid.WriteConfiguration();
         }},
    };
    // What arrives of each paged reply whose count names only entries that came: one byte short
    // of the page the host sends at its full size, or of the last name or data byte of a list
    // only as long as its entries. (The first page of the 300 aliases is full, so its cut is in
    // its last counted entry; the second page's is in the cut-page table.) The system names and
    // a contents page are only as long as their entries, so the end of the last name, or the
    // count of data bytes, is their least whole reply and their readers' own check.
    const std::map<int, std::size_t> lastEntryCut = {
        {6002, 24 + 6 + 6 - 1}, {6003, 1026 - 1},  {6004, 1026 - 1},    {6021, 4428 - 1},
        {37, 12030 - 1},        {51, 12030 - 1},   {56, 12034 - 1},     {23, 15446 - 1},
        {42, 15446 - 1},        {6009, 12838 - 1}, {6034, 38 + 10 - 1},
    };
    for (const auto& r : rows) {
        const auto paged = lastEntryCut.find(r.code);
        const std::size_t lastEntry = paged == lastEntryCut.end() ? 0 : paged->second;
        for (const std::size_t bytes : {r.header, r.body, lastEntry}) {
            if (bytes == 0)
                continue;
            const std::string what = std::to_string(r.code) + " cut to " + std::to_string(bytes);
            SCOPED_TRACE(what);
            Open(r.code, r.nth, bytes);
            EXPECT_FALSE(r.took(*this));
            std::vector<std::string> toldAll = messages.shown();
            toldAll.insert(toldAll.end(), told.begin(), told.end());
            EXPECT_EQ(toldAll, std::vector<std::string>{std::string("Error: ") + kCutText});
            product.reset();
            cache.reset();
            engine.reset();
            messages.boxes.clear();
            told.clear();
            Close();
            std::filesystem::remove_all(home.dataHome());
        }
    }
}

// A reply to another request than the globals write: whether the host took the settings is
// unknown, so the write fails with the text the password messages hand back in that case.
TEST_F(CutReply, AWrongEchoOnTheGlobalsWriteSaysSo)
{
    OpenWithFault(R"({"code": 24, "nth": 1, "wrong_echo": true})");
    auto& globals = Product();
    const catalog::CatalogRecords records{"VEKGLOBAL_A=1"};
    globals.LoadProductProperties(catalog::ProductMode::Global, &records, "$DATA.VEKCAT.CATALOG",
                                  "\\HOME");
    messages.boxes.clear();
    EXPECT_FALSE(globals.WriteGlobalSettings());
    EXPECT_EQ(messages.shown(),
              std::vector<std::string>{"Error: Wrong reply received from server process."});
    EXPECT_EQ(Sent(24), 1u);
}

} // namespace
