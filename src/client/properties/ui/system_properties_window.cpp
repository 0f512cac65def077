// The system property window; see system_properties_window.h.
#include "client/properties/ui/system_properties_window.h"

#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_property_windows.h"
#include "common/qt/qt_text.h"
#include "common/ui/widget_parts.h"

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
    auto* grid = new QGridLayout;
    const struct {
        QLineEdit** box;
        const char* name;
        const char* caption;
    } fields[] = {
        {&txtSystem, "txtSystem", "System:"},
        {&txtExpandNumber, "txtExpandNumber", "EXPAND Node Number:"},
        {&txtCurrentSysNn, "txtCurrentSysNn", "Current SYSnn:"},
        {&txtSystemNumber, "txtSystemNumber", "System Number:"},
        {&txtSoftwareRelease, "txtSoftwareRelease", "Software Release Id:"},
    };
    for (const auto& field : fields) {
        *field.box = Edit(tbsGeneral, field.name);
        SetReadOnlyLook(**field.box);
        const int row = grid->rowCount();
        grid->addWidget(Caption(tbsGeneral, QString::fromLatin1(field.caption), *field.box), row,
                        0);
        grid->addWidget(*field.box, row, 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(grid->rowCount(), 1);
    auto* page = new QHBoxLayout(tbsGeneral);
    page->addWidget(img);
    page->addLayout(grid, 1);
    cmdOk = AddOkButton("cmdOk", QStringLiteral("OK"));
    setMinimumWidth(400);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetHelpContext(kSystemPropertiesHelpContext);
    SetReport([this] { return SystemPropertiesReport(view_); });
}

void TfrmVekNskSystemPrpty::Show(const SystemProperties& view)
{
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
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

void RegisterSystemPropertyWindow()
{
    nsk::RegisterNskPropertyWindow(nsk::kSystemPropertyWindow,
                                   [](nsk::TVekNsk& node, std::span<const std::uint8_t> reply) {
                                       TfrmVekNskSystemPrpty window(ActivePropertyOwner());
                                       FillSystemProperties(window, node.FullName, reply);
                                       window.exec();
                                   });
}

} // namespace vek::properties::ui
