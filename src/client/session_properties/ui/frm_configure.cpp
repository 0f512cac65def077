// The session properties dialog: loading, rendering and the handlers; the pages are built in
// frm_configure_pages.cpp.
#include "client/session_properties/ui/frm_configure.h"

#include "client/session/ui/session_data_object.h"
#include "client/session_manager/session_commands.h"
#include "client/session_manager/session_keys.h"
#include "client/session_properties/session_summary_text.h"
#include "client/session_properties/ui/frm_pwd_mask_def.h"
#include "common/bridge/qt_secret.h"
#include "common/bridge/qt_text.h"
#include "common/print/ui/form_printing.h"
#include "common/window/ui/widget_parts.h"
#include "common/window/ui/window_placement.h"
#include "platform/process/child_process.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace vek::session_properties::ui {
namespace {

using namespace common::ui;
using common::ToQString;
using common::ToStdString;

// The Sound Scheme page's event pictures, in the order of the image list they come from.
struct EventPicture {
    // objectName of the QLabel that CustomizeForApplication looks up with findChild; a label
    // missing from the Sound Scheme page is not caught there.
    const char* label;
    // Resource name handed to ShowPicture for that label when the application row shows sound
    // pictures.
    const char* picture;
};
// Indexed by sound event, in the same order as soundChecks, soundFiles and the state's sounds
// array.
constexpr std::array<EventPicture, kSoundEvents> kEventPictures{{
    {"imgConInfo", "IDB_16_EVT_CON_INFO"},
    {"imgConWarning", "IDB_16_EVT_CON_WARNING"},
    {"imgConCritical", "IDB_16_EVT_CON_CRITICAL"},
    {"imgEvtEmail", "IDB_16_EVT_EMAIL"},
    {"imgEmsInfo", "IDB_16_EVT_EMS_INFO"},
    {"imgEmsCritical", "IDB_16_EVT_EMS_CRITICAL"},
    {"imgLogTo", "IDB_16_EVT_LOG_TO"},
    {"imgExecute", "IDB_16_EVT_EXECUTE"},
}};
// The summary's pause after the page is drawn: 1.5 seconds.
constexpr int kPrintPauseUnits = 1'500'000 / 864;

// Tries the players in a fixed order and stops at the first one on PATH that plays the file. An
// empty result means the sound played, which is what ConfigureWindowServices::playSound expects.
std::string PlayWithDesktopPlayer(const std::string& file)
{
    // A player without a sound server or card says so at length: that goes nowhere, and the
    // next player is tried.
    platform::ChildOptions quiet;
    quiet.quietErrors = true;
    std::string failed;
    // A player that is not installed is skipped silently and does not count as failed.
    for (const char* player : {"paplay", "aplay", "pw-play"})
        if (platform::IsOnPath(player)) {
            if (platform::RunChild({player, file}, quiet).Succeeded())
                return {};
            // Collects the installed players that failed. For example, with paplay absent and both
            // aplay and pw-play failing, the result ends "(aplay, pw-play)."
            failed += (failed.empty() ? "" : ", ") + std::string(player);
        }
    // An empty list here means no player was found on PATH at all, which is reported differently
    // from every installed player failing.
    if (failed.empty())
        return "The sound cannot be played: no sound player (paplay, aplay or pw-play) is "
               "installed.";
    return "The sound cannot be played: no sound device took it (" + failed + ").";
}

} // namespace

// Only builds the controls. No session is shown until LoadSession succeeds, and the profile and
// services move into the logic object that holds the form state.
TfrmConfigure::TfrmConfigure(TSessionProfile profile, ConfigureServices services,
                             ConfigureWindowServices window, QWidget* owner)
    : TVekCtxForm(owner), logic_(std::move(profile), std::move(services)),
      window_(std::move(window))
{
    setObjectName(QStringLiteral("frmConfigure"));
    setWindowTitle(QStringLiteral("Properties"));
    // The desktop fallback applies only when the caller supplied no player of its own.
    if (!window_.playSound)
        window_.playSound = PlayWithDesktopPlayer;

    pgcConfig = Named(new QTabWidget(this), "pgcConfig");
    pgcConfig->setUsesScrollButtons(false); // every tab in sight, as the pages are few
    // This order must follow the Page enum, because the loop below turns each index into a Page.
    // Each Build function also creates the named controls that Render and CopyControlsIn use.
    pages = {BuildGeneral(), BuildTcpIp(),   BuildEmail(),     BuildMemory(), BuildSpooler(),
             BuildSchemes(), BuildOptions(), BuildBroadcast(), BuildAcl()};
    for (std::size_t i = 0; i < kPageCount; ++i) {
        const PageInfo& info = PageOf(static_cast<Page>(i));
        pages[i]->setObjectName(QString::fromLatin1(info.objectName));
        // The ACL page's caption comes from the profile's differences, so each program can name
        // that tab its own way.
        const char* caption = static_cast<Page>(i) == Page::TarnockAcl
                                  ? logic_.Profile().differences.aclPageCaption
                                  : info.caption;
        pgcConfig->addTab(pages[i], QString::fromLatin1(caption));
        // Every tab is added here with false. CustomizeForApplication later passes true only for
        // the pages of the application row.
        ShowPage(*pgcConfig, static_cast<int>(i), false);
    }
    // A tab change refreshes the help context and, on Broadcast, moves the focus.
    connect(pgcConfig, &QTabWidget::currentChanged, this, [this] { pgcConfigChange(); });

    cmdOk = Button(this, "cmdOk", QStringLiteral("OK"));
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("Cancel"));
    // Makes Enter press OK, which copies the controls and validates them before accepting.
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOkClick(); });
    // Cancel rejects at once: nothing is copied out of the controls.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addWidget(pgcConfig, 1);
    top->addLayout(ButtonRow({cmdOk, cmdCancel}));
    setMinimumWidth(520);

    // These hooks run the copy and print commands of the context form. Both read the logic's
    // state, and print first refreshes that state from the controls.
    OnFormCopy = [this](QWidget&) { VekCtxFormFormCopy(); };
    OnFormPrint = [this](QWidget&) { VekCtxFormFormPrint(); };
    UpdateSysMenu();
}

TfrmConfigure::~TfrmConfigure() = default;

// --- loading and rendering -------------------------------------------------------------------

bool TfrmConfigure::LoadSession(const common::AppRecord& record)
{
    // If the logic cannot load the session, nothing is filled in and the caller must not show the
    // dialog.
    if (!logic_.LoadSession(record))
        return false;
    setWindowTitle(ToQString(logic_.Caption()));
    // While rendering_ is true, the handlers that check it move no focus.
    rendering_ = true;
    cboTimeZone->clear();
    // The combo is filled in logic_.Zones() order, so the state's zoneIndex can be used directly
    // as the combo index.
    for (const ZoneChoice& zone : logic_.Zones())
        cboTimeZone->addItem(ToQString(zone.displayName));
    const EmailProgramList& programs = logic_.EmailPrograms();
    cboEmailProviders->clear();
    for (const common::MailClient& client : programs.clients)
        cboEmailProviders->addItem(ToQString(client.name));
    cboEmailProviders->setEnabled(programs.enabled);
    rendering_ = false;
    // The pages are shown before Render fills them. chkEmailClick then sets the Email page's
    // enabled and visible parts from the loaded values.
    CustomizeForApplication();
    Render();
    chkEmailClick();
    return true;
}

void TfrmConfigure::CustomizeForApplication()
{
    // A null row leaves every page hidden and every optional panel below hidden as well.
    const TabRow* row = logic_.Row();
    for (std::size_t i = 0; i < kPageCount; ++i) {
        const bool shown = row && row->pages.Has(static_cast<Page>(i));
        ShowPage(*pgcConfig, static_cast<int>(i), shown);
        // The pages not shown do not size the dialog.
        pages[i]->setSizePolicy(shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    // Always opens on the first tab, whatever tab was current before.
    pgcConfig->setCurrentIndex(0);
    pnlAutoOff->setVisible(row && row->autoLogoffPanel);
    lblPwdMask->setVisible(row && row->passwordMask);
    txtPwdMask->setVisible(row && row->passwordMask);
    cmdPwdMask->setVisible(row && row->passwordMask);
    // Only the objects' choice: the Broadcast group takes the row under it.
    grpMultiAcl->setVisible(!(row && row->broadcastOnlyObjects));
    const bool soundPicturesShown = row && row->soundPictures;
    for (std::size_t i = 0; i < kSoundEvents; ++i) {
        // The picture labels are found by objectName, not through the soundPictures array.
        QLabel* label = findChild<QLabel*>(QString::fromLatin1(kEventPictures[i].label));
        if (soundPicturesShown)
            ShowPicture(label, kEventPictures[i].picture);
        label->setVisible(soundPicturesShown);
    }
    // Sets the help context for the tab just made current.
    pgcConfigChange();
    // Shrinks or grows the dialog to the pages that are now shown.
    adjustSize();
}

void TfrmConfigure::Render()
{
    // Guards the focus calls of chkSavePwdClick and chkEmailClick while values are pushed into the
    // controls.
    rendering_ = true;
    const SessionFormState& s = logic_.State();
    txtAppName->setText(ToQString(s.appName));
    txtAppVersion->setText(ToQString(s.appVersion));
    txtComments->setText(ToQString(s.comment));
    txtSessUserId->setText(ToQString(s.user));
    chkSavePwd->setChecked(s.savePassword);
    // The secret's bytes are decoded as UTF-8 with an explicit length, so no terminator is needed.
    txtUserPwd->setText(
        QString::fromUtf8(s.password.View().data(), static_cast<qsizetype>(s.password.size())));
    txtPwdMask->setText(ToQString(s.passwordMask));
    // A zoneIndex of -1 leaves the combo with nothing selected.
    cboTimeZone->setCurrentIndex(s.zoneIndex);
    cbPrivateData->setChecked(s.privateData);
    chkEncryption->setChecked(s.encryption);

    txtServerProc->setText(ToQString(s.server));
    txtGateAddress->setText(ToQString(s.hostAddress));
    spnGatePort->setValue(s.port);
    tbGateTimeout->setValue(s.gateTimeout.position);
    // The label is taken from the slider's own value after setValue, so it shows the position as
    // held in the slider's range.
    lblGateTimeout->setText(ToQString(TimeoutLabel(tbGateTimeout->value())));
    chkEnableAutoOff->setChecked(s.autoLogoffEnabled);
    // The minimum is set before the value. A disabled box can then show 0, while an enabled one
    // cannot go below 5.
    spnAutoLogoff->setMinimum(s.autoLogoffEnabled ? 5 : 0);
    spnAutoLogoff->setValue(s.autoLogoff);
    spnAutoLogoff->setEnabled(s.autoLogoffEnabled);
    cboEmailProviders->setCurrentIndex(logic_.EmailPrograms().selected);

    chkEmail->setChecked(s.emailEnabled);
    (s.transportMapi ? rbMapi : rbSmtp)->setChecked(true);
    txtName->setText(ToQString(s.emailName));
    txtEmail->setText(ToQString(s.emailAddress));
    txtReply->setText(ToQString(s.replyAddress));
    txtSmtpAddress->setText(ToQString(s.smtpAddress));
    spnSmtpPort->setValue(s.smtpPort);
    tbSmtpTimeout->setValue(s.smtpTimeout.position);
    lblSmtpTimeout->setText(ToQString(TimeoutLabel(tbSmtpTimeout->value())));

    txtMemoryLoad->setText(ToQString(s.memoryLoad));
    txtAvailPhys->setText(ToQString(s.availPhys));
    txtAvailPageFile->setText(ToQString(s.availPageFile));
    txtAvailTotal->setText(ToQString(s.availTotal));
    txtTotalPhys->setText(ToQString(s.totalPhys));
    txtTotalPageFile->setText(ToQString(s.totalPageFile));
    txtTotalTotal->setText(ToQString(s.totalTotal));
    spnMemory->setValue(s.memoryEntries);
    txtMemAlloc->setText(ToQString(spnMemoryChange(spnMemory->value())));

    chkShowGroup->setChecked(s.showGroup);
    chkShowAll->setChecked(s.showAll);
    chkShowGridLines->setChecked(s.gridLines);
    const std::array<QRadioButton*, 4> spool{rbTextOnly, rbTextPages, rbWebPage, rbRichText};
    // Relies on the JobAttachmentChoice values counting 0..3 in the order TextOnly, TextPages,
    // WebPage, RichText.
    spool[static_cast<std::size_t>(s.jobAttachment)]->setChecked(true);
    edtDefaultCollector->setText(ToQString(s.collector));

    for (std::size_t i = 0; i < kSoundEvents; ++i) {
        soundChecks[i]->setChecked(s.sounds[i].enabled);
        soundFiles[i]->setText(ToQString(s.sounds[i].file));
        // Enables or disables this event's file, browse and try controls to match its check box.
        EvtSchemeClick(i);
    }

    chkAll->setChecked(s.allFeatures);
    for (std::size_t i = 0; i < kFeatures; ++i)
        featureChecks[i]->setChecked(s.features[i]);
    // Applies the "All" box's effect to the feature boxes only after each one has its stored
    // value.
    if (s.allFeatures)
        chkAllClick();
    for (std::size_t i = 0; i < kConfirmations; ++i)
        confirmChecks[i]->setChecked(s.confirmations[i]);
    chkDisUserDel->setChecked(s.disableUserDeletes);
    chkDisObjectDel->setChecked(s.disableObjectDeletes);
    chkDelFromSfg->setChecked(s.completeDelete);
    const std::array<QRadioButton*, 3> policy{rbAlwaysOpenThisPolicy, rbOpenLastPolicy,
                                              rbNeverOpenPolicy};
    // PolicyOpenModeOf keeps this in 1..3. For example, a stored 7 counts as 3 and checks
    // rbNeverOpenPolicy.
    policy[static_cast<std::size_t>(PolicyOpenModeOf(s.policyOpenMode) - 1)]->setChecked(true);
    edtLoadPolicy->setText(ToQString(s.loadPolicy));
    // The policy field is enabled only for a stored 1. Any other value, including an out-of-range
    // one, leaves it disabled.
    edtLoadPolicy->setEnabled(s.policyOpenMode == 1);
    cboHolmgraveLoc->setText(ToQString(s.holmgraveLoc));
    // Only profiles that have a Holmgrave location tie its field and browse button to the fifth
    // feature box.
    if (logic_.Profile().differences.holmgraveLoc)
        EnableHolmgraveLoc(s.features[4]);

    const std::array<QRadioButton*, 3> multi{rbAdd, rbAlter, rbBoth};
    // Clamped so an out-of-range stored value still checks a button. For example, 5 checks rbBoth
    // and -1 checks rbAdd.
    multi[static_cast<std::size_t>(std::clamp(s.multiCommand, 0, 2))]->setChecked(true);
    (s.multiAcl == 1 ? rbAclReplace : rbAclAdd)->setChecked(true);
    chkPromptOptions->setChecked(s.confirmMulti);
    chkPromptBroadcast->setChecked(s.broadcastSelect);
    chkConfirmBroadcast->setChecked(s.confirmBroadcast);
    cboedPolicyNm->setText(ToQString(s.policyName));

    cboOwner->setEditText(ToQString(s.owner));
    // The box shows the opposite of generateAcl; CopyControlsIn turns it back the same way.
    chkGenerateAcl->setChecked(!s.generateAcl);
    RenderAcls();
    // Runs while rendering_ is still true, so it takes no focus. It empties the password box when
    // savePassword is false.
    chkSavePwdClick();
    rendering_ = false;
}

void TfrmConfigure::RenderAcls()
{
    lvAcl->clear();
    for (const TAclEntry& e : logic_.State().acls)
        lvAcl->addTopLevelItem(new QTreeWidgetItem(
            {ToQString(e.userId), ToQString(e.grant), ToQString(e.permission)}));
}

// The reverse of Render. Read-only values such as the application name, version and memory figures
// are not copied back, except the allocation text.
void TfrmConfigure::CopyControlsIn()
{
    SessionFormState& s = logic_.State();
    s.comment = ToStdString(txtComments->text());
    s.user = ToStdString(txtSessUserId->text());
    s.savePassword = chkSavePwd->isChecked();
    // The password goes straight into a secret type rather than a plain std::string.
    s.password = common::SecretUtf8(txtUserPwd->text());
    s.passwordMask = ToStdString(txtPwdMask->text());
    s.zoneIndex = cboTimeZone->currentIndex();
    // Both the index and the shown zone name are kept.
    s.zoneName = ToStdString(cboTimeZone->currentText());
    s.privateData = cbPrivateData->isChecked();
    s.encryption = chkEncryption->isChecked();

    s.server = ToStdString(txtServerProc->text());
    s.hostAddress = ToStdString(txtGateAddress->text());
    s.port = spnGatePort->value();
    s.gateTimeout.position = tbGateTimeout->value();
    s.autoLogoffEnabled = chkEnableAutoOff->isChecked();
    s.autoLogoff = spnAutoLogoff->value();
    s.emailProvider = ToStdString(cboEmailProviders->currentText());

    s.emailEnabled = chkEmail->isChecked();
    // When no desktop mail hand-off is available, a checked MAPI button still counts as SMTP.
    s.transportMapi = rbMapi->isChecked() && logic_.MailAvailable();
    s.emailName = ToStdString(txtName->text());
    s.emailAddress = ToStdString(txtEmail->text());
    s.replyAddress = ToStdString(txtReply->text());
    s.smtpAddress = ToStdString(txtSmtpAddress->text());
    s.smtpPort = spnSmtpPort->value();
    s.smtpTimeout.position = tbSmtpTimeout->value();

    s.memoryEntries = spnMemory->value();
    s.memAlloc = ToStdString(txtMemAlloc->text());

    s.showGroup = chkShowGroup->isChecked();
    s.showAll = chkShowAll->isChecked();
    s.gridLines = chkShowGridLines->isChecked();
    // If none of the four buttons reports checked, TextOnly is used.
    s.jobAttachment = rbWebPage->isChecked()     ? JobAttachmentChoice::WebPage
                      : rbTextPages->isChecked() ? JobAttachmentChoice::TextPages
                      : rbRichText->isChecked()  ? JobAttachmentChoice::RichText
                                                 : JobAttachmentChoice::TextOnly;
    s.collector = ToStdString(edtDefaultCollector->text());

    for (std::size_t i = 0; i < kSoundEvents; ++i) {
        s.sounds[i].enabled = soundChecks[i]->isChecked();
        s.sounds[i].file = ToStdString(soundFiles[i]->text());
    }

    s.allFeatures = chkAll->isChecked();
    for (std::size_t i = 0; i < kFeatures; ++i)
        s.features[i] = featureChecks[i]->isChecked();
    for (std::size_t i = 0; i < kConfirmations; ++i)
        s.confirmations[i] = confirmChecks[i]->isChecked();
    s.disableUserDeletes = chkDisUserDel->isChecked();
    s.disableObjectDeletes = chkDisObjectDel->isChecked();
    s.completeDelete = chkDelFromSfg->isChecked();
    // Only 1, 2 or 3 is ever stored from here.
    s.policyOpenMode = rbAlwaysOpenThisPolicy->isChecked() ? 1
                       : rbOpenLastPolicy->isChecked()     ? 2
                                                           : 3;
    s.loadPolicy = ToStdString(edtLoadPolicy->text());
    s.holmgraveLoc = ToStdString(cboHolmgraveLoc->text());

    // Matches the index order Render uses: 0 add, 1 alter, 2 both.
    s.multiCommand = rbAdd->isChecked() ? 0 : rbAlter->isChecked() ? 1 : 2;
    s.multiAcl = rbAclReplace->isChecked() ? 1 : 0;
    s.confirmMulti = chkPromptOptions->isChecked();
    s.broadcastSelect = chkPromptBroadcast->isChecked();
    s.confirmBroadcast = chkConfirmBroadcast->isChecked();
    s.policyName = ToStdString(cboedPolicyNm->text());

    s.owner = ToStdString(cboOwner->currentText());
    // Undoes the inversion made at Render.
    s.generateAcl = !chkGenerateAcl->isChecked();
}

// --- handlers --------------------------------------------------------------------------------

int TfrmConfigure::HelpContext() const
{
    return property("helpContext").toInt();
}

void TfrmConfigure::pgcConfigChange()
{
    const int index = pgcConfig->currentIndex();
    // With no current tab (-1) the help context falls back to 0.
    const int context = index >= 0 ? PageOf(static_cast<Page>(index)).helpContext : 0;
    pgcConfig->setProperty("helpContext", context);
    // Stored on both the tab widget and the form; HelpContext reads the form's copy.
    setProperty("helpContext", context);
    if (index == static_cast<int>(Page::TarnockBroadcast)) {
        // The checked choice takes the focus as the page is entered.
        for (QRadioButton* rb : {rbAdd, rbAlter, rbBoth})
            if (rb->isChecked())
                rb->setFocus();
    }
}

void TfrmConfigure::chkSavePwdClick()
{
    const bool checked = chkSavePwd->isChecked();
    txtUserPwd->setEnabled(checked);
    // NoFocus keeps a disabled password box out of the tab order.
    txtUserPwd->setFocusPolicy(checked ? Qt::StrongFocus : Qt::NoFocus);
    // Unchecking throws away any typed password, so nothing is remembered from it.
    if (!checked)
        txtUserPwd->clear();
    else if (!rendering_)
        txtUserPwd->setFocus();
}

void TfrmConfigure::chkEmailClick()
{
    // EmailLook decides the whole Email page's look from mail availability, the Email box and the
    // MAPI button. This method only applies that look.
    const EmailPageLook look =
        EmailLook(logic_.MailAvailable(), chkEmail->isChecked(), rbMapi->isChecked());
    rbMapi->setEnabled(look.mapiEnabled);
    // Checks SMTP whenever the look asks for it, before SMTP's own enabled state is set.
    if (look.smtpChecked)
        rbSmtp->setChecked(true);
    rbSmtp->setEnabled(look.smtpEnabled);
    fraServerInfo->setEnabled(look.serverInfo);
    tbSmtpTimeout->setEnabled(look.smtpTimeout);
    fraUserInfo->setEnabled(look.userInfo);
    txtEmail->setEnabled(look.emailAddress);
    lblReply->setVisible(look.replyShown);
    txtReply->setVisible(look.replyShown);
    cmdRecipientList->setVisible(look.recipientList);
    // The name field takes focus only after a user click on a shown dialog, never during loading.
    if (look.focusName && !rendering_ && isVisible())
        txtName->setFocus();
}

void TfrmConfigure::chkEnableAutoOffClick()
{
    const AutoLogoffSpin spin = session_properties::chkEnableAutoOffClick(
        chkEnableAutoOff->isChecked(), spnAutoLogoff->value());
    // Minimum before value, so a new minimum can never clip the value being set.
    spnAutoLogoff->setMinimum(spin.minimum);
    spnAutoLogoff->setValue(spin.value);
    spnAutoLogoff->setEnabled(spin.enabled);
}

void TfrmConfigure::chkAllClick()
{
    // Only the checked states go in; the helper fills in both checked and enabled states.
    FeatureBoxes boxes;
    for (std::size_t i = 0; i < kFeatures; ++i)
        boxes.checked[i] = featureChecks[i]->isChecked();
    session_properties::chkAllClick(chkAll->isChecked(), boxes);
    for (std::size_t i = 0; i < kFeatures; ++i) {
        featureChecks[i]->setChecked(boxes.checked[i]);
        featureChecks[i]->setEnabled(boxes.enabled[i]);
    }
}

void TfrmConfigure::chkPolicyMgmtClick()
{
    FeatureBoxes boxes;
    for (std::size_t i = 0; i < kFeatures; ++i) {
        boxes.checked[i] = featureChecks[i]->isChecked();
        boxes.enabled[i] = featureChecks[i]->isEnabled();
    }
    session_properties::chkPolicyMgmtClick(boxes);
    // Of all the feature boxes, only the first is written back.
    featureChecks[0]->setChecked(boxes.checked[0]);
    featureChecks[0]->setEnabled(boxes.enabled[0]);
}

void TfrmConfigure::EvtSchemeClick(std::size_t event)
{
    const bool checked = soundChecks[event]->isChecked();
    soundFiles[event]->setEnabled(checked);
    soundBrowse[event]->setEnabled(checked);
    soundTry[event]->setEnabled(checked);
}

void TfrmConfigure::cmdTryClick(std::size_t event)
{
    const std::string file = ToStdString(soundFiles[event]->text());
    // The existence test uses Qt on the field's raw text, while the helper gets the same text as
    // std::string.
    const bool exists = QFileInfo(soundFiles[event]->text()).isFile();
    lblTryStatus->clear();
    // The helper decides whether to play, using the logic's messages. Playing runs only when it
    // returns true.
    if (session_properties::cmdTryClick(file, exists, logic_.Messages()))
        lblTryStatus->setText(QString::fromStdString(window_.playSound(file)));
}

QString TfrmConfigure::ChooseLocalFile(const QString& current, const QString& filter)
{
    QFileDialog dlgOpen(this);
    dlgOpen.setObjectName(QStringLiteral("dlgOpen"));
    dlgOpen.setAcceptMode(QFileDialog::AcceptOpen);
    dlgOpen.setFileMode(QFileDialog::ExistingFile);
    dlgOpen.setNameFilter(filter);
    // With a current path, the dialog opens in that file's folder with the file preselected.
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        dlgOpen.setDirectory(info.absolutePath());
        dlgOpen.selectFile(info.fileName());
    }
    // Cancelling, or accepting with no file, returns an empty string, so callers keep their text.
    if (dlgOpen.exec() != QDialog::Accepted || dlgOpen.selectedFiles().isEmpty())
        return {};
    return dlgOpen.selectedFiles().front();
}

void TfrmConfigure::cboSchemeClick(std::size_t event)
{
    const QString file =
        ChooseLocalFile(soundFiles[event]->text(), QStringLiteral("Sounds (*.wav)"));
    if (!file.isEmpty())
        soundFiles[event]->setText(file);
}

void TfrmConfigure::cboHolmgraveLocButtonClick()
{
    // Programs here carry no ".exe": every file is offered.
    const QString file = ChooseLocalFile(cboHolmgraveLoc->text(), QStringLiteral("Programs (*)"));
    if (!file.isEmpty())
        cboHolmgraveLoc->setText(file);
}

void TfrmConfigure::EnableHolmgraveLoc(bool enabled)
{
    cboHolmgraveLoc->setEnabled(enabled);
    cmdHolmgraveLoc->setEnabled(enabled);
}

void TfrmConfigure::rbOpenPolicyClick()
{
    // Does nothing while the dialog is hidden. Render sets the field's enabled state itself.
    if (!isVisible())
        return;
    const bool always = rbAlwaysOpenThisPolicy->isChecked();
    edtLoadPolicy->setEnabled(always);
    if (always)
        edtLoadPolicy->setFocus();
}

void TfrmConfigure::txtPwdMaskButtonClick()
{
    TfrmVekPwdMaskDef editor(logic_.Messages(), this);
    // The mask editor starts from the current text, and its result replaces that text.
    txtPwdMask->setText(ToQString(editor.EditMask(ToStdString(txtPwdMask->text()))));
}

void TfrmConfigure::cboOwnerButtonClick()
{
    const std::string current = ToStdString(cboOwner->currentText());
    std::optional<std::string> owner;
    // A profile look-up hook takes precedence over the logged-on "Select ID" path.
    if (const auto& lookUp = logic_.Profile().hooks.lookUpOwner) {
        owner = lookUp(this, current);
    } else {
        // A missing loggedOn callback counts as not logged on.
        const bool loggedOn = window_.loggedOn && window_.loggedOn();
        owner = session_properties::cboOwnerButtonClick(loggedOn, current, window_.selectOwner,
                                                        logic_.Messages());
    }
    // When no owner comes back, the owner text is left as it was.
    if (owner)
        cboOwner->setEditText(ToQString(*owner));
}

int TfrmConfigure::SelectedAcl() const
{
    const QList<QTreeWidgetItem*> items = lvAcl->selectedItems();
    const int index = items.isEmpty() ? -1 : lvAcl->indexOfTopLevelItem(items.front());
    // A selected row beyond the state's ACL list counts as no selection.
    return index < static_cast<int>(logic_.State().acls.size()) ? index : -1;
}

void TfrmConfigure::cmdDelClick()
{
    const int index = SelectedAcl();
    std::vector<TAclEntry>& acls = logic_.State().acls;
    // Null when nothing is selected; the helper decides with that whether to delete.
    const TAclEntry* selected = index >= 0 ? &acls[std::size_t(index)] : nullptr;
    if (session_properties::cmdDelClick(selected, logic_.Messages())) {
        // The entry is removed from the state, and the list is rebuilt from the state rather than
        // edited row by row.
        acls.erase(acls.begin() + index);
        RenderAcls();
    }
}

void TfrmConfigure::EditAcl(AclListCommand command)
{
    const auto& edit = logic_.Profile().hooks.editAclList;
    if (!edit)
        return;
    // The hook edits the state's ACL list in place and returns the row to select afterwards.
    const int selected = edit(this, command, logic_.State().acls, SelectedAcl());
    RenderAcls();
    // A returned row outside the rebuilt list leaves no row selected.
    if (selected >= 0 && selected < lvAcl->topLevelItemCount())
        lvAcl->setCurrentItem(lvAcl->topLevelItem(selected));
}

void TfrmConfigure::cmdOkClick()
{
    // The controls are copied in first, so the logic checks what is on screen, not what was
    // loaded.
    CopyControlsIn();
    const auto fault = logic_.cmdOkClick();
    // Without a fault the dialog closes as accepted; with one it stays open at the faulty control.
    if (!fault) {
        accept();
        return;
    }
    // The owner check has trimmed and lower-cased the owner.
    cboOwner->setEditText(ToQString(logic_.State().owner));
    // Switches to the page of the fault, then focuses its control by objectName when such a
    // control exists.
    pgcConfig->setCurrentWidget(pages[static_cast<std::size_t>(fault->page)]);
    if (auto* control = findChild<QWidget*>(QString::fromLatin1(fault->control)))
        control->setFocus();
}

void TfrmConfigure::VekCtxFormFormCopy()
{
    // Allocated with new because the clipboard takes ownership of it at setMimeData.
    auto* session = new session::TVekConfigDragDataObject(logic_.Store());
    bool includeLogon = false;
    // If the export setting cannot be read from the registry, the logon information is left out.
    try {
        includeLogon = session_manager::GetExportLogonInfo(logic_.Store());
    } catch (const platform::RegistryError&) {
    }
    session->InitDataObject(ToQString(logic_.SessionKeyPath()),
                            ToQString(common::FieldText(logic_.Record().InternalName)),
                            includeLogon);
    // The notice is read before the clipboard takes the object over.
    const std::string notice = session->ExportNotice();
    QApplication::clipboard()->setMimeData(session);
    if (!notice.empty())
        logic_.Messages().Show(session_manager::kExportCaption, notice,
                               common::MessageIcon::Information, common::MessageButtons::Ok);
}

std::string TfrmConfigure::BuildSummaryText()
{
    // Copies the controls in first, so the summary shows unsaved edits.
    CopyControlsIn();
    return logic_.SummaryText();
}

void TfrmConfigure::VekCtxFormFormPrint()
{
    // A long summary goes on to further pages rather than being cut at the first.
    const PlainTextPrintSteps steps{kPrintPauseUnits, window_.clock, true};
    // Any std::exception from printing is shown as an error message instead of leaving the
    // handler.
    try {
        PrintPlainTextWindow("Session Configuration", ToQString(BuildSummaryText()), this,
                             logic_.Messages(), steps);
    } catch (const std::exception& e) {
        common::ShowMessage(logic_.Messages(), common::MessageIcon::Error, e.what());
    }
}

bool ShowSessionProperties(QWidget* owner, const TSessionProfile& profile,
                           ConfigureServices services, const ConfigureWindowServices& window,
                           const common::AppRecord& record)
{
    // A stack dialog, so it is destroyed when this function returns.
    TfrmConfigure dialog(profile, std::move(services), window, owner);
    // If loading fails, the dialog is never shown and false is returned.
    if (!dialog.LoadSession(record))
        return false;
    dialog.adjustSize();
    // Opened alone (vekConfig started for one session's properties) it has no owner to open over,
    // and opens over the screen's middle.
    common::ui::CentreOnOwner(dialog);
    // The saved window context is loaded before the modal loop and saved after it, whichever way
    // the dialog closes.
    dialog.LoadCtx();
    const int result = dialog.exec();
    dialog.SaveCtx();
    // Only OK, which passed the logic's check, counts as accepted.
    return result == QDialog::Accepted;
}

} // namespace vek::session_properties::ui
