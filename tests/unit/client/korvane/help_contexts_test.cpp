// The help that ships: the file the build lays beside the programs is the one the start-up finds,
// every help context that korvane's windows carry opens at an anchor the file has, and every link
// inside the file leads to an anchor that exists.
#include "client/catalog/catalog_product.h"
#include "client/catalog/ui/catalog_explorer.h"
#include "client/korvane/help_file.h"
#include "client/nsk/nsk_open_logic.h"
#include "client/nsk/ui/dlg_user_open.h"
#include "client/properties/ui/file_properties_window.h"
#include "client/properties/ui/group_property_window.h"
#include "client/properties/ui/process_property_window.h"
#include "client/properties/ui/session_status_window.h"
#include "client/properties/ui/system_properties_window.h"
#include "client/properties/ui/user_property_window.h"
#include "client/properties/ui/volume_properties_window.h"
#include "client/quality/ui/pwd_quality_window.h"
#include "client/session/logon/connect_logic.h"
#include "client/session/ui/connect_dialogs.h"
#include "client/session/ui/logon_dialogs.h"
#include "client/session_manager/ui/session_manager_window.h"
#include "client/session_properties/session_profile.h"
#include "client/session_properties/ui/frm_pwd_mask_def.h"
#include "client/wizard/ui/about_box.h"
#include "client/wizard/wizard_flow.h"
#include "support/recording_messages.h"

#include <QVariant>
#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vek::test {
namespace {

// A window and the help context it carries (0: none, the contents).
struct HelpUse {
    std::string window;
    int context;
};

int ContextOf(const QWidget& window)
{
    // A dynamic Qt property. A window that never sets it gives toInt() 0, which the tests treat as
    // the contents.
    return window.property("helpContext").toInt();
}

// Every help context of korvane's windows, read from the windows themselves where they can be
// made here, and from what the logon dialog and the wizard's pages are given.
std::vector<HelpUse> ProgramHelpContexts()
{
    // Only a sink the constructed windows need; nothing in it is checked here.
    RecordingMessages messages;
    std::vector<HelpUse> uses;
    // Wizard pages are not separate windows, so each page is listed under the main form's name
    // plus the page name.
    for (int i = 0; i < wizard::kWizardPageCount; ++i) {
        const wizard::WizardPageInfo& page = wizard::PageInfo(static_cast<wizard::WizardPage>(i));
        uses.push_back({std::string("TfrmVekKorvaneMain ") + page.name, page.helpContext});
    }
    uses.push_back({"TfrmConnect", session::kConnectHelpContext});
    // The server list and current server are just enough to construct the window; only its help
    // context is read.
    const session::ui::TfrmServers servers({"$KV"}, "$KV", messages);
    uses.push_back({"TfrmServers", ContextOf(servers)});
    const session::ui::TfrmVekChgPassword chgPassword(
        "VEK Korvane", [] { return std::string("CVCVCN"); }, messages);
    uses.push_back({"TfrmVekChgPassword", chgPassword.HelpContext()});
    const session::ui::TfrmVekRemoteLogon remoteLogon;
    uses.push_back({"TfrmVekRemoteLogon", remoteLogon.HelpContext()});
    const wizard::ui::TfrmVekAbout about("2.30", "9", messages, nullptr);
    uses.push_back({"TfrmVekAbout", ContextOf(about)});
    const quality::ui::TfrmVekPwdQuality quality({messages, nullptr, nullptr});
    uses.push_back({"TfrmVekPwdQuality", ContextOf(quality)});
    const properties::ui::TfrmVekNskSystemPrpty system;
    uses.push_back({"TfrmVekNskSystemPrpty", ContextOf(system)});
    const properties::ui::TfrmVekNskVolumePrpty volume;
    uses.push_back({"TfrmVekNskVolumePrpty", ContextOf(volume)});
    const properties::ui::TfrmVekNskFilePrpty file;
    uses.push_back({"TfrmVekNskFilePrpty", ContextOf(file)});
    // Windows that are not constructed here are listed by the help-context constant they are
    // given.
    uses.push_back({"TfrmVekUserPrpty", properties::kUserPropertyHelpContext});
    const properties::ui::TfrmVekGroupPrty group;
    uses.push_back({"TfrmVekGroupPrty", ContextOf(group)});
    const properties::ui::TfrmVekProcessPrpty process;
    uses.push_back({"TfrmVekProcessPrpty", ContextOf(process)});
    const properties::ui::TfrmVekSessionStatus status;
    uses.push_back({"TfrmVekSessionStatus", ContextOf(status)});
    uses.push_back({"TfrmVekDlgUserOpen", nsk::ui::kSelectIdHelpContext});
    uses.push_back({"TfrmVekDlgNskOpen", nsk::kNskOpenHelpContext});
    uses.push_back({"TfrmVekNewSubvolume", nsk::kNewSubvolumeHelpContext});
    uses.push_back({"session manager", session_manager::ui::kSessionManagerHelpContext});
    // Of the session-properties pages, only General and TcpIp are listed.
    for (const auto page : {session_properties::Page::General, session_properties::Page::TcpIp})
        uses.push_back({"TfrmConfigure " + std::string(session_properties::PageOf(page).objectName),
                        session_properties::PageOf(page).helpContext});
    uses.push_back({"TfrmVekPwdMaskDef", session_properties::ui::kPwdMaskHelpContext});
    uses.push_back({"catalog explorer", catalog::ui::kCatalogHelpContext});
    uses.push_back({"TfrmVekCatalogProduct", catalog::kProductHelpContext});
    uses.push_back({"TfrmVekCatalogEntry", catalog::kEntryDialogHelpContext});
    return uses;
}

std::filesystem::path ProgramFolder()
{
    // When the variable is unset the path is empty, and SetUp fails on that.
    const char* bin = std::getenv("VEK_TEST_BIN");
    return bin ? std::filesystem::path(bin) : std::filesystem::path();
}

std::string ReadAll(const std::filesystem::path& file)
{
    // Binary mode passes the markup through unchanged. A missing file reads as an empty string,
    // which SetUp reports.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The values of `attribute` in the markup, with how often each occurs.
std::map<std::string, int> AttributeValues(const std::string& html, const std::string& attribute)
{
    std::map<std::string, int> values;
    // The leading \s keeps "data-id=" from counting as "id=". Only double-quoted values match, so
    // single-quoted or unquoted attributes are not seen.
    const std::regex pattern("\\s" + attribute + "=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), pattern);
         it != std::sregex_iterator(); ++it)
        ++values[(*it)[1].str()];
    return values;
}

class ShippedHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so neither test runs against a missing
        // folder.
        ASSERT_FALSE(ProgramFolder().empty()) << "VEK_TEST_BIN names the built programs' folder";
        helpFile = korvane::FixHelpFilePath(ProgramFolder(), korvane::kKorvaneHelpFile);
        // FixHelpFilePath gives the .hlp path beside the programs, and HtmlHelpFile turns it into
        // the .html sibling that is actually read.
        html = ReadAll(korvane::HtmlHelpFile(helpFile));
        ASSERT_FALSE(html.empty()) << korvane::HtmlHelpFile(helpFile) << " is missing or empty";
        ids = AttributeValues(html, "id");
    }

    std::filesystem::path helpFile;
    std::string html;
    std::map<std::string, int> ids;
};

TEST_F(ShippedHelp, EveryWindowsContextOpensTheFileBesideTheProgramAtAnAnchorItHas)
{
    RecordingMessages messages;
    std::vector<std::string> anchors;
    // This opener records the anchor instead of launching anything, and checks that every window
    // opens the same HTML file beside the programs.
    const korvane::HelpOpener open = [&](const std::filesystem::path& file,
                                         const std::string& anchor, const korvane::HelpFailed&) {
        EXPECT_EQ(file, korvane::HtmlHelpFile(helpFile));
        anchors.push_back(anchor);
    };
    for (const HelpUse& use : ProgramHelpContexts()) {
        SCOPED_TRACE(use.window + " (help context " + std::to_string(use.context) + ")");
        // Cleared for each window, so the size check below counts only this window's opens.
        anchors.clear();
        korvane::ShowHelpContext(helpFile, use.context, "VEK Korvane", messages, open);
        // The ASSERT ends the whole test at the first window whose help did not open.
        ASSERT_EQ(anchors.size(), 1u) << "the help was not opened";
        if (use.context == 0) {
            // Context 0 asks for the contents, and the opener gets an empty anchor.
            EXPECT_EQ(anchors[0], "") << "no context opens the contents";
            continue;
        }
        // ids is a map, so count is 0 or 1; 1 means some element has this id.
        EXPECT_EQ(ids.count(anchors[0]), 1u) << "no anchor " << anchors[0] << " in the help";
    }
    // Any box here would be the not-installed message, which would mean the file beside the
    // programs was not found.
    EXPECT_TRUE(messages.boxes.empty()) << "the help was reported missing";
}

TEST_F(ShippedHelp, EveryAnchorIsUniqueAndEveryLinkInsideTheFileFindsOne)
{
    for (const auto& [id, count] : ids)
        EXPECT_EQ(count, 1) << "anchor " << id << " given " << count << " times";
    const std::map<std::string, int> links = AttributeValues(html, "href");
    // Guards against the pattern matching nothing, which would let the loop pass vacuously.
    ASSERT_FALSE(links.empty());
    for (const auto& [link, count] : links) {
        ASSERT_FALSE(link.empty());
        // Only in-page links are checked; links to other files or sites are skipped.
        if (link[0] != '#')
            continue;
        // Drops the '#': "#context-12" must match the id "context-12".
        EXPECT_EQ(ids.count(link.substr(1)), 1u) << "link " << link << " leads nowhere";
    }
}

} // namespace
} // namespace vek::test
