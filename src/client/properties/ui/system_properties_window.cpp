// The system property window; see system_properties_window.h.
#include "client/properties/ui/system_properties_window.h"

#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_property_windows.h"
#include "common/bridge/qt_text.h"
#include "common/window/ui/widget_parts.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vek::properties::ui {

TfrmVekNskSystemPrpty::TfrmVekNskSystemPrpty(QWidget* owner) : TVekPropertyWindow(owner)
{
    using namespace common::ui;
    setObjectName(QStringLiteral("frmVekNskSystemPrpty"));
    tbsGeneral = AddPage("tbsGeneral", QStringLiteral("General"));
    img = Picture(tbsGeneral, "IDB_32_NSK_SYSTEM", "img");
    // The grid is created without a parent and is taken over when it is added to the page's row.
    auto* grid = new QGridLayout;
    txtSystem = ReadOnlyRow(*grid, tbsGeneral, "txtSystem", QStringLiteral("System:"));
    txtExpandNumber =
        ReadOnlyRow(*grid, tbsGeneral, "txtExpandNumber", QStringLiteral("EXPAND Node Number:"));
    txtCurrentSysNn =
        ReadOnlyRow(*grid, tbsGeneral, "txtCurrentSysNn", QStringLiteral("Current SYSnn:"));
    txtSystemNumber =
        ReadOnlyRow(*grid, tbsGeneral, "txtSystemNumber", QStringLiteral("System Number:"));
    txtSoftwareRelease = ReadOnlyRow(*grid, tbsGeneral, "txtSoftwareRelease",
                                     QStringLiteral("Software Release Id:"));
    grid->setColumnStretch(1, 1);
    // Stretch on the row after the last field keeps the five rows at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    auto* page = new QHBoxLayout(tbsGeneral);
    page->addWidget(img);
    page->addLayout(grid, 1);
    cmdOk = AddOkButton("cmdOk", QStringLiteral("OK"));
    // Wide enough for the longest values the host sends, since the window does not resize.
    tbsGeneral->setMinimumWidth(tbsGeneral->fontMetrics().averageCharWidth() * 64);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetHelpContext(kSystemPropertiesHelpContext);
    // The report renders `view_`, the view last passed to Show, rather than the controls.
    SetReport([this] { return SystemPropertiesReport(view_); });
}

void TfrmVekNskSystemPrpty::Show(const SystemProperties& view)
{
    // The view is kept for the report and for View().
    view_ = view;
    setWindowTitle(common::ToQString(view.caption));
    txtSystem->setText(common::ToQString(view.system));
    txtExpandNumber->setText(common::ToQString(view.expandNumber));
    txtCurrentSysNn->setText(common::ToQString(view.currentSysNn));
    txtSystemNumber->setText(common::ToQString(view.systemNumber));
    txtSoftwareRelease->setText(common::ToQString(view.softwareRelease));
}

void FillSystemProperties(TfrmVekNskSystemPrpty& window, std::string_view system,
                          std::span<const std::uint8_t> reply)
{
    window.Show(ReadSystemProperties(system, reply));
}

QWidget* ActivePropertyOwner()
{
    // The modal widget in front comes first, so a window opened from a modal dialog stacks over
    // that dialog. The result may be null when no window is active.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void RegisterSystemPropertyWindow()
{
    RegisterModalPropertyWindow<TfrmVekNskSystemPrpty>(
        nsk::kSystemPropertyWindow,
        [](TfrmVekNskSystemPrpty& window, nsk::TVekNsk& node, std::span<const std::uint8_t> reply) {
            // The fill always returns true, so the window is always shown once it has been filled.
            FillSystemProperties(window, node.FullName, reply);
            return true;
        });
}

} // namespace vek::properties::ui
