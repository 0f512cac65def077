// The system property window: four identifying values of one NonStop system (its EXPAND node
// number, software release, system number and current SYSnn subvolume), read only, with Copy
// and Print Window. The tree's system nodes open it with the reply to 6031.
#pragma once

#include "client/nsk/nsk_property_windows.h"
#include "client/nsk/vek_nsk.h"
#include "client/properties/system_properties.h"
#include "common/window/ui/property_window.h"

#include <cstdint>
#include <span>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vek::properties::ui {

class TfrmVekNskSystemPrpty : public common::ui::TVekPropertyWindow {
public:
    explicit TfrmVekNskSystemPrpty(QWidget* owner = nullptr);

    const SystemProperties& View() const { return view_; }
    void Show(const SystemProperties& view);

    QWidget* tbsGeneral;
    QLabel* img;
    QLineEdit* txtSystem;
    QLineEdit* txtExpandNumber;
    QLineEdit* txtCurrentSysNn;
    QLineEdit* txtSystemNumber;
    QLineEdit* txtSoftwareRelease;
    QPushButton* cmdOk;

private:
    SystemProperties view_;
};

// Fills the window for `system` from the reply to 6031 as it arrived.
void FillSystemProperties(TfrmVekNskSystemPrpty& window, std::string_view system,
                          std::span<const std::uint8_t> reply);

// The window a property window opens over: the modal one in front, else the active one.
QWidget* ActivePropertyOwner();

// Registers `name` as a `Window` the nodes show modally over the active window, once `fill`
// (window, node, reply) has filled it; a `fill` that returns false shows nothing.
template <class Window, class Fill>
void RegisterModalPropertyWindow(std::string_view name, Fill fill)
{
    nsk::RegisterNskPropertyWindow(name,
                                   [fill](nsk::TVekNsk& node, std::span<const std::uint8_t> reply) {
                                       Window window(ActivePropertyOwner());
                                       if (fill(window, node, reply))
                                           window.exec();
                                   });
}

// Makes the window the one the tree's system nodes show, modally over the active window.
void RegisterSystemPropertyWindow();

} // namespace vek::properties::ui
