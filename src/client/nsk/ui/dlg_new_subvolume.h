// "New Subvolume": the small dialog in which the user names a subvolume to make on the current
// volume. OK checks the name; the subvolume itself exists only in the client until a file is
// written into it.
#pragma once

#include "common/window/ui/ctx_form.h"

#include <string>
#include <string_view>

class QLineEdit;
class QPushButton;

namespace vek::common {
class MessageService;
}

namespace vek::nsk::ui {

class TfrmVekNewSubvolume : public common::ui::TVekCtxForm {
    Q_OBJECT

public:
    // `volume` is shown in "Current Volume:"; a refused name is told through `messages`.
    TfrmVekNewSubvolume(std::string_view volume, common::MessageService& messages,
                        QWidget* owner = nullptr);

    // The checked name after OK.
    std::string Subvolume() const { return subvolume_; }

    QLineEdit* txtVolume;
    QLineEdit* txtSubvolume;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    // OK: trims the name, checks volume.name; a bad name keeps the dialog open.
    void cmdOkClick();

private:
    common::MessageService& messages_;
    std::string subvolume_;
};

} // namespace vek::nsk::ui
