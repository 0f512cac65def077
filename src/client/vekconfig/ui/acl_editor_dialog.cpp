// The ACL template entry editor; see acl_editor_dialog.h.
#include "client/vekconfig/ui/acl_editor_dialog.h"

#include "common/bridge/qt_text.h"
#include "common/nsk/ui/vek_combo.h"
#include "common/window/ui/widget_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace vek::vekconfig::ui {

using common::ui::Named;

// Render runs after Connect, but it copies the logic's state into the widgets with their signals
// blocked, so showing the initial state writes nothing back into the logic.
TFormACL::TFormACL(TAclEditorLogic& logic, common::MessageService& messages, QWidget* owner)
    : common::ui::TVekCtxForm(owner), logic_(logic), messages_(messages)
{
    setObjectName(QStringLiteral("FormACL"));
    setProperty("helpContext", 172);
    Build();
    Connect();
    Render();
}

void TFormACL::Build()
{
    auto* location = new QGroupBox(QStringLiteral(" Location "), this);
    RBLocal = Named(new QRadioButton(QStringLiteral("Local"), location), "RBLocal");
    RBRemote = Named(new QRadioButton(QStringLiteral("Remote"), location), "RBRemote");
    auto* locationRow = new QHBoxLayout(location);
    locationRow->addWidget(RBLocal);
    locationRow->addWidget(RBRemote);
    locationRow->addStretch();

    cboOwner = Named(new QComboBox(this), "cboOwner");
    cboOwner->setEditable(true);
    for (const std::string_view choice : kOwnerChoices)
        cboOwner->addItem(common::ToQString(choice));
    cboOwner->setMinimumContentsLength(20);
    SpeedButton2 = Named(new QToolButton(this), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setToolTip(QStringLiteral("Look up a user"));
    auto* ownerRow = new QHBoxLayout;
    ownerRow->addWidget(common::ui::Caption(this, QStringLiteral("&User ID:"), cboOwner));
    ownerRow->addWidget(cboOwner, 1);
    ownerRow->addWidget(SpeedButton2);

    auto* permissions = new QGroupBox(QStringLiteral(" Permissions "), this);
    RBGrant = Named(new QRadioButton(QStringLiteral("Grant"), permissions), "RBGrant");
    RBDeny = Named(new QRadioButton(QStringLiteral("Deny"), permissions), "RBDeny");
    CBR = common::ui::Check(permissions, "CBR", QStringLiteral("Read"));
    CBW = common::ui::Check(permissions, "CBW", QStringLiteral("Write"));
    CBE = common::ui::Check(permissions, "CBE", QStringLiteral("Execute"));
    CBP = common::ui::Check(permissions, "CBP", QStringLiteral("Purge"));
    CBC = common::ui::Check(permissions, "CBC", QStringLiteral("Create"));
    CBO = common::ui::Check(permissions, "CBO", QStringLiteral("Owner"));
    CBALL = common::ui::Check(permissions, "CBALL", QStringLiteral("ALL"));
    auto* grid = new QGridLayout(permissions);
    grid->addWidget(RBGrant, 0, 0);
    grid->addWidget(RBDeny, 0, 1);
    const auto boxes = PermissionBoxes();
    // Six boxes fill two rows of three below the Grant/Deny row: i / 3 picks the row and i % 3 the
    // column, so CBC (i = 4) lands at row 2, column 1, and ALL sits alone on row 3.
    for (int i = 0; i < 6; ++i)
        grid->addWidget(boxes[static_cast<std::size_t>(i)], 1 + i / 3, i % 3);
    grid->addWidget(CBALL, 3, 0);

    VEKCombo1 = Named(new common::ui::TVEKCombo(this), "VEKCombo1");
    VEKCombo1->SetcType(common::cctUserId);
    ComboSystem = Named(new common::ui::TVEKCombo(this), "ComboSystem");
    ComboSystem->SetcType(common::cctNode);
    // Both combos stay hidden and take no focus, so they add no tab stops.
    VEKCombo1->SetSystemCombo(ComboSystem);
    for (common::ui::TVEKCombo* hidden : {VEKCombo1, ComboSystem}) {
        hidden->setFocusPolicy(Qt::NoFocus);
        hidden->hide();
    }

    OKBtn = common::ui::Button(this, "OKBtn", QStringLiteral("OK"));
    CancelBtn = common::ui::Button(this, "CancelBtn", QStringLiteral("Cancel"));
    Button1 = common::ui::Button(this, "Button1", QStringLiteral("&Apply"));
    OKBtn->setDefault(true);

    auto* column = new QVBoxLayout(this);
    column->addWidget(location);
    column->addLayout(ownerRow);
    column->addWidget(permissions);
    column->addLayout(common::ui::ButtonRow({OKBtn, CancelBtn, Button1}));
    setWindowTitle(common::ToQString(logic_.state.caption));
    setTabOrder(RBLocal, RBRemote);
    setTabOrder(RBRemote, cboOwner);
}

// The order matches the indexes of the state's permissions and permissionEnabled arrays;
// reordering it changes which flag each box edits.
std::array<QCheckBox*, 6> TFormACL::PermissionBoxes() const
{
    return {CBR, CBW, CBE, CBP, CBC, CBO};
}

void TFormACL::Connect()
{
    // The radio buttons of each group box are exclusive, so the toggle of Remote alone carries the
    // pair's state, and likewise Deny for Grant/Deny.
    connect(RBRemote, &QRadioButton::toggled, this, [this](bool on) { logic_.state.remote = on; });
    connect(RBDeny, &QRadioButton::toggled, this, [this](bool on) { logic_.state.deny = on; });
    const auto boxes = PermissionBoxes();
    // i is captured by value so each box writes its own flag.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        connect(boxes[i], &QCheckBox::toggled, this,
                [this, i](bool on) { logic_.state.permissions[i] = on; });
    // ALL goes through the logic, which may change other fields, and then the whole form is shown
    // again; a single permission box only writes its own flag.
    connect(CBALL, &QCheckBox::toggled, this, [this](bool on) {
        logic_.SBAllClick(on);
        Render();
    });
    connect(cboOwner, &QComboBox::editTextChanged, this, &TFormACL::cboOwnerChange);
    connect(SpeedButton2, &QToolButton::clicked, this,
            [this] { TAclEditorLogic::SpeedButton2Click(messages_); });
    // OK and Apply share one handler and differ only in the code exec returns.
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(QDialog::Accepted); });
    connect(Button1, &QPushButton::clicked, this, [this] { OKBtnClick(kApplyResult); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormACL::cboOwnerChange(const QString& text)
{
    // setEditText below raises editTextChanged again; the flag keeps that call from running the
    // logic on its own output.
    if (changingOwner_)
        return;
    // The logic returns the text to show, which can differ from what was typed, and may change the
    // location as well.
    const QString shown = common::ToQString(logic_.cboOwnerChange(common::ToStdString(text)));
    if (shown != text) {
        changingOwner_ = true;
        cboOwner->setEditText(shown);
        changingOwner_ = false;
    }
    // The location is shown with signals blocked so the Remote handler does not write state.remote
    // back.
    const QSignalBlocker blockRemote(RBRemote);
    const QSignalBlocker blockLocal(RBLocal);
    (logic_.state.remote ? RBRemote : RBLocal)->setChecked(true);
}

void TFormACL::Render()
{
    const TAclEditorState& s = logic_.state;
    // The caption can change after Build, so it is set again on each Render.
    setWindowTitle(common::ToQString(s.caption));
    {
        const QSignalBlocker block(RBRemote);
        const QSignalBlocker blockLocal(RBLocal);
        (s.remote ? RBRemote : RBLocal)->setChecked(true);
    }
    RBLocal->setEnabled(s.locationEnabled);
    RBRemote->setEnabled(s.locationEnabled);
    {
        const QSignalBlocker block(RBDeny);
        const QSignalBlocker blockGrant(RBGrant);
        (s.deny ? RBDeny : RBGrant)->setChecked(true);
    }
    RBGrant->setEnabled(s.grantEnabled);
    RBDeny->setEnabled(s.grantEnabled);
    // The text is set only when it differs, so an unchanged owner raises no change signal.
    if (cboOwner->currentText() != common::ToQString(s.owner)) {
        changingOwner_ = true;
        cboOwner->setEditText(common::ToQString(s.owner));
        changingOwner_ = false;
    }
    cboOwner->setEnabled(s.ownerEnabled);
    SpeedButton2->setEnabled(s.ownerEnabled);
    const auto boxes = PermissionBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QSignalBlocker block(boxes[i]);
        boxes[i]->setChecked(s.permissions[i]);
        boxes[i]->setEnabled(s.permissionEnabled[i]);
    }
    // Blocked because the ALL handler itself calls Render.
    const QSignalBlocker block(CBALL);
    CBALL->setChecked(s.all);
}

void TFormACL::OKBtnClick(int result)
{
    // The box's current text is taken so that the check sees exactly what is shown; when the logic
    // refuses, the dialog stays open.
    logic_.state.owner = common::ToStdString(cboOwner->currentText());
    if (logic_.OKBtnClick(messages_))
        done(result);
}

// exec returns what done received: kApplyResult, Accepted, or Rejected from Cancel or closing,
// which all give Cancel.
AclEditorResult TFormACL::Execute()
{
    const int result = exec();
    if (result == kApplyResult)
        return AclEditorResult::Apply;
    return result == QDialog::Accepted ? AclEditorResult::Ok : AclEditorResult::Cancel;
}

// The runner holds the owner pointer and the messages reference, so it must not outlive them; each
// call builds a new form, so nothing but the logic's state lasts between runs.
AclEditorRunner AclEditorOver(QWidget* owner, common::MessageService& messages)
{
    return [owner, &messages](TAclEditorLogic& editor) {
        TFormACL form(editor, messages, owner);
        return form.Execute();
    };
}

} // namespace vek::vekconfig::ui
