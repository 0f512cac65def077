// A page cut on its way, end to end: for every paged reader of the trees and the catalog, the
// simulator cuts one reply inside its entries while its count still names them all. The page is
// a failed request: its error is shown, the paging ends there, nothing of it is listed, and
// nothing is kept as the whole list, so the next load asks the host again.
#include "cut_fixture.h"

namespace {

using namespace vek;
using nsk::TUserListClass;

class CutPage : public test::CutReplyFixture {
public:
    // The children of the file node at `path`, loaded anew.
    std::size_t Files(std::initializer_list<const char*> path) { return Children(path); }
};

TEST_F(CutPage, EveryPagedReaderFailsACutPageAndKeepsNothingAsWhole)
{
    const struct {
        int code;
        int nth;           // the page cut
        std::size_t bytes; // what arrives of it: its head and part of its entries
        std::size_t listed;
        std::function<std::size_t(CutPage&)> load;
    } readers[] = {
        {37, 2, 30 + 48 * 5 + 10, 250, [](CutPage& t) { return t.Users(TUserListClass::Aliases); }},
        // The second page's count (the 50 left and the one it repeats) whole, its last slot cut:
        // only the page's whole size tells it from a whole one.
        {37, 2, 12030 - 1, 250, [](CutPage& t) { return t.Users(TUserListClass::Aliases); }},
        {51, 1, 30 + 48 + 10, 0, [](CutPage& t) { return t.Users(TUserListClass::Users); }},
        {56, 1, 34 + 48 + 10, 0,
         [](CutPage& t) { return t.Users(TUserListClass::UserGroup, 255, "SUPER"); }},
        {6003, 1, 26 + 10 * 2 + 5, 0, [](CutPage& t) { return t.Files({"\\HOME"}); }},
        {6004, 1, 26 + 10 * 2 + 5, 0,
         [](CutPage& t) {
             return t.Files({"\\HOME", "$DATA"});
         }},
        {6021, 1, 28 + 44 + 10, 0,
         [](CutPage& t) {
             return t.Files({"\\HOME", "$DATA", "SUB"});
         }},
        {23, 1, 86 + 256 + 10, 0,
         [](CutPage& t) { return catalog::ReadCatalogPages(*t.engine, "\\HOME").lines.size(); }},
        {42, 1, 86 + 256 + 10, 0,
         [](CutPage& t) {
             return catalog::ReadCatalogGlobalPages(*t.engine, "\\HOME",
                                                    "\\HOME.$DATA.VEKCAT.CATALOG")
                 .lines.size();
         }},
        {6009, 1, 38 + 256 + 10, 0, [](CutPage& t) { return t.ConfigLines(); }},
        // A contents page is only as long as its data, which its count gives, and every fixed
        // field lies before the count: whatever the cut, the count check sees it, so the page's
        // count is its least whole reply and no cut passes it.
        {6034, 2, 38 + 100, 0, [](CutPage& t) { return t.Contents("\\HOME.$DATA.SUB.BIG"); }},
    };
    for (const auto& r : readers) {
        const std::string what = std::to_string(r.code);
        Open(r.code, r.nth, r.bytes);
        EXPECT_EQ(r.load(*this), r.listed) << what;
        EXPECT_EQ(messages.shown(),
                  (std::vector<std::string>{"Error: Incomplete reply received from server "
                                            "process."}))
            << what;
        EXPECT_EQ(Sent(r.code), static_cast<std::size_t>(r.nth)) << what << ": paging went on";
        EXPECT_TRUE(catalog::IsZeroStamp(stamp)) << what << ": the cut file is left writable";
        // Nothing of it was kept as the whole list: the next load asks the host again.
        r.load(*this);
        EXPECT_GT(Sent(r.code), static_cast<std::size_t>(r.nth)) << what;
        product.reset();
        cache.reset();
        engine.reset();
        messages.boxes.clear();
        stamp = {};
        Close();
        std::filesystem::remove_all(home.dataHome());
    }
}

} // namespace
