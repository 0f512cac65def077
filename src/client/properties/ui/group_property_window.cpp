// The group property window; see group_property_window.h.
#include "client/properties/ui/group_property_window.h"

#include "client/nsk/vek_nsk.h"
#include "client/properties/ui/field_rows.h"
#include "client/properties/ui/own_report.h"
#include "common/bridge/qt_text.h"
#include "common/nsk/nsk_names.h"
#include "common/window/ui/widget_parts.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vek::properties::ui {

using common::ToQString;
using common::ToStdString;

// Lays out one page with the picture, then the rows Group, ID, Description and Auto-Delete, with
// column 1 stretching so the boxes widen.
TfrmVekGroupPrty::TfrmVekGroupPrty(QWidget* owner) : TVekPropertyWindow(owner)
{
    setObjectName("frmVekGroupPrty");
    SetHelpContext(kGroupPropertyHelpContext);
    layout()->setSizeConstraint(QLayout::SetFixedSize); // a window of a fixed size
    tbsGeneral = AddPage("tbsGeneral", "General");
    auto* row = new QHBoxLayout(tbsGeneral);
    img = common::ui::Picture(tbsGeneral, "IDB_32_GROUP", "img");
    row->addWidget(img, 0, Qt::AlignTop);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    row->addLayout(grid, 1);
    FieldRows rows(grid);
    txtGroup = rows.Field(tbsGeneral, "txtGroup", "Group:");
    txtID = rows.Field(tbsGeneral, "txtID", "ID:");
    memDescription = rows.Memo(tbsGeneral, "memDescription", "Description:");
    txtAutoDelete = rows.Field(tbsGeneral, "txtAutoDelete", "Auto-Delete:");
    // The only button is Close, made default so Enter closes the window.
    cmdCancel = AddCancelButton("cmdCancel", "Close");
    cmdCancel->setDefault(true);
    // The title comes from the window at the moment of the command, and the text and HTML come
    // from what the controls show then.
    SetOwnReport(*this, {[this] { return ToStdString(windowTitle()); },
                         [this] { return GroupReportAsText(ViewFromControls()); },
                         [this] { return GroupReportAsHtml(ViewFromControls()); }});
    setMinimumWidth(420);
}

void TfrmVekGroupPrty::ShowView(const TGroupPropertyView& view)
{
    setWindowTitle(ToQString(view.Caption));
    txtGroup->setText(ToQString(view.Group));
    txtID->setText(ToQString(view.Id));
    memDescription->setPlainText(ToQString(view.Description));
    txtAutoDelete->setText(ToQString(view.AutoDelete));
}

// For example, a memo text "a\nb" is reported as "a\r\nb".
TGroupPropertyView TfrmVekGroupPrty::ViewFromControls() const
{
    // The memo shows its lines apart; the report reads them with the line ends they came with.
    QString description = memDescription->toPlainText();
    description.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return {ToStdString(windowTitle()), ToStdString(txtGroup->text()), ToStdString(txtID->text()),
            ToStdString(description), ToStdString(txtAutoDelete->text())};
}

bool FillGroupProperties(TfrmVekGroupPrty& window, nsk::NskEngine& engine, std::string_view system,
                         std::string_view groupName)
{
    // The title is set before the request; ShowView replaces it with the view's caption once the
    // group has been read.
    window.setWindowTitle(ToQString(GroupCaption(groupName)));
    const auto group = ReadGroupProperties(engine, system, groupName);
    if (!group)
        return false;
    window.ShowView(GroupPropertyView(groupName, *group));
    return true;
}

void ShowGroupPropertyWindow(nsk::TVekNsk& node)
{
    if (node.Engine == nullptr)
        return;
    // The window lives on the stack and is destroyed when exec() returns; nothing is shown when
    // there is no engine or the fill fails.
    TfrmVekGroupPrty window(QApplication::activeWindow());
    // The group name is the node's caption cut to at most kGroupNameFieldSize - 1 characters; the
    // system comes from the node's full name.
    if (FillGroupProperties(window, *node.Engine, common::ExtractSystemName(node.FullName),
                            std::string_view(node.Caption).substr(0, kGroupNameFieldSize - 1)))
        window.exec();
}

} // namespace vek::properties::ui
