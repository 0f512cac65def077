// vekConfig's windows offscreen: the session manager at each level over a store fixture, the
// session commands leaving the window on the way up, the ACL template entry editor driven by
// keys and clicks, and the "ACL Template" page with its list.
#include "client/explorer/explorer_model.h"
#include "client/session_manager/session_manager_host.h"
#include "client/session_manager/ui/session_manager_window.h"
#include "client/vekconfig/ui/acl_editor_dialog.h"
#include "client/vekconfig/ui/acl_template_dialog.h"
#include "client/vekconfig/ui/acl_template_page.h"
#include "client/vekconfig/ui/session_manager_at.h"
#include "common/ui/ctx_form.h"
#include "common/ui/image_library.h"
#include "common/ui/vek_combo.h"
#include "support/recording_messages.h"
#include "support/temp_home.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace vek::vekconfig;
using namespace vek::vekconfig::ui;
using vek::explorer::ChildByCaption;
using vek::explorer::TVekShellNode;
using vek::platform::RegistryStore;

const std::string kMaker = "Software\\Orvalent Inc.";

vek::common::AppRecord Record(const char* internalName, const char* version)
{
    vek::common::AppRecord r = vek::common::EmptyAppRecord();
    vek::common::SetField(r.InternalName, internalName);
    vek::common::SetField(r.ProductVersion, version);
    r.KeyExists = 1;
    return r;
}

class VekConfigWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        vek::common::ui::LoadImageLibrary(QStringLiteral(VEK_IMAGE_BUNDLE));
        vek::common::ui::SetCtxDataFolder([this] { return home.dataHome(); });
        store.createKey(kMaker + "\\KORVANE\\2.3.0\\Sessions\\Alpha")
            .writeText("Host_IP_Addr", "10.1.2.3");
        store.createKey(kMaker + "\\KORVANE\\2.3");
        store.createKey(kMaker + "\\KORVANE\\2.3.0.1");
        store.createKey(kMaker + "\\VEKXFR\\Default\\Context");
        store.createKey(kMaker + "\\tallowine\\1.4.2\\Sessions");
        store.createKey(kMaker + "\\SessionConfig\\1.0.0");
    }
    void TearDown() override { vek::common::ui::SetCtxDataFolder(nullptr); }

    void Open(const vek::common::AppRecord& record, StartView level)
    {
        window = ShowSessionManagerAt(record, level, store, messages);
        QCoreApplication::processEvents();
    }
    QStringList TreeChildren(TVekShellNode* node)
    {
        window->Model().Enumerate(node);
        QStringList captions;
        for (int i = 0; node->Children() && i < node->Children()->Count(); ++i)
            captions << node->Children()->Get(i)->Caption;
        return captions;
    }
    QStringList ListCaptions()
    {
        QStringList captions;
        for (int row = 0; row < window->ListModel().rowCount(); ++row)
            captions << window->ListModel().NodeAt(row)->Caption;
        return captions;
    }

    vek::test::TempHome home;
    RegistryStore store = RegistryStore::openUser();
    vek::test::RecordingMessages messages;
    std::unique_ptr<vek::explorer::TfrmVekExplorer> window;
};

TEST_F(VekConfigWindows, TheProductLevelListsTheStoredKnownPrograms)
{
    Open(vek::common::EmptyAppRecord(), StartView::ProductLevel);
    EXPECT_EQ(window->windowTitle(), "VEK Session Manager");
    EXPECT_EQ(window->mnuFile->title(), "&Session");
    EXPECT_EQ(window->ctxLabel(), "VEK Session Manager");
    TVekShellNode* root = window->Model().Root();
    EXPECT_EQ(root->Caption, "VEK Client Applications");
    EXPECT_EQ(ListCaptions(), (QStringList{"KORVANE", "tallowine"}));
    EXPECT_EQ(window->ListModel().headerData(0, Qt::Horizontal).toString(), "Application");
    EXPECT_EQ(TreeChildren(ChildByCaption(root, "KORVANE")), QStringList{"Version 2.3.0"});
}

TEST_F(VekConfigWindows, AnEmptyStoreShowsAProductRootWithoutChildren)
{
    vek::test::TempHome other;
    store = RegistryStore::openUser();
    Open(vek::common::EmptyAppRecord(), StartView::ProductLevel);
    EXPECT_TRUE(ListCaptions().isEmpty());
}

TEST_F(VekConfigWindows, TheApplicationRootListsItsOwnKeyAtOnce)
{
    Open(Record("vekKORVANE", ""), StartView::ApplicationLevel);
    EXPECT_EQ(window->Model().Root()->Caption, "KORVANE");
    EXPECT_EQ(ListCaptions(), QStringList{"Version 2.3.0"});
    EXPECT_EQ(window->ListModel().headerData(0, Qt::Horizontal).toString(), "Release");
}

TEST_F(VekConfigWindows, TheVersionRootShowsTheSessionsUnderTheProgramsCaption)
{
    Open(Record("vekKORVANE", "2.3.0.0"), StartView::VersionLevel);
    EXPECT_EQ(window->windowTitle(), "VEK Session Manager - KORVANE");
    EXPECT_EQ(window->Model().Root()->Caption, "Version 2.3.0");
    EXPECT_FALSE(window->tvMain->rootIsDecorated());
    EXPECT_EQ(ListCaptions(), QStringList{"Alpha"});
    EXPECT_TRUE(window->mnuFileNew->isEnabled());
}

TEST_F(VekConfigWindows, MovingUpFromAVersionTakesTheSessionCommandsAway)
{
    Open(vek::common::EmptyAppRecord(), StartView::ProductLevel);
    auto* host = vek::session_manager::ui::SessionManagerWindowHostOf(*window);
    ASSERT_TRUE(host);
    TVekShellNode* root = window->Model().Root();
    window->Model().Enumerate(root);
    TVekShellNode* app = ChildByCaption(root, "tallowine");
    window->SelectTreeNode(app);
    window->Model().Enumerate(app);
    TVekShellNode* version = ChildByCaption(app, "Version 1.4.2");
    ASSERT_TRUE(version);
    window->SelectTreeNode(version);
    // A version without sessions gets its default one.
    EXPECT_EQ(ListCaptions(), QStringList{"Default"});
    EXPECT_TRUE(window->mnuFileNew->isEnabled());
    EXPECT_TRUE(host->mnuFileExport->isEnabled());

    window->SelectTreeNode(app);
    for (QAction* item :
         {window->mnuFileNew, window->mnuFileDelete, window->tbbNew, window->tbbDelete,
          host->mnuFileEmailTo, host->tbbSendTo, host->mnuFileExport, host->mnuFileSetDefault})
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    EXPECT_FALSE(host->mnuEdit->isEnabled());
    const int before = static_cast<int>(
        store.openKey(kMaker + "\\tallowine\\1.4.2\\Sessions")->subKeyNames().size());
    window->mnuFileNew->trigger();
    EXPECT_EQ(store.openKey(kMaker + "\\tallowine\\1.4.2\\Sessions")->subKeyNames().size(),
              static_cast<std::size_t>(before));
}

TEST(VekConfigAclEditor, KeysAndClicksMakeARemoteEntryAndApplyKeepsItOpen)
{
    vek::test::RecordingMessages messages;
    TAclEditorLogic logic;
    logic.InitAclEntry("", "", "");
    TFormACL form(logic, messages);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Add Template ACL Entry");
    EXPECT_TRUE(form.RBLocal->isChecked());
    EXPECT_TRUE(form.RBGrant->isChecked());
    EXPECT_EQ(form.cboOwner->currentText(), "newgroup,newmember");
    EXPECT_FALSE(form.VEKCombo1->isVisible());
    EXPECT_FALSE(form.ComboSystem->isVisible());
    EXPECT_EQ(form.VEKCombo1->focusPolicy(), Qt::NoFocus);

    // No permission yet: refused, the editor stays.
    form.OKBtn->click();
    EXPECT_EQ(messages.shown(),
              (std::vector<std::string>{"Error: Please select at least one permission."}));
    EXPECT_EQ(form.result(), 0);

    form.RBRemote->click();
    form.cboOwner->lineEdit()->selectAll();
    QTest::keyClicks(form.cboOwner->lineEdit(), "255,255");
    EXPECT_TRUE(form.RBRemote->isChecked());
    form.CBR->click();
    form.CBW->click();
    form.Button1->click();
    EXPECT_EQ(form.result(), TFormACL::kApplyResult);
    EXPECT_EQ(logic.GetAclEntry(), (TAclEntry{"\\*.255,255", "Grant", "R,W"}));

    form.CBALL->click();
    EXPECT_TRUE(form.CBO->isChecked());
    EXPECT_FALSE(form.CBO->isEnabled());
    form.CBALL->click();
    EXPECT_FALSE(form.CBR->isChecked());
    EXPECT_TRUE(form.CBR->isEnabled());

    // A typed prefix selects Remote and leaves the box.
    form.RBLocal->click();
    form.cboOwner->lineEdit()->selectAll();
    QTest::keyClicks(form.cboOwner->lineEdit(), "\\*.1,2");
    EXPECT_EQ(form.cboOwner->currentText(), "1,2");
    EXPECT_TRUE(form.RBRemote->isChecked());

    form.SpeedButton2->click();
    EXPECT_EQ(messages.boxes.back().caption, "Feature Not Available");
}

TEST(VekConfigAclEditor, AChangedEntryLocksItsIdGrantAndLocation)
{
    vek::test::RecordingMessages messages;
    TAclEditorLogic logic;
    logic.InitAclEntry("Deny", "RWEPCO", "\\*.3,4");
    TFormACL form(logic, messages);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Modify ACL Entry");
    EXPECT_EQ(form.cboOwner->currentText(), "3,4");
    EXPECT_TRUE(form.RBRemote->isChecked());
    EXPECT_TRUE(form.RBDeny->isChecked());
    for (QWidget* locked :
         std::initializer_list<QWidget*>{form.cboOwner, form.SpeedButton2, form.RBGrant,
                                         form.RBDeny, form.RBLocal, form.RBRemote, form.CBR})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    EXPECT_TRUE(form.CBALL->isChecked());
    form.OKBtn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(logic.GetAclEntry(), (TAclEntry{"\\*.3,4", "Deny", "R,W,E,P,C,O"}));
}

TEST(VekConfigAclPage, NewModifyAndDeleteWorkTheListAndSaveWritesIt)
{
    vek::test::TempHome home;
    const RegistryStore store = RegistryStore::openUser();
    vek::test::RecordingMessages messages;
    auto ini = OpenSessionSettings(store, Record("vekTarnock", "3.0.9.0"), "Default");
    ASSERT_TRUE(ini);
    EXPECT_TRUE(store.keyExists(kMaker + "\\Tarnock\\3.0.9\\Sessions\\Default"));
    TAclTemplatePage page(messages);
    page.Load(*ini);
    page.show();
    EXPECT_TRUE(page.chkGenerateAcl->isChecked());
    EXPECT_EQ(page.cboOwner->currentText(), "newgroup,newmember");

    int runs = 0;
    page.RunEditor = [&runs](TAclEditorLogic& editor) {
        ++runs;
        editor.cboOwnerChange(runs == 1 ? "1,1" : "2,2");
        editor.state.permissions[0] = true;
        return runs == 1 ? AclEditorResult::Apply : AclEditorResult::Ok;
    };
    page.cmdNew->click();
    ASSERT_EQ(page.lvAcl->topLevelItemCount(), 2);
    EXPECT_EQ(page.lvAcl->topLevelItem(1)->text(0), "2,2");
    EXPECT_EQ(page.lvAcl->topLevelItem(1)->text(1), "Grant");
    EXPECT_EQ(page.lvAcl->topLevelItem(1)->text(2), "R");

    page.lvAcl->clearSelection();
    page.cmdChg->click();
    EXPECT_EQ(messages.boxes.back().text, "Please select a User ID to edit.");
    page.lvAcl->topLevelItem(0)->setSelected(true);
    page.cmdDel->click();
    ASSERT_EQ(page.lvAcl->topLevelItemCount(), 1);
    EXPECT_EQ(page.lvAcl->topLevelItem(0)->text(0), "2,2");

    page.cboOwner->setEditText("abc");
    EXPECT_FALSE(page.Save(*ini));
    page.cboOwner->setEditText("newgroup,255");
    page.chkGenerateAcl->click();
    EXPECT_TRUE(page.Save(*ini));
    EXPECT_EQ(ini->GetDefaultACLs(), (std::vector<std::string>{"2,2=Grant-R"}));
    EXPECT_TRUE(ini->GetGenerateAcl());
    EXPECT_EQ(ini->GetSubVolOwner(), "newgroup,255");

    page.cboOwnerButton->click();
    EXPECT_EQ(messages.boxes.back().text, "Sorry, the user look up feature is not available.");
}

} // namespace
