// The volume and file property windows offscreen: the volume's capacity page and chart, hidden
// under a megabyte; the file window opening on its Security page with Cancel focused, its
// locked controls for a protected file, the hidden maximum, and OK driven by the keyboard over a
// scripted host, staying open when the host refuses.
#include "client/nsk/file_action_messages.h"
#include "client/nsk/file_attributes.h"
#include "client/properties/ui/file_properties_window.h"
#include "client/properties/ui/volume_properties_window.h"
#include "fake_nsk_engine.h"
#include "platform/text/byte_order.h"
#include "support/keyboard_walk.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace vek;
using namespace vek::properties;
using properties::ui::TfrmVekNskFilePrpty;
using properties::ui::TfrmVekNskVolumePrpty;
using vek::platform::PutBe16;
using vek::platform::PutBe32;

class Windows : public testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

// Returns a volume reply with device 3, subtype 36, the given free and capacity page counts, and a
// ten-letter disk type. The mirror bytes stay zero, so the mirror type shows "N/A".
std::vector<std::uint8_t> VolumeReply(std::uint32_t capacity, std::uint32_t freePages)
{
    std::vector<std::uint8_t> reply(sizeof(TNskVolumePropertiesReply), 0);
    PutBe16(reply, 22, 3);
    PutBe16(reply, 24, 36);
    PutBe32(reply, 26, freePages);
    PutBe32(reply, 38, capacity);
    std::memcpy(reply.data() + 46, "DISKTYPE10", 10);
    return reply;
}

TEST_F(Windows, TheVolumeWindowChartsItsCapacityOrHidesThePage)
{
    nsk::TVekNskVolume volume(nullptr);
    volume.FullName = "\\HOME.$DATA";
    TfrmVekNskVolumePrpty window;
    // With 4,883 capacity pages and 1,221 free pages, the volume is 10 MB with 2.50 MB free,
    // charted as 8 used and 2 free.
    properties::ui::FillVolumeProperties(window, volume, VolumeReply(4883, 1221));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("\\HOME.$DATA Properties"));
    EXPECT_EQ(window.property("helpContext").toInt(), 153);
    EXPECT_EQ(window.txtFreeSpace->text(), QStringLiteral("2.50 MB"));
    EXPECT_EQ(window.txtDiskType->text(), QStringLiteral("DISKTYPE10"));
    EXPECT_EQ(window.txtMirrorType->text(), QStringLiteral("N/A"));
    const int capacityTab = window.Pages()->indexOf(window.tbCapacity);
    EXPECT_TRUE(window.Pages()->isTabVisible(capacityTab));
    EXPECT_EQ(window.chrtCapacity->Data().series[0].value, 8);
    EXPECT_EQ(window.chrtCapacity->Data().series[1].share, "20.0%");
    EXPECT_EQ(window.lblVolumeSizePages->text(),
              QStringLiteral("4,883 pages (2,048  bytes) on volume"));
    EXPECT_EQ(window.lblDeviceType->text(), QStringLiteral("Device type is 3, subtype 36"));
    // Plain-text format keeps the device line from being read as markup.
    EXPECT_EQ(window.lblDeviceType->textFormat(), Qt::PlainText);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The chart only becomes visible once the window is shown and its page is the current one.
    window.Pages()->setCurrentWidget(window.tbCapacity);
    EXPECT_TRUE(window.chrtCapacity->isVisible());
    // The copied report includes the chart's shares, indented by two tabs under their heading.
    window.OnFormCopy(window);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->text().contains(
        QStringLiteral("\t\tUsed Space: 80.0%\r\n")));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());

    // At 488 pages the volume is under a megabyte, so the capacity tab is hidden rather than left
    // empty, and the total reads "N/A".
    TfrmVekNskVolumePrpty tiny;
    properties::ui::FillVolumeProperties(tiny, volume, VolumeReply(488, 1));
    EXPECT_FALSE(tiny.Pages()->isTabVisible(tiny.Pages()->indexOf(tiny.tbCapacity)));
    EXPECT_EQ(tiny.txtTotalCapacity->text(), QStringLiteral("N/A"));
}

// Ctrl+Tab reaches the capacity page only where the window shows it.
TEST_F(Windows, CtrlTabReachesTheCapacityPageOnlyWhereItIsShown)
{
    nsk::TVekNskVolume volume(nullptr);
    volume.FullName = "\\HOME.$DATA";
    // With the capacity page shown, the walk visits tbCapacity and comes back round to tbsGeneral.
    // With it hidden, the walk never leaves tbsGeneral.
    const struct {
        std::uint32_t capacity;
        QStringList walk;
    } cases[] = {{4883, {"tbCapacity", "tbsGeneral"}}, {488, {"tbsGeneral", "tbsGeneral"}}};
    for (const auto& c : cases) {
        TfrmVekNskVolumePrpty window;
        properties::ui::FillVolumeProperties(window, volume, VolumeReply(c.capacity, 1));
        EXPECT_EQ(vek::test::PagesByCtrlTab(*window.Pages()), c.walk) << c.capacity;
    }
}

// Open() builds the attribute bytes and fills, shows and exposes the window. It writes a
// big-endian 101 at offset 10, owner bytes 1 and 2 at 20 and 21, the maximum at 26, and the four
// security letters at 28.
class FileWindow : public Windows {
protected:
    void Open(const char* vector = "NUNU", std::uint16_t maximum = 500)
    {
        file.FullName = "\\N1.$DATA.SUB.LOGFILE";
        file.Caption = "LOGFILE";
        file.Attributes.assign(nsk::kFileAttributesSize, 0);
        PutBe16(file.Attributes, 10, 101);
        file.Attributes[20] = 1;
        file.Attributes[21] = 2;
        PutBe16(file.Attributes, 26, maximum);
        std::memcpy(file.Attributes.data() + 28, vector, 4);
        window = std::make_unique<TfrmVekNskFilePrpty>();
        properties::ui::FillFileProperties(*window, file);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Declared before file, which stores its address, so the engine is built first and destroyed
    // last. The window is declared last, so it is destroyed first.
    nsk::test::FakeNskEngine engine;
    nsk::TVekNskFile file{&engine};
    std::unique_ptr<TfrmVekNskFilePrpty> window;
};

TEST_F(FileWindow, OpensOnTheSecurityPageWithCancelFocused)
{
    // With a maximum of 0xFFFF the window opens on Security with Cancel focused, and neither the
    // max box nor its label is visible.
    Open("NUNU", 0xFFFF);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("\\N1.$DATA.SUB.LOGFILE Properties"));
    EXPECT_EQ(window->property("helpContext").toInt(), 6);
    EXPECT_EQ(window->Pages()->objectName(), QStringLiteral("pgcGeneral"));
    EXPECT_EQ(window->Pages()->currentWidget(), window->tbsSecurity);
    EXPECT_EQ(QApplication::focusWidget(), window->cmdCancel);
    // Owner bytes 1 and 2 show as "001,002". The owner box accepts up to 32 characters, and the
    // letter N selects "N [Any User]" among seven choices.
    EXPECT_EQ(window->txtOwner->text(), QStringLiteral("001,002"));
    EXPECT_EQ(window->txtOwner->maxLength(), 32);
    EXPECT_EQ(window->cboFileRead->currentText(), QStringLiteral("N [Any User]"));
    EXPECT_EQ(window->cboFileRead->count(), 7);
    EXPECT_FALSE(window->txtMax->isVisibleTo(window.get()));
    EXPECT_FALSE(window->lblMaxExt->isVisibleTo(window.get()));
    // Without an edit, OK sends nothing and closes.
    window->cmdOK->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(engine.sent.empty());
}

TEST_F(FileWindow, AProtectedFileCanOnlyBeLookedAt)
{
    // In the vector N#NN, '#' is the second letter, which is shown on the Write list. The four
    // lists, the owner box and its button, and Prog ID are all disabled.
    Open("N#NN");
    EXPECT_EQ(window->cboFileWrite->currentText(), QStringLiteral("# [OSS protected]"));
    for (QWidget* control : std::initializer_list<QWidget*>{
             window->cboFileRead, window->cboFileWrite, window->cboFileExecute,
             window->cboFilePurge, window->txtOwner, window->cmdOwner, window->chkProgId})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
}

TEST_F(FileWindow, OkByKeyboardSendsTheChangeAndStaysOpenWhenRefused)
{
    Open();
    bool refuse = true;
    // The fake answers every request with an 80-byte reply for the same code. The reply is marked
    // failed while refuse is true and succeeds once refuse is cleared.
    engine.answer = [&refuse](const nsk::test::SentRequest& r) {
        return nsk::test::ScriptedReply{nsk::test::Reply(r.code, 80), !refuse};
    };
    // Alt+R moves to the Read list; Down picks the next choice.
    QTest::keyClick(window.get(), Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), window->cboFileRead);
    // Down from "N [Any User]" lands on "C [Owner's Community]", so C comes straight after N in
    // the list.
    QTest::keyClick(window->cboFileRead, Qt::Key_Down);
    EXPECT_EQ(window->cboFileRead->currentText(), QStringLiteral("C [Owner's Community]"));
    // Return in the list acts as OK. The host refuses, so the window stays open and exactly one
    // security message goes out. That message's big-endian word at offset 72 is 5, the same code
    // UserSecurityText shows as C.
    QTest::keyClick(window->cboFileRead, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible()) << "a refused change keeps the window open";
    ASSERT_EQ(engine.Codes(), (std::vector<std::uint16_t>{nsk::kMsgSecurity}));
    EXPECT_EQ(vek::platform::GetBe16(engine.sent[0].bytes, 72), 5);

    refuse = false;
    window->OnFormCopy(*window);
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->text().contains(
        QStringLiteral("\t\tRead: C [Owner's Community]\r\n")));
    QTest::keyClick(window.get(), Qt::Key_I, Qt::AltModifier); // Prog ID, clicked after a moment
    for (int i = 0; i < 50 && !window->chkProgId->isChecked(); ++i)
        QTest::qWait(20);
    EXPECT_TRUE(window->chkProgId->isChecked());
    // The host now accepts, so OK sends and closes. The recorded codes accumulate, so the refused
    // request is still the first entry and this OK added the other two.
    window->cmdOK->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(engine.Codes(), (std::vector<std::uint16_t>{6018, 6018, 6019}));
}

} // namespace
