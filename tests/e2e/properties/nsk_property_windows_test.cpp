// The system, volume and file property windows offscreen, opened from the tree's nodes against
// the simulator's host as korvane registers them: each shows the host's values, copies its
// report and closes with Esc; the file window's OK changes the host's file, its owner button
// opens "Select ID" on the file's system, and its report prints to a PDF read back whole.
#include "client/nsk/file_attributes.h"
#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_property_windows.h"
#include "client/nsk/session_nsk_engine.h"
#include "client/nsk/ui/dlg_user_open.h"
#include "client/properties/ui/file_properties_window.h"
#include "client/properties/ui/system_properties_window.h"
#include "client/properties/ui/volume_properties_window.h"
#include "common/print/ui/printer_job.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/image_library.h"
#include "nsk_properties_fixture.h"
#include "road_fixture.h"
#include "support/print_fakes.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

using namespace vek;
using namespace vek::properties::ui;

class NskPropertyWindows : public vek::test::RoadFixture {
protected:
    static void SetUpTestSuite() { common::ui::LoadImageLibrary(VEK_IMAGE_BUNDLE); }
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Start(vek::test::kPropertiesFixture);
        Connect();
        Logon();
        engine =
            std::make_unique<nsk::SessionNskEngine>(*session, [this] { return home.dataHome(); });
        // Windows that keep their placement (Select ID) keep it in the test's home.
        common::ui::SetCtxDataFolder([this] { return home.dataHome(); });
        RegisterSystemPropertyWindow();
        RegisterVolumePropertyWindow();
        RegisterFilePropertyWindow();
    }
    void TearDown() override
    {
        for (const auto window :
             {nsk::kSystemPropertyWindow, nsk::kVolumePropertyWindow, nsk::kFilePropertyWindow})
            nsk::RegisterNskPropertyWindow(window, {});
        common::ui::SetCtxDataFolder({});
        QLocale::setDefault(QLocale::c());
        vek::test::RoadFixture::TearDown();
    }

    // Runs `steps` on the modal window of class `Window` once it shows, from its own event loop;
    // a window left open afterwards is closed, so a failed step never hangs the test.
    template <class Window>
    static void WhenShown(std::function<void(Window&)> steps)
    {
        // The pending timer holds the poll; the poll itself only looks back at it.
        auto poll = std::make_shared<std::function<void(int)>>();
        *poll = [steps, self = std::weak_ptr(poll)](int left) {
            auto* window = dynamic_cast<Window*>(QApplication::activeModalWidget());
            if (window == nullptr) {
                if (auto again = self.lock(); again && left > 0)
                    QTimer::singleShot(20, [again, left] { (*again)(left - 1); });
                return;
            }
            steps(*window);
            if (window->isVisible())
                static_cast<QDialog*>(window)->reject();
        };
        QTimer::singleShot(0, [poll] { (*poll)(250); });
    }
    static QString Copied(QWidget& window)
    {
        dynamic_cast<common::ui::CtxFormCore&>(window).OnFormCopy(window);
        const QMimeData* data = QApplication::clipboard()->mimeData();
        return data ? data->text() : QString();
    }
    static void Escape(QWidget& window)
    {
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
    }
    // The file of \HOME.$DATA.SUB, its subvolume loaded from the host.
    nsk::TVekNskFile* File(const std::string& name)
    {
        subvolume = std::make_unique<nsk::TVekNskSubvolume>(engine.get());
        subvolume->FullName = "\\HOME.$DATA.SUB";
        subvolume->Caption = "SUB";
        subvolume->FileCodeFilter = -1;
        subvolume->LoadChildren();
        for (auto& item : subvolume->Children.Items())
            if (item->Node()->Caption == name)
                return dynamic_cast<nsk::TVekNskFile*>(item->Node());
        return nullptr;
    }

    std::unique_ptr<nsk::SessionNskEngine> engine;
    std::unique_ptr<nsk::TVekNskSubvolume> subvolume;
};

TEST_F(NskPropertyWindows, TheSystemWindowFromItsNode)
{
    nsk::TVekNskSystem system(engine.get());
    system.FullName = system.Caption = "\\HOME";
    ASSERT_TRUE(system.CanShowProperties());
    QString copied;
    WhenShown<TfrmVekNskSystemPrpty>([&](TfrmVekNskSystemPrpty& window) {
        EXPECT_EQ(window.txtExpandNumber->text(), QStringLiteral("012345678"));
        copied = Copied(window);
        Escape(window);
    });
    system.ShowProperties();
    EXPECT_EQ(copied, QStringLiteral("\\HOME Properties\r\n\r\n"
                                     "\tEXPAND Node Number: 012345678\r\n"
                                     "\tCurrent SYSnn: $SYSTEM.SYS01\r\n"
                                     "\tSystem Number: 078345\r\n"
                                     "\tSoftware Release Id: J06.19\r\n"));
}

TEST_F(NskPropertyWindows, TheVolumeWindowFromItsNode)
{
    for (const char* name : {"$DATA", "$TINY"}) {
        nsk::TVekNskVolume volume(engine.get());
        volume.FullName = std::string("\\HOME.") + name;
        volume.Caption = name;
        QString copied;
        bool capacityPage = false;
        WhenShown<TfrmVekNskVolumePrpty>([&](TfrmVekNskVolumePrpty& window) {
            capacityPage = window.Pages()->isTabVisible(window.Pages()->indexOf(window.tbCapacity));
            copied = Copied(window);
            Escape(window);
        });
        volume.ShowProperties();
        EXPECT_EQ(capacityPage, std::string(name) == "$DATA") << name;
        EXPECT_TRUE(copied.contains(QStringLiteral("\t\tDevice type is 3, subtype 36\r\n")))
            << name;
    }
}

TEST_F(NskPropertyWindows, TheFileWindowChangesTheHostsFileAndPrintsWhole)
{
    nsk::TVekNskFile* file = File("LOGFILE");
    ASSERT_NE(file, nullptr);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("file.pdf"));
    vek::test::SendToPdf(common::ui::CurrentPrinter().Device(), pdf);
    std::string ownerStart;
    WhenShown<TfrmVekNskFilePrpty>([&](TfrmVekNskFilePrpty& window) {
        EXPECT_EQ(window.Pages()->currentWidget(), window.tbsSecurity);
        // Print Window: the print dialog is answered, the report printed to the PDF.
        window.printSteps.pause = 0;
        WhenShown<QPrintDialog>([](QPrintDialog& dialog) { dialog.accept(); });
        window.OnFormPrint(window);

        // The owner button opens Select ID on the file's system at the current owner.
        WhenShown<nsk::ui::TfrmVekDlgUserOpen>([&ownerStart](nsk::ui::TfrmVekDlgUserOpen& select) {
            ownerStart = select.NodeFilter + " " + select.SpecNode + "." + select.SpecRest;
            select.cmdCancel->click();
        });
        window.cmdOwner->click();

        window.txtOwner->selectAll();
        QTest::keyClicks(window.txtOwner, QStringLiteral("DEV.JOE"));
        window.cboFilePurge->setFocus();
        QTest::keyClick(window.cboFilePurge, Qt::Key_End); // "- [Local Super ID Only]"
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
    });
    file->ShowProperties();
    EXPECT_EQ(ownerStart, "\\HOME \\HOME.001,002");
    EXPECT_TRUE(messages.boxes.empty()) << messages.shown().front();

    const QString printed = vek::test::PdfText(pdf, false);
    EXPECT_TRUE(printed.contains(QStringLiteral("\\HOME.$DATA.SUB.LOGFILE Properties")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Prog ID: NO"))) << printed.toStdString();

    ASSERT_TRUE(file->FetchAttributes());
    const nsk::FileAttributesView record(file->Attributes);
    EXPECT_EQ(record.Owner(), 3 * 256 + 17);
    EXPECT_EQ(record.Vector(), "NUN-");
    const std::vector<std::string> sent = Requests();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "6019 \\HOME"), 0);
}

TEST_F(NskPropertyWindows, AProtectedFilesWindowSendsNothing)
{
    nsk::TVekNskFile* file = File("OSSFILE");
    ASSERT_NE(file, nullptr);
    const std::size_t before = Requests().size();
    WhenShown<TfrmVekNskFilePrpty>([&](TfrmVekNskFilePrpty& window) {
        EXPECT_FALSE(window.cboFileRead->isEnabled());
        EXPECT_FALSE(window.txtMax->isVisibleTo(&window));
        QTest::keyClick(&window, Qt::Key_Return);
        EXPECT_FALSE(window.isVisible());
    });
    file->ShowProperties();
    EXPECT_EQ(Requests().size(), before);
}

} // namespace
