// The password mask editor: the mask as eight positions, one list of character classes each.
#pragma once

#include "client/session_properties/pwd_mask_model.h"
#include "common/window/message_service.h"
#include "common/window/ui/ctx_form.h"

#include <array>
#include <string>
#include <string_view>

class QComboBox;
class QPushButton;

namespace vek::session_properties::ui {

inline constexpr int kPwdMaskHelpContext = 61;

class TfrmVekPwdMaskDef : public common::ui::TVekCtxForm {
public:
    explicit TfrmVekPwdMaskDef(common::MessageService& messages, QWidget* owner = nullptr);

    // Shows `mask` and returns the new mask after OK, or `mask` as given after Cancel.
    std::string EditMask(std::string_view mask);
    void SetMaskPosition(int position, char code);
    std::string GetMask() const { return model_.GetMask(); }

    std::array<QComboBox*, kMaskPositions> lists{}; // cbo1st .. cbo8th
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

private:
    void Render();
    void cmdOkClick();

    common::MessageService& messages_;
    TPwdMaskModel model_;
    bool rendering_ = false;
};

} // namespace vek::session_properties::ui
