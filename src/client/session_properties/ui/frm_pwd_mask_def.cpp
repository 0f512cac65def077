// The password mask editor; see frm_pwd_mask_def.h.
#include "client/session_properties/ui/frm_pwd_mask_def.h"

#include "common/window/ui/widget_parts.h"
#include "common/window/ui/window_placement.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vek::session_properties::ui {
namespace {

using namespace common::ui;

// One object name per mask position, in position order.
constexpr std::array<const char*, kMaskPositions> kListNames{
    "cbo1st", "cbo2nd", "cbo3rd", "cbo4th", "cbo5th", "cbo6th", "cbo7th", "cbo8th"};
// The ampersands give each position's caption a mnemonic digit, 1 to 8.
constexpr std::array<const char*, kMaskPositions> kCaptions{
    "&1st character:", "&2nd character:", "&3rd character:", "&4th character:",
    "&5th character:", "&6th character:", "&7th character:", "&8th character:"};

} // namespace

TfrmVekPwdMaskDef::TfrmVekPwdMaskDef(common::MessageService& messages, QWidget* owner)
    : TVekCtxForm(owner), messages_(messages)
{
    setObjectName(QStringLiteral("frmVekPwdMaskDef"));
    SetCtxLabel(QStringLiteral("frmVekPwdMaskDef"));
    SetCtxLocation(QStringLiteral("nskCache"));
    setWindowTitle(QStringLiteral("Automatic Password Generation Mask"));
    setProperty("helpContext", kPwdMaskHelpContext);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // Every position gets the same list, built once in MaskChoices order. A list index is
    // therefore the choice index that model_.At and model_.Pick use.
    QStringList choices;
    for (const MaskChoice& c : MaskChoices())
        choices << QString::fromLatin1(c.caption);
    auto* group = Named(new QGroupBox(QStringLiteral(" Password Mask "), this), "grpMask");
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < kMaskPositions; ++i) {
        lists[std::size_t(i)] = Choices(group, kListNames[std::size_t(i)], choices);
        lists[std::size_t(i)]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        grid->addWidget(
            Caption(group, QString::fromLatin1(kCaptions[std::size_t(i)]), lists[std::size_t(i)]),
            i, 0);
        grid->addWidget(lists[std::size_t(i)], i, 1);
        // Model positions are 1-based, hence i + 1. The rendering_ check stops Render's own
        // setCurrentIndex calls from feeding back into Pick. Render after each pick refreshes
        // every list's choice and enabled state.
        connect(lists[std::size_t(i)], &QComboBox::currentIndexChanged, this, [this, i](int index) {
            if (rendering_)
                return;
            model_.Pick(i + 1, index);
            Render();
        });
    }

    auto* description =
        Named(new QGroupBox(QStringLiteral(" Description "), this), "grpDescription");
    auto* text = Text(description,
                      QStringLiteral("Passwords that are generated automatically use this mask: "
                                     "one character class for each position.\n\nThe mask should "
                                     "meet the minimum password-quality settings of the system: "
                                     "at least as many positions other than \"None\" as the "
                                     "minimum password length."));
    // The description text is kept at least 32 average characters wide so it does not wrap into a
    // narrow column.
    text->setMinimumWidth(text->fontMetrics().averageCharWidth() * 32);
    auto* descriptionLayout = new QVBoxLayout(description);
    descriptionLayout->addWidget(text);
    descriptionLayout->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addWidget(description, 1);
    columns->addWidget(group, 1);
    cmdOk = Button(this, "cmdOk", QStringLiteral("OK"));
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("Cancel"));
    ArrangeWithPicture(this, Picture(this, "IDB_32_WIZ_PASSWORD"), columns, cmdOk, cmdCancel);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOkClick(); });
    Render();
}

// rendering_ stays set while the lists are updated, so their change signals are ignored. Position
// i maps to lists[i - 1].
void TfrmVekPwdMaskDef::Render()
{
    rendering_ = true;
    for (int i = 1; i <= kMaskPositions; ++i) {
        QComboBox* list = lists[std::size_t(i - 1)];
        list->setCurrentIndex(model_.At(i).choice);
        list->setEnabled(model_.At(i).enabled);
    }
    rendering_ = false;
}

void TfrmVekPwdMaskDef::SetMaskPosition(int position, char code)
{
    model_.SetMaskPosition(position, code);
    Render();
}

// The mask is loaded and shown, then the dialog is sized, centred and its saved context restored
// before it runs modally. Only an accepted dialog returns model_.Result(mask); a cancelled one
// returns the original mask unchanged.
std::string TfrmVekPwdMaskDef::EditMask(std::string_view mask)
{
    model_.Load(mask);
    Render();
    adjustSize();
    common::ui::CentreOnOwner(*this);
    LoadCtx();
    const int result = exec();
    SaveCtx();
    return result == QDialog::Accepted ? model_.Result(mask) : std::string(mask);
}

// The dialog closes only when model_.CheckOk passes. Otherwise it stays open; CheckOk is given
// messages_ so it can report problems.
void TfrmVekPwdMaskDef::cmdOkClick()
{
    if (model_.CheckOk(messages_))
        accept();
}

} // namespace vek::session_properties::ui
