// The session properties dialog's nine pages: their controls, laid out and wired to the handlers.
#include "client/session_properties/session_summary_text.h"
#include "client/session_properties/ui/frm_configure.h"
#include "common/bridge/qt_text.h"
#include "common/window/ui/widget_parts.h"

#include <QCheckBox>
#include <QComboBox>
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
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vek::session_properties::ui {
namespace {

using namespace common::ui;
using common::ToQString;

// Index order here is load-bearing: featureChecks[i] takes kFeatureNames[i], and the handlers in
// BuildOptions reach chkPolicyMgmt as featureChecks[1] and chkHolmgrave as featureChecks[4].
// Reordering this list silently rewires those handlers.
constexpr std::array<const char*, kFeatures> kFeatureNames{
    "chkSfgMgmt", "chkPolicyMgmt", "chkCinderley", "chkQRM", "chkHolmgrave"};
// Ten object names for the confirmation boxes. They are laid out in five rows by two columns in
// BuildOptions, so the first five fill the left column and the last five the right.
constexpr std::array<const char*, kConfirmations> kConfirmNames{
    "chkAdd",    "chkAlter", "chkDelete",  "chkNextFile", "chkRelease",
    "chkFreeze", "chkThaw",  "chkRestore", "chkList",     "chkSubmit"};

// Builds an edit box passed through SetReadOnlyLook. The pages use it for values they display,
// such as the application name and the memory figures, rather than values the user types.
QLineEdit* Figure(QWidget* owner, const char* name)
{
    QLineEdit* box = Edit(owner, name);
    SetReadOnlyLook(*box);
    return box;
}

// The caption is converted with fromLatin1, so captions passed here must be plain Latin-1 text.
// The leading and trailing spaces in the callers' captions reach the group title unchanged.
QGroupBox* Group(QWidget* owner, const char* name, const char* caption)
{
    return Named(new QGroupBox(QString::fromLatin1(caption), owner), name);
}

// A "..." button beside a box: only as wide as it needs to be.
QPushButton* BrowseButton(QWidget* owner, const char* name)
{
    QPushButton* button = Button(owner, name, QStringLiteral("..."));
    // The button's width is capped at three times the advance of "....", so about twelve dots wide
    // in the current font. It stays narrow beside the box it serves instead of stretching with the
    // grid column.
    button->setMaximumWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) * 3);
    return button;
}

// Builds a horizontal slider over the inclusive range low..high. Page step 5 means a click in the
// trough moves the position by five.
QSlider* Slider(QWidget* owner, const char* name, int low, int high)
{
    auto* bar = Named(new QSlider(Qt::Horizontal, owner), name);
    bar->setRange(low, high);
    bar->setPageStep(5);
    return bar;
}

// Builds a radio button with its object name set through Named, like the other builders.
QRadioButton* Radio(QWidget* owner, const char* name, const QString& text)
{
    return Named(new QRadioButton(text, owner), name);
}

// Text takes no name, so the object name is set here directly. Word wrap is turned off so a
// readout such as a timeout label stays on one line; lblTryStatus turns it back on after creation.
QLabel* Label(QWidget* owner, const char* name, const QString& text)
{
    QLabel* label = Text(owner, text);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(false);
    return label;
}

} // namespace

// Builds the page as a three-column grid: caption, field and an optional button. Every field spans
// columns 1 and 2, except on the mask row, where txtPwdMask takes column 1 and cmdPwdMask column
// 2. Each row index is advanced only after its field is placed, so caption and field share a row.
QWidget* TfrmConfigure::BuildGeneral()
{
    auto* page = new QWidget;
    // The profile differences are read once and decide the password length limit and whether
    // Private Data is shown.
    const ProfileDifferences& d = logic_.Profile().differences;
    txtAppName = Figure(page, "txtAppName");
    txtAppVersion = Figure(page, "txtAppVersion");
    txtComments = Edit(page, "txtComments");
    txtComments->setMaxLength(128);
    txtSessUserId = Edit(page, "txtSessUserId");
    txtSessUserId->setMaxLength(32);
    chkSavePwd = Check(page, "chkSavePwd", QStringLiteral("&Store Password"));
    txtUserPwd = Edit(page, "txtUserPwd", true);
    // The password box is created in password mode by the third argument. Its length limit comes
    // from the profile rather than a fixed number like the other boxes.
    txtUserPwd->setMaxLength(d.passwordMaxLength);
    txtPwdMask = Edit(page, "txtPwdMask");
    txtPwdMask->setMaxLength(8);
    cmdPwdMask = BrowseButton(page, "cmdPwdMask");
    cmdPwdMask->setToolTip(QStringLiteral("Edit the password mask"));
    cboTimeZone = Choices(page, "cboTimeZone", {});
    cbPrivateData = Check(page, "cbPrivateData", QStringLiteral("&Private Data"));
    // cbPrivateData is shown or hidden by the profile, while chkEncryption below is hidden
    // unconditionally. Both still get a grid row.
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
    // The mask caption is kept in a member and given its own object name, unlike the other
    // captions here, which are created inline and not stored.
    lblPwdMask = Caption(page, QStringLiteral("&Mask:"), txtPwdMask);
    lblPwdMask->setObjectName(QStringLiteral("lblPwdMask"));
    grid->addWidget(lblPwdMask, row, 0);
    grid->addWidget(txtPwdMask, row, 1);
    grid->addWidget(cmdPwdMask, row++, 2);
    grid->addWidget(Caption(page, QStringLiteral("&Time Zone:"), cboTimeZone), row, 0);
    grid->addWidget(cboTimeZone, row++, 1, 1, 2);
    grid->addWidget(cbPrivateData, row++, 1, 1, 2);
    grid->addWidget(chkEncryption, row++, 1, 1, 2);
    // Only column 1 stretches, so the fields take the spare width. The stretch on the row after
    // the last one pushes all controls to the top of the page.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);

    // Both handlers are tied to clicked, which Qt emits on user action but not on setChecked.
    // Loading values into chkSavePwd therefore does not run chkSavePwdClick.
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

    // The auto-logoff checkbox, minute count and trailing text sit in their own panel with zero
    // margins. They share one row and line up with the grid's left edge.
    pnlAutoOff = Named(new QWidget(page), "pnlAutoOff");
    chkEnableAutoOff =
        Check(pnlAutoOff, "chkEnableAutoOff", QStringLiteral("&Automatic logoff after"));
    spnAutoLogoff = Spin(pnlAutoOff, "spnAutoLogoff", 0, 9999);
    auto* autoOff = new QHBoxLayout(pnlAutoOff);
    autoOff->setContentsMargins(0, 0, 0, 0);
    autoOff->addWidget(chkEnableAutoOff);
    autoOff->addWidget(spnAutoLogoff);
    // Stretch factor 1 on the trailing text keeps the checkbox and spin box packed to the left
    // when the page widens.
    autoOff->addWidget(Text(pnlAutoOff, QStringLiteral("minutes of inactivity")), 1);

    auto* mail = Group(page, "grpInternetEmail", " Internet Email ");
    cboEmailProviders = Choices(mail, "cboEmailProviders", {});
    auto* mailGrid = new QGridLayout(mail);
    // The explanatory sentence spans both columns of the mail group, above the caption and
    // provider list on row 1.
    mailGrid->addWidget(
        Text(mail,
             QStringLiteral("You can specify which email program the desktop automatically uses.")),
        0, 0, 1, 2);
    mailGrid->addWidget(Caption(mail, QStringLiteral("&E-Mail Provider:"), cboEmailProviders), 1,
                        0);
    mailGrid->addWidget(cboEmailProviders, 1, 1);
    mailGrid->setColumnStretch(1, 1);

    // The rows are fixed at 0 to 5: four field rows, then the auto-logoff panel and the mail
    // group, each spanning all three columns. Row 6 takes the stretch.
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

    // valueChanged fires for programmatic moves as well as user drags. The readout is refreshed in
    // every case, but gateTimeout.moved is set only when rendering_ is false. Filling the form
    // from state therefore does not mark the timeout as changed by the user.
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
    // The Enable checkbox and the two transport radios sit directly on the page. The SMTP server
    // and user details are in two groups below them.
    chkEmail = Check(page, "chkEmail", QStringLiteral("&Enable"));
    rbMapi = Radio(page, "rbMapi", QStringLiteral("Windows &Messaging System (MAPI)"));
    rbSmtp = Radio(page, "rbSmtp", QStringLiteral("Simple Mail &Transfer Protocol (SMTP)"));
    fraServerInfo = Group(page, "fraServerInfo", " SMTP Server Information ");
    txtSmtpAddress = Edit(fraServerInfo, "txtSmtpAddress");
    spnSmtpPort = Spin(fraServerInfo, "spnSmtpPort", 0, 9999);
    // The SMTP timeout slider and its readout follow the same pattern as the gateway timeout on
    // the TCP/IP page, with their own range constants.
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
    // The reply caption is kept in a member with its own object name, unlike the other captions in
    // this group.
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

    // The page stacks the checkbox, both radios and both groups top to bottom. The final stretch
    // keeps them from spreading out vertically.
    auto* column = new QVBoxLayout(page);
    column->addWidget(chkEmail);
    column->addWidget(rbMapi);
    column->addWidget(rbSmtp);
    column->addWidget(fraServerInfo);
    column->addWidget(fraUserInfo);
    column->addStretch(1);

    // The Enable checkbox and both radios all run chkEmailClick. Any change to the email mode goes
    // through one handler.
    connect(chkEmail, &QCheckBox::clicked, this, [this] { chkEmailClick(); });
    connect(rbMapi, &QRadioButton::clicked, this, [this] { chkEmailClick(); });
    connect(rbSmtp, &QRadioButton::clicked, this, [this] { chkEmailClick(); });
    // Same rule as the gateway slider: the label always follows the position, but
    // smtpTimeout.moved is set only outside rendering_.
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
    // The memory-load figure is created and stored but hidden, and it is not placed in the grid.
    txtMemoryLoad->setVisible(false);
    txtAvailPhys = Figure(page, "txtAvailPhys");
    txtAvailPageFile = Figure(page, "txtAvailPageFile");
    txtAvailTotal = Figure(page, "txtAvailTotal");
    txtTotalPhys = Figure(page, "txtTotalPhys");
    txtTotalPageFile = Figure(page, "txtTotalPageFile");
    txtTotalTotal = Figure(page, "txtTotalTotal");
    // The buffer size is counted in event entries, between 2500 and 1048575, and the arrows step
    // it by 25.
    spnMemory = Spin(page, "spnMemory", 2500, 1048575);
    spnMemory->setSingleStep(25);
    txtMemAlloc = Figure(page, "txtMemAlloc");

    auto* grid = new QGridLayout(page);
    // Pairs each read-only figure with its caption in display order, so the loop below can lay
    // them out row by row.
    const std::array<std::pair<const char*, QLineEdit*>, 6> figures{{
        {"Available Physical Memory:", txtAvailPhys},
        {"Available Page File:", txtAvailPageFile},
        {"Total Available Memory:", txtAvailTotal},
        {"Total Physical Memory:", txtTotalPhys},
        {"Total Page File:", txtTotalPageFile},
        {"Total Memory:", txtTotalTotal},
    }};
    int row = 0;
    // The six figures take rows 0 to 5. The buffer size then lands on row 6, the allocation on row
    // 7, and the stretch on row 8.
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

    // QSpinBox::valueChanged also fires when the value is set in code. The allocation estimate,
    // taken from the text spnMemoryChange returns, therefore tracks loaded values as well as user
    // edits.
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
    // The grid-lines option is created and placed but hidden.
    chkShowGridLines->setVisible(false);
    auto* attachments = Group(page, "grpAttachments", " Email Spooler Jobs Attachments As ");
    rbTextOnly = Radio(attachments, "rbTextOnly", QStringLiteral("Text &Only"));
    rbTextPages = Radio(attachments, "rbTextPages", QStringLiteral("Text with &Page Breaks"));
    rbWebPage = Radio(attachments, "rbWebPage", QStringLiteral("&Web Page"));
    rbRichText = Radio(attachments, "rbRichText", QStringLiteral("&Rich Text Format"));
    // Rich Text is still added to the attachment column when hidden, so showing it needs no layout
    // change.
    rbRichText->setVisible(logic_.Profile().differences.richText);
    auto* column = new QVBoxLayout(attachments);
    for (QRadioButton* rb : {rbTextOnly, rbTextPages, rbWebPage, rbRichText})
        column->addWidget(rb);
    edtDefaultCollector = Edit(page, "edtDefaultCollector");
    QLabel* collector = Caption(page, QStringLiteral("&Default Collector:"), edtDefaultCollector);
    // The collector caption and its edit box share one profile flag, so they appear and disappear
    // together.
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

// Row 0 holds a picture spanning all five columns. Each sound event i then gets row i + 1 with
// picture, checkbox, file box, browse button and Try button in columns 0 to 4.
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
        // The object names of the other controls derive from the event's own name. For
        // "chkConInfo" they are "chkConInfoFile", "chkConInfoBrowse" and "chkConInfoTry".
        soundFiles[i] = Edit(page, (name + "File").c_str());
        soundBrowse[i] = BrowseButton(page, (name + "Browse").c_str());
        soundTry[i] = Button(page, (name + "Try").c_str(), QStringLiteral("Try"));
        const int row = static_cast<int>(i) + 1;
        grid->addWidget(soundPictures[i], row, 0);
        grid->addWidget(soundChecks[i], row, 1);
        grid->addWidget(soundFiles[i], row, 2);
        grid->addWidget(soundBrowse[i], row, 3);
        grid->addWidget(soundTry[i], row, 4);
        // i is captured by value, so each row's handlers keep their own event index. The browse
        // button is wired to cboSchemeClick(i).
        connect(soundChecks[i], &QCheckBox::clicked, this, [this, i] { EvtSchemeClick(i); });
        connect(soundTry[i], &QPushButton::clicked, this, [this, i] { cmdTryClick(i); });
        connect(soundBrowse[i], &QPushButton::clicked, this, [this, i] { cboSchemeClick(i); });
    }
    lblTryStatus = Label(page, "lblTryStatus", QString());
    lblTryStatus->setWordWrap(true);
    // The status label sits on the row just after the last event, spanning columns 1 to 4. The
    // stretch goes on the row after that.
    grid->addWidget(lblTryStatus, static_cast<int>(kSoundEvents) + 1, 1, 1, 4);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(static_cast<int>(kSoundEvents) + 2, 1);
    return page;
}

// The Features group spans two rows on the left. Confirmations and Deletion are stacked on the
// right, and Policy Opening runs across the bottom.
QWidget* TfrmConfigure::BuildOptions()
{
    auto* page = new QWidget;
    const ProfileDifferences& d = logic_.Profile().differences;
    // chkAll sits above the individual feature boxes in the same column.
    auto* features = Group(page, "grpFeatures", kFeatureGroupCaption);
    chkAll = Check(features, "chkAll", QStringLiteral("All Tarnock &Features"));
    auto* featureColumn = new QVBoxLayout(features);
    featureColumn->addWidget(chkAll);
    // featureChecks[i] takes its name from kFeatureNames[i] and its caption from
    // FeatureCaptions()[i], so both lists must stay in the same order.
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
    // The Holmgrave caption, path box and browse button share the profile's holmgraveLoc flag.
    // They are shown or hidden as a set.
    for (QWidget* w : std::initializer_list<QWidget*>{holmgrave, cboHolmgraveLoc, cmdHolmgraveLoc})
        w->setVisible(d.holmgraveLoc);
    // The path row is built without a parent; addLayout below places it under the feature column,
    // after its caption.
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
        // Row i % 5 and column i / 5. For example, i = 0 to 4 (chkAdd to chkRelease) fill column
        // 0, and i = 5 to 9 (chkFreeze to chkSubmit) fill column 1.
        confirmGrid->addWidget(confirmChecks[i], static_cast<int>(i % 5), static_cast<int>(i / 5));
    }

    auto* deletion = Group(page, "grpDeletion", kDeletionGroupCaption);
    // The three deletion boxes take DeletionCaptions entries 0, 1 and 2 in that order.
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
    // The whole Policy Opening group, with its three radios and the policy name box, is shown only
    // when the profile asks for it.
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
    // chkHolmgrave is featureChecks[4]. When the profile shows the location field, the field's
    // enabled state follows the check, and unchecking also clears the path. The profile hook runs
    // afterwards, and only when one is set.
    connect(featureChecks[4], &QCheckBox::clicked, this, [this](bool checked) {
        if (logic_.Profile().differences.holmgraveLoc) {
            EnableHolmgraveLoc(checked);
            if (!checked)
                cboHolmgraveLoc->clear();
        }
        if (logic_.Profile().hooks.holmgraveClicked)
            logic_.Profile().hooks.holmgraveClicked(this, checked);
    });
    // All three policy-opening radios share rbOpenPolicyClick.
    for (QRadioButton* rb : {rbAlwaysOpenThisPolicy, rbOpenLastPolicy, rbNeverOpenPolicy})
        connect(rb, &QRadioButton::clicked, this, [this] { rbOpenPolicyClick(); });
    return page;
}

QWidget* TfrmConfigure::BuildBroadcast()
{
    auto* page = new QWidget;
    const ProfileDifferences& d = logic_.Profile().differences;
    grpMultiObject = Group(page, "grpMultiObject", kMultiObjectCaption);
    // The multi-object captions are trimmed of leading and trailing whitespace before use as radio
    // text.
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
    // cboedPolicyNm is parented to the page but hidden and never added to a layout.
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
    // The owner list is editable, so an owner can be typed as well as picked.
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
    // The owner caption depends on the same generateAcl flag that shows the checkbox above.
    grid->addWidget(
        Caption(group,
                QString::fromLatin1(d.generateAcl ? "Default Subvolume &Owner:" : "&OWNER ID:"),
                cboOwner),
        1, 0);
    grid->addWidget(cboOwner, 1, 1);
    grid->addWidget(cmdOwnerLookup, 1, 2);
    grid->addWidget(lvAcl, 2, 0, 1, 3);
    // New, Modify and Delete share one row spanning all three columns under the list.
    grid->addLayout(ButtonRow({cmdNew, cmdModify, cmdDel}), 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // The page holds only the ACL group, stretched by a vertical layout.
    auto* column = new QVBoxLayout(page);
    column->addWidget(group);

    connect(cmdOwnerLookup, &QPushButton::clicked, this, [this] { cboOwnerButtonClick(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { cmdDelClick(); });
    // New, Modify and a double-click on a list row all go through EditAcl. The command value tells
    // it which one started the edit.
    connect(cmdNew, &QPushButton::clicked, this, [this] { EditAcl(AclListCommand::New); });
    connect(cmdModify, &QPushButton::clicked, this, [this] { EditAcl(AclListCommand::Modify); });
    connect(lvAcl, &QTreeWidget::itemDoubleClicked, this,
            [this] { EditAcl(AclListCommand::DoubleClick); });
    return page;
}

} // namespace vek::session_properties::ui
