// "New Subvolume"; see dlg_new_subvolume.h.
#include "client/nsk/ui/dlg_new_subvolume.h"

#include "client/nsk/nsk_open_logic.h"
#include "client/nsk/ui/nsk_name_validator.h"
#include "common/bridge/qt_text.h"
#include "common/window/message_service.h"
#include "common/window/ui/widget_parts.h"
#include "common/window/ui/window_placement.h"
#include "platform/text/text.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vek::nsk::ui {

// messages_ is a reference, so the message service must outlive the dialog.
TfrmVekNewSubvolume::TfrmVekNewSubvolume(std::string_view volume, common::MessageService& messages,
                                         QWidget* owner)
    : common::ui::TVekCtxForm(owner), messages_(messages)
{
    using common::ui::Button;
    using common::ui::Caption;
    using common::ui::Edit;
    setObjectName("frmVekNewSubvolume");
    setWindowTitle("New Subvolume");
    setProperty("helpContext", kNewSubvolumeHelpContext);

    auto* group = new QGroupBox(this);
    group->setObjectName("grpSubvolume");
    auto* fields = new QVBoxLayout(group);
    txtVolume = Edit(this, "txtVolume");
    txtVolume->setText(common::FromHostText(volume));
    // The volume is only shown; cmdOkClick reads it back from this box.
    common::ui::SetReadOnlyLook(*txtVolume);
    txtSubvolume = Edit(this, "txtSubvolume");
    // The box takes at most 8 characters, and the validator is handed platform::UpperCase for the
    // text typed; what it refuses beyond that is TNskNameValidator's rule.
    txtSubvolume->setMaxLength(8);
    txtSubvolume->setValidator(new TNskNameValidator(
        8, [](std::string_view text) { return platform::UpperCase(text); }, txtSubvolume));
    fields->addWidget(Caption(group, "Current Volume:", txtVolume));
    fields->addWidget(txtVolume);
    fields->addWidget(Caption(group, "&Subvolume Name:", txtSubvolume));
    fields->addWidget(txtSubvolume);

    cmdOk = Button(this, "cmdOk", "OK");
    cmdOk->setDefault(true);
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    auto* outer = new QHBoxLayout(this);
    outer->addWidget(group, 1);
    outer->addLayout(buttons);

    // Only cmdOkClick decides whether the dialog closes with Accepted; Cancel rejects at once.
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOkClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(330, 110);
    common::ui::CentreOnOwner(*this);
    // The name box has focus, so the user can type at once.
    txtSubvolume->setFocus();
}

void TfrmVekNewSubvolume::cmdOkClick()
{
    // The volume is converted back to host text from the box, not kept from the constructor.
    const std::string volume = common::ToHostText(txtVolume->text());
    // The volume goes with the typed name so NewSubvolumeName can check volume.name as a whole.
    const std::optional<std::string> name =
        NewSubvolumeName(volume, common::ToHostText(txtSubvolume->text()));
    // No value means the name was refused: an error box, focus back on the name, and the dialog
    // stays open with subvolume_ unchanged.
    if (!name) {
        messages_.Show(kSubvolumeErrorCaption, kSubvolumeErrorText, common::MessageIcon::Error,
                       common::MessageButtons::Ok);
        txtSubvolume->setFocus();
        return;
    }
    // Subvolume() returns what NewSubvolumeName gave back, not the raw text typed.
    subvolume_ = *name;
    accept();
}

} // namespace vek::nsk::ui
