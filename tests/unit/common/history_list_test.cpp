// History lists: what a combo box keeps across runs, its limit and its file.
#include "common/window/history_list.h"
#include "support/temp_home.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace vek::test {
namespace {

using common::HistoryList;

// Entries F<from> to F<to>, both ends included, so Numbered(10, 40) holds 31 of them.
std::vector<std::string> Numbered(int from, int to)
{
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i)
        lines.push_back("\\SYS.$DATA.SUB.F" + std::to_string(i));
    return lines;
}

// Binary mode writes each line end exactly as given, which the CR LF check needs; the folder is
// made first.
void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                const char* end = "\n")
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    for (const auto& line : lines)
        out << line << end;
}

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// home is declared before file, so it is built first; file's initializer reads home's data folder.
class History : public testing::Test {
protected:
    TempHome home;
    std::filesystem::path file =
        common::HistoryFilePath(home.dataHome(), "nskCache", "cboFileName");
};

TEST_F(History, FileLivesInTheLocationFolderUnderTheLabel)
{
    EXPECT_EQ(file, home.dataHome() / "nskCache" / "cboFileName.ctx");
}

// Load keeps room for one more entry; add removes the oldest at the limit; 0 has no limit.
TEST_F(History, LoadAndAddKeepTheLimit)
{
    struct Case {
        std::uint16_t max;
        int fileLines;
        std::vector<std::string> loaded;
        std::vector<std::string> afterAdd;
    };
    auto plus = [](std::vector<std::string> v, std::string s) {
        v.push_back(std::move(s));
        return v;
    };
    // With a limit of 32, Load keeps the newest 31 lines and drops the oldest: 40 lines load F10
    // to F40, and 32 lines load F2 to F32. A limit of 1 loads none. So each add here appends
    // without dropping anything.
    const Case cases[] = {
        {32, 40, Numbered(10, 40), plus(Numbered(10, 40), "NEW")},
        {32, 31, Numbered(1, 31), plus(Numbered(1, 31), "NEW")},
        {32, 32, Numbered(2, 32), plus(Numbered(2, 32), "NEW")},
        {1, 3, {}, {"NEW"}},
        {0, 40, Numbered(1, 40), plus(Numbered(1, 40), "NEW")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.max << ", " << c.fileLines << " lines");
        // The file is rewritten and a fresh list built per case, so no case sees another's
        // entries.
        WriteLines(file, Numbered(1, c.fileLines));
        HistoryList list(c.max);
        list.Load(file);
        EXPECT_EQ(list.Entries(), c.loaded);
        EXPECT_TRUE(list.Add("NEW"));
        EXPECT_EQ(list.Entries(), c.afterAdd);
    }

    // At the limit already, an add drops the oldest entry to make room.
    HistoryList full(3);
    // SetEntries fills the list to its limit directly, unlike Load, so this add has to drop "A".
    full.SetEntries({"A", "B", "C"});
    EXPECT_TRUE(full.Add("D"));
    EXPECT_EQ(full.Entries(), (std::vector<std::string>{"B", "C", "D"}));
}

TEST_F(History, AnEntryDifferingOnlyInCaseIsNotAddedAgain)
{
    HistoryList list(32);
    list.SetEntries({"\\SYS.$DATA.SUB.FILE", "SUPER.SUPER"});
    // Matching ignores case; a refused add returns false and leaves the list as it was, while a
    // new entry goes to the end.
    EXPECT_FALSE(list.Add("\\sys.$data.sub.file"));
    EXPECT_FALSE(list.Add("super.super"));
    EXPECT_TRUE(list.Add("SUPER.OPER"));
    EXPECT_EQ(list.Entries(),
              (std::vector<std::string>{"\\SYS.$DATA.SUB.FILE", "SUPER.SUPER", "SUPER.OPER"}));
}

TEST_F(History, AFileThatCannotBeReadLeavesTheEntries)
{
    const std::vector<std::string> before = {"KEEP.ME"};
    HistoryList list(0);

    list.SetEntries(before);
    // Besides leaving the entries alone, loading a missing file creates its folder, as the next
    // check expects.
    list.Load(file); // missing
    EXPECT_EQ(list.Entries(), before);
    EXPECT_TRUE(std::filesystem::is_directory(file.parent_path())) << "its folder is made";

    std::filesystem::create_directory(file); // a folder in its place
    list.Load(file);
    EXPECT_EQ(list.Entries(), before);
    std::filesystem::remove(file);

    // One line of kMaxHistoryFileSize bytes plus its newline makes the file one byte over that
    // size.
    WriteLines(file, {std::string(common::kMaxHistoryFileSize, 'x')});
    list.Load(file);
    EXPECT_EQ(list.Entries(), before) << "larger than any history";
}

TEST_F(History, SaveReplacesTheFileAndLoadReadsItBack)
{
    HistoryList list(0);
    // The empty entry must survive as an empty line, and the UTF-8 text is written byte for byte.
    list.SetEntries({"\\SYS.$A.B.C", "", "SUPER.SUPER", "Ünïcode"});
    ASSERT_TRUE(list.Save(file));
    EXPECT_EQ(ReadAll(file), "\\SYS.$A.B.C\n\nSUPER.SUPER\nÜnïcode\n");
    // Exactly one item in the folder shows that Save leaves nothing else beside the history file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1)
        << "no temporary file left beside it";

    HistoryList again(0);
    again.Load(file);
    EXPECT_EQ(again.Entries(), list.Entries());

    // Lines ended CR LF, as older histories are, read the same.
    WriteLines(file, {"ONE", "TWO"}, "\r\n");
    again.Load(file);
    EXPECT_EQ(again.Entries(), (std::vector<std::string>{"ONE", "TWO"}));

    // A folder that cannot be made is reported, not thrown.
    const auto blocked = home.root() / "file";
    std::ofstream(blocked) << "x";
    EXPECT_FALSE(list.Save(common::HistoryFilePath(blocked, "nskCache", "cbo")));
}

} // namespace
} // namespace vek::test
