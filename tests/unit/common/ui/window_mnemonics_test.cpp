// The mnemonic check run on every window the tests open, on a small window of its own: a button
// and a menu title with one letter clash, pages of a stacked widget never do, labels count only
// with a buddy, "&&" is no mnemonic, and two items of one menu clash.
#include "support/window_mnemonics.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using vek::test::FindMnemonicClashes;
using vek::test::MnemonicOf;

// The letter after the first single '&', lowercased; "&&" is a literal ampersand and is skipped,
// so "A && &B" gives 'b', while a trailing '&' or no '&' gives a null char.
TEST(WindowMnemonics, TheLetterOfAText)
{
    EXPECT_EQ(MnemonicOf("&Finish"), QChar('f'));
    EXPECT_EQ(MnemonicOf("< &Back"), QChar('b'));
    EXPECT_EQ(MnemonicOf("Pass&word:"), QChar('w'));
    EXPECT_TRUE(MnemonicOf("Salt && pepper").isNull());
    EXPECT_EQ(MnemonicOf("A && &B"), QChar('b'));
    EXPECT_TRUE(MnemonicOf("Cancel").isNull());
    EXPECT_TRUE(MnemonicOf("Trailing&").isNull());
}

// A main window whose central widget holds a two-page stacked widget; each page gets its own
// layout so buttons can be added onto it.
class Window : public testing::Test {
protected:
    Window()
    {
        auto* central = new QWidget(&window);
        layout = new QVBoxLayout(central);
        window.setCentralWidget(central);
        pages = new QStackedWidget(central);
        layout->addWidget(pages);
        for (int i = 0; i < 2; ++i)
            pages->addWidget(new QWidget);
        new QVBoxLayout(pages->widget(0));
        new QVBoxLayout(pages->widget(1));
    }
    QPushButton* Button(const char* text, QWidget* on = nullptr)
    {
        // The object name is the text itself, which is what the clash report shows before the
        // colon.
        auto* b = new QPushButton(text);
        b->setObjectName(text);
        (on ? on->layout() : layout)->addWidget(b);
        return b;
    }
    QStringList Clashing()
    {
        QStringList out;
        for (const auto& c : FindMnemonicClashes(window))
            out << c.commands.join('|');
        out.sort();
        return out;
    }

    QMainWindow window;
    QVBoxLayout* layout = nullptr;
    QStackedWidget* pages = nullptr;
};

TEST_F(Window, AButtonAndAMenuTitleShareALetter)
{
    window.menuBar()->addMenu("&File")->setObjectName("mnuFile");
    Button("&Finish");
    Button("&Help");
    window.menuBar()->addMenu("&Help")->setObjectName("mnuHelp");
    // Each command is reported as 'objectName: text', so menu titles show by their mnuFile and
    // mnuHelp names.
    EXPECT_EQ(Clashing(),
              (QStringList{"&Finish: &Finish|mnuFile: &File", "&Help: &Help|mnuHelp: &Help"}));
}

TEST_F(Window, PagesOfAStackNeverShowTogetherButEachShowsWithWhatLiesOutside)
{
    Button("&Next", pages->widget(0));
    Button("&New", pages->widget(1));
    // "&Next" and "&New" sit on different pages and do not clash; the button outside then clashes
    // with each page separately.
    EXPECT_TRUE(Clashing().isEmpty());
    Button("&Nothing");
    EXPECT_EQ(Clashing(),
              (QStringList{"&New: &New|&Nothing: &Nothing", "&Next: &Next|&Nothing: &Nothing"}));
}

TEST_F(Window, LabelsCountWithABuddyAndCheckBoxesAlways)
{
    auto* lonely = new QLabel("&Server:");
    layout->addWidget(lonely);
    auto* box = new QCheckBox("&Suppress");
    box->setObjectName("chkSuppress");
    layout->addWidget(box);
    EXPECT_TRUE(Clashing().isEmpty()) << "a label without a buddy reaches nothing";
    auto* edit = new QLineEdit;
    layout->addWidget(edit);
    lonely->setObjectName("lblServer");
    // Once the label has a buddy, its 's' meets the check box's.
    lonely->setBuddy(edit);
    EXPECT_EQ(Clashing(), QStringList{"lblServer: &Server:|chkSuppress: &Suppress"});
}

TEST_F(Window, ItemsOfOneMenuClashButNotWithAnotherMenu)
{
    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("&Open");
    file->addSeparator();
    file->addAction("&Close");
    window.menuBar()->addMenu("&View")->addAction("&Options");
    EXPECT_TRUE(Clashing().isEmpty());
    file->addAction("E&xit");
    file->addAction("&Options");
    // Separators and "E&xit" add nothing; menu items are reported by text alone, and the
    // "&Options" of View does not clash with File's.
    EXPECT_EQ(Clashing(), QStringList{"&Open|&Options"});
}

} // namespace
