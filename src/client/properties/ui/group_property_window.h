// The group property window: one user group or file-sharing group of a system, its name, number,
// description and auto-delete setting, with Copy Window and Print Window.
#pragma once

#include "client/nsk/nsk_engine.h"
#include "client/properties/group_properties.h"
#include "common/window/ui/property_window.h"

#include <string_view>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vek::nsk {
class TVekNsk;
}

namespace vek::properties::ui {

class TfrmVekGroupPrty : public common::ui::TVekPropertyWindow {
public:
    explicit TfrmVekGroupPrty(QWidget* owner = nullptr);

    void ShowView(const TGroupPropertyView& view);
    // What the fields show now, which Copy and Print render.
    TGroupPropertyView ViewFromControls() const;

    QWidget* tbsGeneral;
    QLabel* img;
    QLineEdit* txtGroup;
    QLineEdit* txtID;
    QPlainTextEdit* memDescription;
    QLineEdit* txtAutoDelete;
    QPushButton* cmdCancel;
};

// Asks `system` for the group (its errors shown) and fills the window; false when the request
// failed, and the window is then not to be shown.
bool FillGroupProperties(TfrmVekGroupPrty& window, nsk::NskEngine& engine, std::string_view system,
                         std::string_view groupName);

// Opens the window for a group node of the "Select ID" tree, on the window the user sees.
void ShowGroupPropertyWindow(nsk::TVekNsk& node);

} // namespace vek::properties::ui
