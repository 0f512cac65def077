// vekConfig's program body started with a session's command line: the session properties
// dialog alone, the one the session manager's Properties opens, with every page of the session's
// program; what is typed is saved on OK and the program ends with the dialog.
#include "client/session_properties/ui/frm_configure.h"
#include "client/vekconfig/ui/program_main.h"
#include "platform/registry/registry_store.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"
#include "unit/client/vekconfig/recording_driver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

using vek::session_properties::ui::TfrmConfigure;

using Driver = vek::test::RecordingVekConfigDriver;

// A fourth argument naming a session makes the program body open only that session's properties
// dialog. The test lists the visible pages, checks the title and the loaded comment, and types a
// new comment. It then presses OK with the space key and expects the change to be stored, no box
// to be shown and the program to return 0.
TEST(VekConfigAlone, ASessionsCommandLineShowsItsPropertiesAlone)
{
    vek::test::TempHome home;
    const std::string sessions = "Software\\Orvalent Inc.\\TARNOCK\\3.0.9\\Sessions";
    const auto store = vek::platform::RegistryStore::OpenUser();
    // The seeded comment is what the dialog should load into its comments field.
    store.CreateKey(sessions + "\\Default").WriteText("Comment_Remarks", "Day shift");

    Driver driver;
    std::vector<std::string> pages;
    bool dialog = false;
    driver.opened = [&](QWidget& window) {
        auto* properties = dynamic_cast<TfrmConfigure*>(&window);
        dialog = properties != nullptr;
        if (!properties) {
            window.close();
            return;
        }
        // Hidden tabs are skipped, so only the pages a user would see are compared.
        for (int i = 0; i < properties->pgcConfig->count(); ++i)
            if (properties->pgcConfig->isTabVisible(i))
                pages.push_back(properties->pgcConfig->tabText(i).toStdString());
        EXPECT_EQ(properties->windowTitle(), "Default Properties");
        EXPECT_EQ(properties->txtComments->text(), "Day shift");
        properties->txtComments->setFocus();
        // Selecting the existing text first makes the typed text replace it rather than add to it.
        properties->txtComments->selectAll();
        QTest::keyClicks(properties->txtComments, "Night shift");
        properties->cmdOk->setFocus();
        // Space on the focused OK button clicks it, as a keyboard user would.
        QTest::keyClick(properties->cmdOk, Qt::Key_Space);
    };
    char program[] = "vekConfig";
    char app[] = "tarnock";
    char version[] = "3.0.9";
    char session[] = "Default";
    char* argv[] = {program, app, version, session, nullptr};
    EXPECT_EQ(vek::vekconfig::ui::ProgramMain(4, argv, &driver), 0);
    EXPECT_TRUE(dialog);
    EXPECT_EQ(pages, (std::vector<std::string>{"General", "TCP / IP", "Spooler", "Options",
                                               "Broadcast", "ACL Template"}));
    // The stored value changes only if OK saved the dialog.
    EXPECT_EQ(store.OpenKey(sessions + "\\Default")->ReadText("Comment_Remarks"), "Night shift");
    EXPECT_TRUE(driver.messages.boxes.empty());
}

} // namespace
