// The session properties dialog; see frm_configure.h.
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

constexpr std::array<const char*, kFeatures> kFeatureNames{
    "chkSfgMgmt", "chkPolicyMgmt", "chkCinderley", "chkQRM", "chkHolmgrave"};
constexpr std::array<const char*, kConfirmations> kConfirmNames{
    "chkAdd",    "chkAlter", "chkDelete",  "chkNextFile", "chkRelease",
    "chkFreeze", "chkThaw",  "chkRestore", "chkList",     "chkSubmit"};
// The Sound Scheme page's event pictures, in the order of the image list they come from.
struct EventPicture {
    const char* label;
    const char* picture;
};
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

QLineEdit* Figure(QWidget* owner, const char* name)
{
    QLineEdit* box = Edit(owner, name);
    SetReadOnlyLook(*box);
    return box;
}

QGroupBox* Group(QWidget* owner, const char* name, const char* caption)
{
    return Named(new QGroupBox(QString::fromLatin1(caption), owner), name);
}

// A "..." button beside a box: only as wide as it needs to be.
QPushButton* BrowseButton(QWidget* owner, const char* name)
{
    QPushButton* button = Button(owner, name, QStringLiteral("..."));
    button->setMaximumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 3);
    return button;
}

QSlider* Slider(QWidget* owner, const char* name, int low, int high)
{
    auto* bar = Named(new QSlider(Qt::Horizontal, owner), name);
    bar->setRange(low, high);
    bar->setPageStep(5);
    return bar;
}

QRadioButton* Radio(QWidget* owner, const char* name, const QString& text)
{
    return Named(new QRadioButton(text, owner), name);
}

QLabel* Label(QWidget* owner, const char* name, const QString& text)
{
    QLabel* label = Text(owner, text);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(false);
    return label;
}

std::string PlayWithDesktopPlayer(const std::string& file)
{
    // A player without a sound server or card says so at length: that goes nowhere, and the
    // next player is tried.
    platform::ChildOptions quiet;
    quiet.quietErrors = true;
    std::string failed;
    for (const char* player : {"paplay", "aplay", "pw-play"})
        if (platform::IsOnPath(player)) {
            if (platform::RunChild({player, file}, quiet).Succeeded())
                return {};
            failed += (failed.empty() ? "" : ", ") + std::string(player);
        }
    if (failed.empty())
        return "The sound cannot be played: no sound player (paplay, aplay or pw-play) is "
               "installed.";
    return "The sound cannot be played: no sound device took it (" + failed + ").";
}

} // namespace

TfrmConfigure::TfrmConfigure(TSessionProfile profile, ConfigureServices services,
                             ConfigureWindowServices window, QWidget* owner)
    : TVekCtxForm(owner), logic_(std::move(profile), std::move(services)),
      window_(std::move(window))
{
    setObjectName(QStringLiteral("frmConfigure"));
    setWindowTitle(QStringLiteral("Properties"));
    if (!window_.playSound)
        window_.playSound = PlayWithDesktopPlayer;

    pgcConfig = Named(new QTabWidget(this), "pgcConfig");
    pgcConfig->setUsesScrollButtons(false); // every tab in sight, as the pages are few
    pages = {BuildGeneral(), BuildTcpIp(),   BuildEmail(),     BuildMemory(), BuildSpooler(),
             BuildSchemes(), BuildOptions(), BuildBroadcast(), BuildAcl()};
    for (std::size_t i = 0; i < kPageCount; ++i) {
        const PageInfo& info = PageOf(static_cast<Page>(i));
        pages[i]->setObjectName(QString::fromLatin1(info.objectName));
        const char* caption = static_cast<Page>(i) == Page::TarnockAcl
                                  ? logic_.Profile().differences.aclPageCaption
                                  : info.caption;
        pgcConfig->addTab(pages[i], QString::fromLatin1(caption));
        ShowPage(*pgcConfig, static_cast<int>(i), false);
    }
    connect(pgcConfig, &QTabWidget::currentChanged, this, [this] { pgcConfigChange(); });

    cmdOk = Button(this, "cmdOk", QStringLiteral("OK"));
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOkClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* top = new QVBoxLayout(this);
    top->addWidget(pgcConfig, 1);
    top->addLayout(ButtonRow({cmdOk, cmdCancel}));
    setMinimumWidth(520);

    OnFormCopy = [this](QWidget&) { VekCtxFormFormCopy(); };
    OnFormPrint = [this](QWidget&) { VekCtxFormFormPrint(); };
    UpdateSysMenu();
}

TfrmConfigure::~TfrmConfigure() = default;

// --- pages -----------------------------------------------------------------------------------

QWidget* TfrmConfigure::BuildGeneral()
{
    auto* page = new QWidget;
    const ProfileDifferences& d = logic_.Profile().differences;
    txtAppName = Figure(page, "txtAppName");
    txtAppVersion = Figure(page, "txtAppVersion");
    txtComments = Edit(page, "txtComments");
    txtComments->setMaxLength(128);
    txtSessUserId = Edit(page, "txtSessUserId");
    txtSessUserId->setMaxLength(32);
    chkSavePwd = Check(page, "chkSavePwd", QStringLiteral("&Store Password"));
    txtUserPwd = Edit(page, "txtUserPwd", true);
    txtUserPwd->setMaxLength(d.passwordMaxLength);
    txtPwdMask = Edit(page, "txtPwdMask");
    txtPwdMask->setMaxLength(8);
    cmdPwdMask = BrowseButton(page, "cmdPwdMask");
    cmdPwdMask->setToolTip(QStringLiteral("Edit the password mask"));
    cboTimeZone = Choices(page, "cboTimeZone", {});
    cbPrivateData = Check(page, "cbPrivateData", QStringLiteral("&Private Data"));
    cbPrivateData->setVisible(d.privateData);
    chkEncryption = Check(page, "chkEncryption", QStringLiteral("Encrypt Messages"));
    chkEncryption->setToolTip(QStringLiteral("Encrypt TCP/IP Communication Messages"));
    chkEncryption->setVisible(false);

    auto* grid = new QGridLayout(page);
    int row = 0;
    grid->addWidget(Caption(page, QStringLiteral("Application Name:"), txtAppName), row, 0);
    grid->addWidget(txtAppName, row++, 1, 1, 2);
    grid->addWidget(Caption(page, QStringLiteral("Version:"), txtAppVersion), row, 0);
    grid->addWidget(txtAppVersion, row++, 1, 1, 2);
    grid->addWidget(Caption(page, QStringLiteral("&Comment:"), txtComments), row, 0);
    grid->addWidget(txtComments, row++, 1, 1, 2);
    grid->addWidget(Caption(page, QStringLiteral("&User Id:"), txtSessUserId), row, 0);
    grid->addWidget(txtSessUserId, row++, 1, 1, 2);
    grid->addWidget(chkSavePwd, row++, 1, 1, 2);
    grid->addWidget(Caption(page, QStringLiteral("Pass&word:"), txtUserPwd), row, 0);
    grid->addWidget(txtUserPwd, row++, 1, 1, 2);
    lblPwdMask = Caption(page, QStringLiteral("&Mask:"), txtPwdMask);
    lblPwdMask->setObjectName(QStringLiteral("lblPwdMask"));
    grid->addWidget(lblPwdMask, row, 0);
    grid->addWidget(txtPwdMask, row, 1);
    grid->addWidget(cmdPwdMask, row++, 2);
    grid->addWidget(Caption(page, QStringLiteral("&Time Zone:"), cboTimeZone), row, 0);
    grid->addWidget(cboTimeZone, row++, 1, 1, 2);
    grid->addWidget(cbPrivateData, row++, 1, 1, 2);
    grid->addWidget(chkEncryption, row++, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);

    connect(chkSavePwd, &QCheckBox::clicked, this, [this] { chkSavePwdClick(); });
    connect(cmdPwdMask, &QPushButton::clicked, this, [this] { txtPwdMaskButtonClick(); });
    return page;
}

QWidget* TfrmConfigure::BuildTcpIp()
{
    auto* page = new QWidget;
    txtServerProc = Edit(page, "txtServerProc");
    txtServerProc->setMaxLength(32);
    txtGateAddress = Edit(page, "txtGateAddress");
    spnGatePort = Spin(page, "spnGatePort", 0, kGatePortBoxLimit); // OK checks the range
    tbGateTimeout = Slider(page, "tbGateTimeout", kGateTimeoutLow, kGateTimeoutHigh);
    lblGateTimeout = Label(page, "lblGateTimeout", QString());

    pnlAutoOff = Named(new QWidget(page), "pnlAutoOff");
    chkEnableAutoOff =
        Check(pnlAutoOff, "chkEnableAutoOff", QStringLiteral("&Automatic logoff after"));
    spnAutoLogoff = Spin(pnlAutoOff, "spnAutoLogoff", 0, 9999);
    auto* autoOff = new QHBoxLayout(pnlAutoOff);
    autoOff->setContentsMargins(0, 0, 0, 0);
    autoOff->addWidget(chkEnableAutoOff);
    autoOff->addWidget(spnAutoLogoff);
    autoOff->addWidget(Text(pnlAutoOff, QStringLiteral("minutes of inactivity")), 1);

    auto* mail = Group(page, "grpInternetEmail", " Internet Email ");
    cboEmailProviders = Choices(mail, "cboEmailProviders", {});
    auto* mailGrid = new QGridLayout(mail);
    mailGrid->addWidget(
        Text(mail,
             QStringLiteral("You can specify which email program the desktop automatically uses.")),
        0, 0, 1, 2);
    mailGrid->addWidget(Caption(mail, QStringLiteral("&E-Mail Provider:"), cboEmailProviders), 1,
                        0);
    mailGrid->addWidget(cboEmailProviders, 1, 1);
    mailGrid->setColumnStretch(1, 1);

    auto* grid = new QGridLayout(page);
    grid->addWidget(Caption(page, QStringLiteral("&Server:"), txtServerProc), 0, 0);
    grid->addWidget(txtServerProc, 0, 1, 1, 2);
    grid->addWidget(Caption(page, QStringLiteral("&Hosting Address:"), txtGateAddress), 1, 0);
    grid->addWidget(txtGateAddress, 1, 1, 1, 2);
    grid->addWidget(Caption(page, QStringLiteral("&Port:"), spnGatePort), 2, 0);
    grid->addWidget(spnGatePort, 2, 1);
    grid->addWidget(Caption(page, QStringLiteral("&Timeout:"), tbGateTimeout), 3, 0);
    grid->addWidget(tbGateTimeout, 3, 1);
    grid->addWidget(lblGateTimeout, 3, 2);
    grid->addWidget(pnlAutoOff, 4, 0, 1, 3);
    grid->addWidget(mail, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);

    connect(tbGateTimeout, &QSlider::valueChanged, this, [this](int position) {
        lblGateTimeout->setText(ToQString(TimeoutLabel(position)));
        if (!rendering_)
            logic_.State().gateTimeout.moved = true;
    });
    connect(chkEnableAutoOff, &QCheckBox::clicked, this, [this] { chkEnableAutoOffClick(); });
    return page;
}

QWidget* TfrmConfigure::BuildEmail()
{
    auto* page = new QWidget;
    chkEmail = Check(page, "chkEmail", QStringLiteral("&Enable"));
    rbMapi = Radio(page, "rbMapi", QStringLiteral("Windows &Messaging System (MAPI)"));
    rbSmtp = Radio(page, "rbSmtp", QStringLiteral("Simple Mail &Transfer Protocol (SMTP)"));
    fraServerInfo = Group(page, "fraServerInfo", " SMTP Server Information ");
    txtSmtpAddress = Edit(fraServerInfo, "txtSmtpAddress");
    spnSmtpPort = Spin(fraServerInfo, "spnSmtpPort", 0, 9999);
    tbSmtpTimeout = Slider(fraServerInfo, "tbSmtpTimeout", kSmtpTimeoutLow, kSmtpTimeoutHigh);
    lblSmtpTimeout = Label(fraServerInfo, "lblSmtpTimeout", QString());
    auto* server = new QGridLayout(fraServerInfo);
    server->addWidget(Caption(fraServerInfo, QStringLiteral("A&ddress:"), txtSmtpAddress), 0, 0);
    server->addWidget(txtSmtpAddress, 0, 1, 1, 2);
    server->addWidget(Caption(fraServerInfo, QStringLiteral("P&ort:"), spnSmtpPort), 1, 0);
    server->addWidget(spnSmtpPort, 1, 1);
    server->addWidget(Caption(fraServerInfo, QStringLiteral("T&imeout:"), tbSmtpTimeout), 2, 0);
    server->addWidget(tbSmtpTimeout, 2, 1);
    server->addWidget(lblSmtpTimeout, 2, 2);
    server->setColumnStretch(1, 1);

    fraUserInfo = Group(page, "fraUserInfo", " User Information ");
    txtName = Edit(fraUserInfo, "txtName");
    cmdRecipientList = BrowseButton(fraUserInfo, "cmdRecipientList");
    // The desktop has no address book to pick from.
    cmdRecipientList->setEnabled(false);
    txtEmail = Edit(fraUserInfo, "txtEmail");
    txtReply = Edit(fraUserInfo, "txtReply");
    lblReply = Caption(fraUserInfo, QStringLiteral("&Reply Address:"), txtReply);
    lblReply->setObjectName(QStringLiteral("lblReply"));
    auto* user = new QGridLayout(fraUserInfo);
    user->addWidget(Caption(fraUserInfo, QStringLiteral("&Name:"), txtName), 0, 0);
    user->addWidget(txtName, 0, 1);
    user->addWidget(cmdRecipientList, 0, 2);
    user->addWidget(Caption(fraUserInfo, QStringLiteral("Email &Address:"), txtEmail), 1, 0);
    user->addWidget(txtEmail, 1, 1, 1, 2);
    user->addWidget(lblReply, 2, 0);
    user->addWidget(txtReply, 2, 1, 1, 2);
    user->setColumnStretch(1, 1);

    auto* column = new QVBoxLayout(page);
    column->addWidget(chkEmail);
    column->addWidget(rbMapi);
    column->addWidget(rbSmtp);
    column->addWidget(fraServerInfo);
    column->addWidget(fraUserInfo);
    column->addStretch(1);

    connect(chkEmail, &QCheckBox::clicked, this, [this] { chkEmailClick(); });
    connect(rbMapi, &QRadioButton::clicked, this, [this] { chkEmailClick(); });
    connect(rbSmtp, &QRadioButton::clicked, this, [this] { chkEmailClick(); });
    connect(tbSmtpTimeout, &QSlider::valueChanged, this, [this](int position) {
        lblSmtpTimeout->setText(ToQString(TimeoutLabel(position)));
        if (!rendering_)
            logic_.State().smtpTimeout.moved = true;
    });
    return page;
}

QWidget* TfrmConfigure::BuildMemory()
{
    auto* page = new QWidget;
    txtMemoryLoad = Figure(page, "txtMemoryLoad");
    txtMemoryLoad->setVisible(false);
    txtAvailPhys = Figure(page, "txtAvailPhys");
    txtAvailPageFile = Figure(page, "txtAvailPageFile");
    txtAvailTotal = Figure(page, "txtAvailTotal");
    txtTotalPhys = Figure(page, "txtTotalPhys");
    txtTotalPageFile = Figure(page, "txtTotalPageFile");
    txtTotalTotal = Figure(page, "txtTotalTotal");
    spnMemory = Spin(page, "spnMemory", 2500, 1048575);
    spnMemory->setSingleStep(25);
    txtMemAlloc = Figure(page, "txtMemAlloc");

    auto* grid = new QGridLayout(page);
    const std::array<std::pair<const char*, QLineEdit*>, 6> figures{{
        {"Available Physical Memory:", txtAvailPhys},
        {"Available Page File:", txtAvailPageFile},
        {"Total Available Memory:", txtAvailTotal},
        {"Total Physical Memory:", txtTotalPhys},
        {"Total Page File:", txtTotalPageFile},
        {"Total Memory:", txtTotalTotal},
    }};
    int row = 0;
    for (const auto& [caption, box] : figures) {
        grid->addWidget(Caption(page, QString::fromLatin1(caption), box), row, 0);
        grid->addWidget(box, row++, 1);
    }
    grid->addWidget(Caption(page, QStringLiteral("&Buffer Size (Event Entries):"), spnMemory), row,
                    0);
    grid->addWidget(spnMemory, row++, 1);
    grid->addWidget(Caption(page, QStringLiteral("Approximate Memory Allocation:"), txtMemAlloc),
                    row, 0);
    grid->addWidget(txtMemAlloc, row++, 1);
    grid->setRowStretch(row, 1);

    connect(spnMemory, &QSpinBox::valueChanged, this,
            [this](int entries) { txtMemAlloc->setText(ToQString(spnMemoryChange(entries))); });
    return page;
}

QWidget* TfrmConfigure::BuildSpooler()
{
    auto* page = new QWidget;
    chkShowGroup = Check(page, "chkShowGroup", QStringLiteral("Show &group jobs"));
    chkShowAll = Check(page, "chkShowAll", QStringLiteral("Show &all jobs"));
    chkShowGridLines = Check(page, "chkShowGridLines", QStringLiteral("Show grid lines"));
    chkShowGridLines->setVisible(false);
    auto* attachments = Group(page, "grpAttachments", " Email Spooler Jobs Attachments As ");
    rbTextOnly = Radio(attachments, "rbTextOnly", QStringLiteral("Text &Only"));
    rbTextPages = Radio(attachments, "rbTextPages", QStringLiteral("Text with &Page Breaks"));
    rbWebPage = Radio(attachments, "rbWebPage", QStringLiteral("&Web Page"));
    rbRichText = Radio(attachments, "rbRichText", QStringLiteral("&Rich Text Format"));
    rbRichText->setVisible(logic_.Profile().differences.richText);
    auto* column = new QVBoxLayout(attachments);
    for (QRadioButton* rb : {rbTextOnly, rbTextPages, rbWebPage, rbRichText})
        column->addWidget(rb);
    edtDefaultCollector = Edit(page, "edtDefaultCollector");
    QLabel* collector = Caption(page, QStringLiteral("&Default Collector:"), edtDefaultCollector);
    const bool hasCollector = logic_.Profile().differences.collector;
    collector->setVisible(hasCollector);
    edtDefaultCollector->setVisible(hasCollector);

    auto* grid = new QGridLayout(page);
    grid->addWidget(chkShowGroup, 0, 0, 1, 2);
    grid->addWidget(chkShowAll, 1, 0, 1, 2);
    grid->addWidget(chkShowGridLines, 2, 0, 1, 2);
    grid->addWidget(attachments, 3, 0, 1, 2);
    grid->addWidget(collector, 4, 0);
    grid->addWidget(edtDefaultCollector, 4, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* TfrmConfigure::BuildSchemes()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(Picture(page, "IDB_32_SOUND", "imgSound"), 0, 0, 1, 5);
    for (std::size_t i = 0; i < kSoundEvents; ++i) {
        const SoundEventInfo& e = SoundEvents()[i];
        const std::string name = e.objectName;
        // Each event's picture stands before its box: "chkConInfo" has "imgConInfo".
        soundPictures[i] = Named(new QLabel(page), ("img" + name.substr(3)).c_str());
        soundPictures[i]->setVisible(false);
        soundChecks[i] = Check(page, e.objectName, QString::fromLatin1(e.caption));
        soundFiles[i] = Edit(page, (name + "File").c_str());
        soundBrowse[i] = BrowseButton(page, (name + "Browse").c_str());
        soundTry[i] = Button(page, (name + "Try").c_str(), QStringLiteral("Try"));
        const int row = static_cast<int>(i) + 1;
        grid->addWidget(soundPictures[i], row, 0);
        grid->addWidget(soundChecks[i], row, 1);
        grid->addWidget(soundFiles[i], row, 2);
        grid->addWidget(soundBrowse[i], row, 3);
        grid->addWidget(soundTry[i], row, 4);
        connect(soundChecks[i], &QCheckBox::clicked, this, [this, i] { EvtSchemeClick(i); });
        connect(soundTry[i], &QPushButton::clicked, this, [this, i] { cmdTryClick(i); });
        connect(soundBrowse[i], &QPushButton::clicked, this, [this, i] { cboSchemeClick(i); });
    }
    lblTryStatus = Label(page, "lblTryStatus", QString());
    lblTryStatus->setWordWrap(true);
    grid->addWidget(lblTryStatus, static_cast<int>(kSoundEvents) + 1, 1, 1, 4);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(static_cast<int>(kSoundEvents) + 2, 1);
    return page;
}

QWidget* TfrmConfigure::BuildOptions()
{
    auto* page = new QWidget;
    const ProfileDifferences& d = logic_.Profile().differences;
    auto* features = Group(page, "grpFeatures", kFeatureGroupCaption);
    chkAll = Check(features, "chkAll", QStringLiteral("All Tarnock &Features"));
    auto* featureColumn = new QVBoxLayout(features);
    featureColumn->addWidget(chkAll);
    for (std::size_t i = 0; i < kFeatures; ++i) {
        featureChecks[i] =
            Check(features, kFeatureNames[i], QString::fromLatin1(FeatureCaptions()[i]));
        featureColumn->addWidget(featureChecks[i]);
    }
    cboHolmgraveLoc = Edit(features, "cboHolmgraveLoc");
    cmdHolmgraveLoc = BrowseButton(features, "cmdHolmgraveLoc");
    cmdHolmgraveLoc->setToolTip(QStringLiteral("Browse for the Holmgrave program"));
    QLabel* holmgrave =
        Caption(features, QStringLiteral("Holmgrave E&xecutable:"), cboHolmgraveLoc);
    for (QWidget* w : std::initializer_list<QWidget*>{holmgrave, cboHolmgraveLoc, cmdHolmgraveLoc})
        w->setVisible(d.holmgraveLoc);
    auto* holmgraveRow = new QHBoxLayout;
    holmgraveRow->addWidget(cboHolmgraveLoc, 1);
    holmgraveRow->addWidget(cmdHolmgraveLoc);
    featureColumn->addWidget(holmgrave);
    featureColumn->addLayout(holmgraveRow);
    featureColumn->addStretch(1);

    auto* confirmations = Group(page, "grpConfirmations", kConfirmGroupCaption);
    auto* confirmGrid = new QGridLayout(confirmations);
    for (std::size_t i = 0; i < kConfirmations; ++i) {
        confirmChecks[i] =
            Check(confirmations, kConfirmNames[i], QString::fromLatin1(ConfirmationCaptions()[i]));
        confirmGrid->addWidget(confirmChecks[i], static_cast<int>(i % 5), static_cast<int>(i / 5));
    }

    auto* deletion = Group(page, "grpDeletion", kDeletionGroupCaption);
    chkDisUserDel = Check(deletion, "chkDisUserDel", QString::fromLatin1(DeletionCaptions()[0]));
    chkDisObjectDel =
        Check(deletion, "chkDisObjectDel", QString::fromLatin1(DeletionCaptions()[1]));
    chkDelFromSfg = Check(deletion, "chkDelFromSfg", QString::fromLatin1(DeletionCaptions()[2]));
    auto* deletionColumn = new QVBoxLayout(deletion);
    for (QCheckBox* box : {chkDisUserDel, chkDisObjectDel, chkDelFromSfg})
        deletionColumn->addWidget(box);

    grpPolicyOpening = Group(page, "grpPolicyOpening", " Policy Opening ");
    rbAlwaysOpenThisPolicy = Radio(grpPolicyOpening, "rbAlwaysOpenThisPolicy",
                                   QStringLiteral("Always &open this policy:"));
    edtLoadPolicy = Edit(grpPolicyOpening, "edtLoadPolicy");
    rbOpenLastPolicy =
        Radio(grpPolicyOpening, "rbOpenLastPolicy", QStringLiteral("Open the &last policy"));
    rbNeverOpenPolicy =
        Radio(grpPolicyOpening, "rbNeverOpenPolicy", QStringLiteral("&Never open a policy"));
    auto* policyColumn = new QVBoxLayout(grpPolicyOpening);
    for (QWidget* w : std::initializer_list<QWidget*>{rbAlwaysOpenThisPolicy, edtLoadPolicy,
                                                      rbOpenLastPolicy, rbNeverOpenPolicy})
        policyColumn->addWidget(w);
    grpPolicyOpening->setVisible(d.policyOpening);

    auto* grid = new QGridLayout(page);
    grid->addWidget(features, 0, 0, 2, 1);
    grid->addWidget(confirmations, 0, 1);
    grid->addWidget(deletion, 1, 1);
    grid->addWidget(grpPolicyOpening, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);

    connect(chkAll, &QCheckBox::clicked, this, [this] { chkAllClick(); });
    connect(featureChecks[1], &QCheckBox::clicked, this, [this] { chkPolicyMgmtClick(); });
    connect(cmdHolmgraveLoc, &QPushButton::clicked, this, [this] { cboHolmgraveLocButtonClick(); });
    connect(featureChecks[4], &QCheckBox::clicked, this, [this](bool checked) {
        if (logic_.Profile().differences.holmgraveLoc) {
            EnableHolmgraveLoc(checked);
            if (!checked)
                cboHolmgraveLoc->clear();
        }
        if (logic_.Profile().hooks.holmgraveClicked)
            logic_.Profile().hooks.holmgraveClicked(this, checked);
    });
    for (QRadioButton* rb : {rbAlwaysOpenThisPolicy, rbOpenLastPolicy, rbNeverOpenPolicy})
        connect(rb, &QRadioButton::clicked, this, [this] { rbOpenPolicyClick(); });
    return page;
}

QWidget* TfrmConfigure::BuildBroadcast()
{
    auto* page = new QWidget;
    const ProfileDifferences& d = logic_.Profile().differences;
    grpMultiObject = Group(page, "grpMultiObject", kMultiObjectCaption);
    rbAdd =
        Radio(grpMultiObject, "rbAdd", QString::fromLatin1(MultiCommandCaptions()[0]).trimmed());
    rbAlter =
        Radio(grpMultiObject, "rbAlter", QString::fromLatin1(MultiCommandCaptions()[1]).trimmed());
    rbBoth =
        Radio(grpMultiObject, "rbBoth", QString::fromLatin1(MultiCommandCaptions()[2]).trimmed());
    auto* objects = new QVBoxLayout(grpMultiObject);
    for (QRadioButton* rb : {rbAdd, rbAlter, rbBoth})
        objects->addWidget(rb);
    grpMultiAcl = Group(page, "grpMultiAcl", kMultiAclCaption);
    rbAclAdd = Radio(grpMultiAcl, "rbAclAdd", QStringLiteral("A&dd"));
    rbAclReplace = Radio(grpMultiAcl, "rbAclReplace", QStringLiteral("&Replace"));
    auto* acls = new QVBoxLayout(grpMultiAcl);
    acls->addWidget(rbAclAdd);
    acls->addWidget(rbAclReplace);
    grpBroadcast = Group(page, "grpBroadcast", kBroadcastGroupCaption);
    chkPromptOptions =
        Check(grpBroadcast, "chkPromptOptions", QString::fromLatin1(kPromptOptionsCaption));
    chkPromptBroadcast =
        Check(grpBroadcast, "chkPromptBroadcast", QString::fromLatin1(kPromptBroadcastCaption));
    chkConfirmBroadcast =
        Check(grpBroadcast, "chkConfirmBroadcast", QStringLiteral("Confirm Broadcast"));
    chkConfirmBroadcast->setVisible(d.confirmBroadcast);
    cboedPolicyNm = Edit(page, "cboedPolicyNm");
    cboedPolicyNm->setVisible(false);
    auto* broadcast = new QVBoxLayout(grpBroadcast);
    for (QCheckBox* box : {chkPromptOptions, chkPromptBroadcast, chkConfirmBroadcast})
        broadcast->addWidget(box);

    auto* grid = new QGridLayout(page);
    grid->addWidget(grpMultiObject, 0, 0);
    grid->addWidget(grpMultiAcl, 0, 1);
    grid->addWidget(grpBroadcast, 1, 0, 1, 2);
    grid->setRowStretch(2, 1);
    return page;
}

QWidget* TfrmConfigure::BuildAcl()
{
    auto* page = new QWidget;
    const ProfileDifferences& d = logic_.Profile().differences;
    auto* group = Group(page, "grpAclTemplate", kAclGroupCaption);
    chkGenerateAcl =
        Check(group, "chkGenerateAcl",
              QStringLiteral("Do not automatically generate ACLs for new users/aliases"));
    chkGenerateAcl->setVisible(d.generateAcl);
    cboOwner = Named(new QComboBox(group), "cboOwner");
    cboOwner->setEditable(true);
    cmdOwnerLookup = BrowseButton(group, "cmdOwnerLookup");
    cmdOwnerLookup->setToolTip(QStringLiteral("Look up the owner"));
    lvAcl = Named(new QTreeWidget(group), "lvAcl");
    lvAcl->setHeaderLabels(
        {QStringLiteral("User ID"), QStringLiteral("Grant"), QStringLiteral("Permission")});
    lvAcl->setRootIsDecorated(false);
    // Room for "newgroup,newmember" and the remote prefix.
    lvAcl->setColumnWidth(
        0, lvAcl->fontMetrics().horizontalAdvance(QStringLiteral("\\*.newgroup,newmember")) + 16);
    cmdNew = Button(group, "cmdNew", QStringLiteral("&New..."));
    cmdModify = Button(group, "cmdModify", QStringLiteral("&Modify..."));
    cmdDel = Button(group, "cmdDel", QStringLiteral("&Delete"));

    auto* grid = new QGridLayout(group);
    grid->addWidget(chkGenerateAcl, 0, 0, 1, 3);
    grid->addWidget(
        Caption(group,
                QString::fromLatin1(d.generateAcl ? "Default Subvolume &Owner:" : "&OWNER ID:"),
                cboOwner),
        1, 0);
    grid->addWidget(cboOwner, 1, 1);
    grid->addWidget(cmdOwnerLookup, 1, 2);
    grid->addWidget(lvAcl, 2, 0, 1, 3);
    grid->addLayout(ButtonRow({cmdNew, cmdModify, cmdDel}), 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    auto* column = new QVBoxLayout(page);
    column->addWidget(group);

    connect(cmdOwnerLookup, &QPushButton::clicked, this, [this] { cboOwnerButtonClick(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDelClick(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { EditAcl(AclListCommand::New); });
    connect(cmdModify, &QPushButton::clicked, this, [this] { EditAcl(AclListCommand::Modify); });
    connect(lvAcl, &QTreeWidget::itemDoubleClicked, this,
            [this] { EditAcl(AclListCommand::DoubleClick); });
    return page;
}

// --- loading and rendering -------------------------------------------------------------------

bool TfrmConfigure::LoadSession(const common::AppRecord& record)
{
    if (!logic_.LoadSession(record))
        return false;
    setWindowTitle(ToQString(logic_.Caption()));
    rendering_ = true;
    cboTimeZone->clear();
    for (const ZoneChoice& zone : logic_.Zones())
        cboTimeZone->addItem(ToQString(zone.displayName));
    const EmailProgramList& programs = logic_.EmailPrograms();
    cboEmailProviders->clear();
    for (const common::MailClient& client : programs.clients)
        cboEmailProviders->addItem(ToQString(client.name));
    cboEmailProviders->setEnabled(programs.enabled);
    rendering_ = false;
    CustomizeForApplication();
    Render();
    chkEmailClick();
    return true;
}

void TfrmConfigure::CustomizeForApplication()
{
    const TabRow* row = logic_.Row();
    for (std::size_t i = 0; i < kPageCount; ++i) {
        const bool shown = row && row->pages.Has(static_cast<Page>(i));
        ShowPage(*pgcConfig, static_cast<int>(i), shown);
        // The pages not shown do not size the dialog.
        pages[i]->setSizePolicy(shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    pgcConfig->setCurrentIndex(0);
    pnlAutoOff->setVisible(row && row->autoLogoffPanel);
    lblPwdMask->setVisible(row && row->passwordMask);
    txtPwdMask->setVisible(row && row->passwordMask);
    cmdPwdMask->setVisible(row && row->passwordMask);
    // Only the objects' choice: the Broadcast group takes the row under it.
    grpMultiAcl->setVisible(!(row && row->broadcastOnlyObjects));
    const bool soundPicturesShown = row && row->soundPictures;
    for (std::size_t i = 0; i < kSoundEvents; ++i) {
        QLabel* label = findChild<QLabel*>(QString::fromLatin1(kEventPictures[i].label));
        if (soundPicturesShown)
            ShowPicture(label, kEventPictures[i].picture);
        label->setVisible(soundPicturesShown);
    }
    pgcConfigChange();
    adjustSize();
}

void TfrmConfigure::Render()
{
    rendering_ = true;
    const SessionFormState& s = logic_.State();
    txtAppName->setText(ToQString(s.appName));
    txtAppVersion->setText(ToQString(s.appVersion));
    txtComments->setText(ToQString(s.comment));
    txtSessUserId->setText(ToQString(s.user));
    chkSavePwd->setChecked(s.savePassword);
    txtUserPwd->setText(
        QString::fromUtf8(s.password.view().data(), static_cast<qsizetype>(s.password.size())));
    txtPwdMask->setText(ToQString(s.passwordMask));
    cboTimeZone->setCurrentIndex(s.zoneIndex);
    cbPrivateData->setChecked(s.privateData);
    chkEncryption->setChecked(s.encryption);

    txtServerProc->setText(ToQString(s.server));
    txtGateAddress->setText(ToQString(s.hostAddress));
    spnGatePort->setValue(s.port);
    tbGateTimeout->setValue(s.gateTimeout.position);
    lblGateTimeout->setText(ToQString(TimeoutLabel(tbGateTimeout->value())));
    chkEnableAutoOff->setChecked(s.autoLogoffEnabled);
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
    spool[static_cast<std::size_t>(s.jobAttachment)]->setChecked(true);
    edtDefaultCollector->setText(ToQString(s.collector));

    for (std::size_t i = 0; i < kSoundEvents; ++i) {
        soundChecks[i]->setChecked(s.sounds[i].enabled);
        soundFiles[i]->setText(ToQString(s.sounds[i].file));
        EvtSchemeClick(i);
    }

    chkAll->setChecked(s.allFeatures);
    for (std::size_t i = 0; i < kFeatures; ++i)
        featureChecks[i]->setChecked(s.features[i]);
    if (s.allFeatures)
        chkAllClick();
    for (std::size_t i = 0; i < kConfirmations; ++i)
        confirmChecks[i]->setChecked(s.confirmations[i]);
    chkDisUserDel->setChecked(s.disableUserDeletes);
    chkDisObjectDel->setChecked(s.disableObjectDeletes);
    chkDelFromSfg->setChecked(s.completeDelete);
    const std::array<QRadioButton*, 3> policy{rbAlwaysOpenThisPolicy, rbOpenLastPolicy,
                                              rbNeverOpenPolicy};
    policy[static_cast<std::size_t>(PolicyOpenModeOf(s.policyOpenMode) - 1)]->setChecked(true);
    edtLoadPolicy->setText(ToQString(s.loadPolicy));
    edtLoadPolicy->setEnabled(s.policyOpenMode == 1);
    cboHolmgraveLoc->setText(ToQString(s.holmgraveLoc));
    if (logic_.Profile().differences.holmgraveLoc)
        EnableHolmgraveLoc(s.features[4]);

    const std::array<QRadioButton*, 3> multi{rbAdd, rbAlter, rbBoth};
    multi[static_cast<std::size_t>(std::clamp(s.multiCommand, 0, 2))]->setChecked(true);
    (s.multiAcl == 1 ? rbAclReplace : rbAclAdd)->setChecked(true);
    chkPromptOptions->setChecked(s.confirmMulti);
    chkPromptBroadcast->setChecked(s.broadcastSelect);
    chkConfirmBroadcast->setChecked(s.confirmBroadcast);
    cboedPolicyNm->setText(ToQString(s.policyName));

    cboOwner->setEditText(ToQString(s.owner));
    chkGenerateAcl->setChecked(!s.generateAcl);
    RenderAcls();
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

void TfrmConfigure::CopyControlsIn()
{
    SessionFormState& s = logic_.State();
    s.comment = ToStdString(txtComments->text());
    s.user = ToStdString(txtSessUserId->text());
    s.savePassword = chkSavePwd->isChecked();
    s.password = common::SecretUtf8(txtUserPwd->text());
    s.passwordMask = ToStdString(txtPwdMask->text());
    s.zoneIndex = cboTimeZone->currentIndex();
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
    s.policyOpenMode = rbAlwaysOpenThisPolicy->isChecked() ? 1
                       : rbOpenLastPolicy->isChecked()     ? 2
                                                           : 3;
    s.loadPolicy = ToStdString(edtLoadPolicy->text());
    s.holmgraveLoc = ToStdString(cboHolmgraveLoc->text());

    s.multiCommand = rbAdd->isChecked() ? 0 : rbAlter->isChecked() ? 1 : 2;
    s.multiAcl = rbAclReplace->isChecked() ? 1 : 0;
    s.confirmMulti = chkPromptOptions->isChecked();
    s.broadcastSelect = chkPromptBroadcast->isChecked();
    s.confirmBroadcast = chkConfirmBroadcast->isChecked();
    s.policyName = ToStdString(cboedPolicyNm->text());

    s.owner = ToStdString(cboOwner->currentText());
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
    const int context = index >= 0 ? PageOf(static_cast<Page>(index)).helpContext : 0;
    pgcConfig->setProperty("helpContext", context);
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
    txtUserPwd->setFocusPolicy(checked ? Qt::StrongFocus : Qt::NoFocus);
    if (!checked)
        txtUserPwd->clear();
    else if (!rendering_)
        txtUserPwd->setFocus();
}

void TfrmConfigure::chkEmailClick()
{
    const EmailPageLook look =
        EmailLook(logic_.MailAvailable(), chkEmail->isChecked(), rbMapi->isChecked());
    rbMapi->setEnabled(look.mapiEnabled);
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
    if (look.focusName && !rendering_ && isVisible())
        txtName->setFocus();
}

void TfrmConfigure::chkEnableAutoOffClick()
{
    const AutoLogoffSpin spin = session_properties::chkEnableAutoOffClick(
        chkEnableAutoOff->isChecked(), spnAutoLogoff->value());
    spnAutoLogoff->setMinimum(spin.minimum);
    spnAutoLogoff->setValue(spin.value);
    spnAutoLogoff->setEnabled(spin.enabled);
}

void TfrmConfigure::chkAllClick()
{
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
    const bool exists = QFileInfo(soundFiles[event]->text()).isFile();
    lblTryStatus->clear();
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
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        dlgOpen.setDirectory(info.absolutePath());
        dlgOpen.selectFile(info.fileName());
    }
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
    txtPwdMask->setText(ToQString(editor.EditMask(ToStdString(txtPwdMask->text()))));
}

void TfrmConfigure::cboOwnerButtonClick()
{
    const std::string current = ToStdString(cboOwner->currentText());
    std::optional<std::string> owner;
    if (const auto& lookUp = logic_.Profile().hooks.lookUpOwner) {
        owner = lookUp(this, current);
    } else {
        const bool loggedOn = window_.loggedOn && window_.loggedOn();
        owner = session_properties::cboOwnerButtonClick(loggedOn, current, window_.selectOwner,
                                                        logic_.Messages());
    }
    if (owner)
        cboOwner->setEditText(ToQString(*owner));
}

int TfrmConfigure::SelectedAcl() const
{
    const QList<QTreeWidgetItem*> items = lvAcl->selectedItems();
    const int index = items.isEmpty() ? -1 : lvAcl->indexOfTopLevelItem(items.front());
    return index < static_cast<int>(logic_.State().acls.size()) ? index : -1;
}

void TfrmConfigure::cmdDelClick()
{
    const int index = SelectedAcl();
    std::vector<TAclEntry>& acls = logic_.State().acls;
    const TAclEntry* selected = index >= 0 ? &acls[std::size_t(index)] : nullptr;
    if (session_properties::cmdDelClick(selected, logic_.Messages())) {
        acls.erase(acls.begin() + index);
        RenderAcls();
    }
}

void TfrmConfigure::EditAcl(AclListCommand command)
{
    const auto& edit = logic_.Profile().hooks.editAclList;
    if (!edit)
        return;
    const int selected = edit(this, command, logic_.State().acls, SelectedAcl());
    RenderAcls();
    if (selected >= 0 && selected < lvAcl->topLevelItemCount())
        lvAcl->setCurrentItem(lvAcl->topLevelItem(selected));
}

void TfrmConfigure::cmdOkClick()
{
    CopyControlsIn();
    const auto fault = logic_.cmdOkClick();
    if (!fault) {
        accept();
        return;
    }
    // The owner check has trimmed and lower-cased the owner.
    cboOwner->setEditText(ToQString(logic_.State().owner));
    pgcConfig->setCurrentWidget(pages[static_cast<std::size_t>(fault->page)]);
    if (auto* control = findChild<QWidget*>(QString::fromLatin1(fault->control)))
        control->setFocus();
}

void TfrmConfigure::VekCtxFormFormCopy()
{
    auto* session = new session::TVekConfigDragDataObject(logic_.Store());
    bool includeLogon = false;
    try {
        includeLogon = session_manager::GetExportLogonInfo(logic_.Store());
    } catch (const platform::RegistryError&) {
    }
    session->InitDataObject(ToQString(logic_.SessionKeyPath()),
                            ToQString(common::FieldText(logic_.Record().InternalName)),
                            includeLogon);
    const std::string notice = session->ExportNotice();
    QApplication::clipboard()->setMimeData(session);
    if (!notice.empty())
        logic_.Messages().Show(session_manager::kExportCaption, notice,
                               common::MessageIcon::Information, common::MessageButtons::Ok);
}

std::string TfrmConfigure::BuildSummaryText()
{
    CopyControlsIn();
    return logic_.SummaryText();
}

void TfrmConfigure::VekCtxFormFormPrint()
{
    // A long summary goes on to further pages rather than being cut at the first.
    const PlainTextPrintSteps steps{kPrintPauseUnits, window_.clock, true};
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
    TfrmConfigure dialog(profile, std::move(services), window, owner);
    if (!dialog.LoadSession(record))
        return false;
    dialog.adjustSize();
    // Opened alone (vekConfig started for one session's properties) it has no owner to open over,
    // and opens over the screen's middle.
    common::ui::CentreOnOwner(dialog);
    dialog.LoadCtx();
    const int result = dialog.exec();
    dialog.SaveCtx();
    return result == QDialog::Accepted;
}

} // namespace vek::session_properties::ui
