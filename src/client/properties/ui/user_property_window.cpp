// The user property window; see user_property_window.h.
#include "client/properties/ui/user_property_window.h"

#include "client/nsk/users/user_tree.h"
#include "client/properties/ui/field_rows.h"
#include "common/bridge/qt_text.h"
#include "common/nsk/nsk_names.h"
#include "common/window/ui/widget_parts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace vek::properties::ui {

namespace {

// This is the least width the tab pages are given, in pixels.
constexpr int kMinimumWidth = 460;
// What a title bar holds beside the title: the window's icon and its three buttons.
constexpr int kTitleBarRoom = 4 * 24 + 24;

// The width the window's title needs in the title bar, whose font is as bold as the window
// managers' usually is.
int TitleBarWidth(const QWidget& window)
{
    QFont bold = window.font();
    bold.setBold(true);
    // The title is measured in a bold copy of the window's font, plus 120. A title 300 pixels wide
    // needs 420.
    return QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + kTitleBarRoom;
}

using common::ToQString;

// A group of rows beside a picture.
QGroupBox* PictureGroup(QWidget* owner, const QString& title, QLabel* picture, QGridLayout*& grid)
{
    auto* group = new QGroupBox(title, owner);
    auto* row = new QHBoxLayout(group);
    // The picture is moved into the group, since it was created on the page.
    picture->setParent(group);
    row->addWidget(picture, 0, Qt::AlignTop);
    // The grid is handed back through the reference parameter so the caller can build FieldRows on
    // it.
    grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    row->addLayout(grid, 1);
    return group;
}

// The page is created without a parent; addTab gives it to the tab widget.
QWidget* Page(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    return page;
}

} // namespace

// This window derives from TVekCtxForm rather than the property window base, so it builds its own
// layout and Close button. It holds `engine` by reference, so the engine must outlive it.
TfrmVekUserPrpty::TfrmVekUserPrpty(nsk::NskEngine& engine, QWidget* owner)
    : common::ui::TVekCtxForm(owner), engine_(engine)
{
    setObjectName("frmVekUserPrpty");
    setProperty("helpContext", kUserPropertyHelpContext);
    auto* outer = new QVBoxLayout(this);
    // A fixed-size constraint sizes the window to its tabs and pages.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    pgcPersoPrpty = common::ui::Named(new QTabWidget(this), "pgcPersoPrpty");
    // Every page's tab in sight: the window is as wide as its tabs.
    pgcPersoPrpty->setUsesScrollButtons(false);
    tbsGeneral = MakeGeneral();
    pgcPersoPrpty->addTab(tbsGeneral, "General");

    tbsPersonal = Page("tbsPersonal");
    fraPiIdent = new TfraVekPiId(tbsPersonal);
    (new QVBoxLayout(tbsPersonal))->addWidget(fraPiIdent);
    pgcPersoPrpty->addTab(tbsPersonal, "Personal");

    tbsContactInfo = Page("tbsContactInfo");
    fraPiAddr = new TfraVekPiAddr(tbsContactInfo);
    (new QVBoxLayout(tbsContactInfo))->addWidget(fraPiAddr);
    pgcPersoPrpty->addTab(tbsContactInfo, "Address and Telephone");

    tbsDesc = Page("tbsDesc");
    fraPiNotes = new TfraVekPiNotes(tbsDesc);
    (new QVBoxLayout(tbsDesc))->addWidget(fraPiNotes);
    pgcPersoPrpty->addTab(tbsDesc, "Notes and Remarks");

    tbsSecurity = MakeOss();
    pgcPersoPrpty->addTab(tbsSecurity, "OSS");
    outer->addWidget(pgcPersoPrpty);

    cmdCancel = common::ui::Button(this, "cmdCancel", "Close");
    cmdCancel->setDefault(true);
    outer->addLayout(common::ui::ButtonRow({cmdCancel}));
    // Close rejects the dialog, so exec returns Rejected.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TfrmVekUserPrpty::MakeGeneral()
{
    QWidget* page = Page("tbsGeneral");
    auto* column = new QVBoxLayout(page);
    QGridLayout* grid = nullptr;
    imgUserType = common::ui::Picture(page, "IDB_32_USER", "imgUserType");
    QGroupBox* ident = PictureGroup(page, " User Identification ", imgUserType, grid);
    column->addWidget(ident);
    FieldRows rows(grid);
    txtLogonName = rows.Field(ident, "txtLogonName", "Logon Name:");
    txtUserID = rows.Field(ident, "txtUserID", "ID:");
    txtUserType = rows.Field(ident, "txtUserType", "Type:");
    txtDfltSubVol = rows.Field(ident, "txtDfltSubVol", "Default SubVol:");
    txtLastUpdated = rows.Field(ident, "txtLastUpdated", "Last Updated:");
    // The caption is kept so ShowView can hide it together with its field.
    lblLastUpdated = rows.CaptionOf(txtLastUpdated);
    lblLastUpdated->setObjectName("lblLastUpdated");

    QLabel* picture = common::ui::Picture(page, "IDB_32_GUARDIAN_SECURITY", "imgSecurity");
    // `grid` is reassigned here to the new group's grid; the earlier one stays in the first group.
    QGroupBox* defaults = PictureGroup(page, " Default Security ", picture, grid);
    column->addWidget(defaults);
    FieldRows security(grid);
    txtRead = security.Field(defaults, "txtRead", "Read:");
    txtWrite = security.Field(defaults, "txtWrite", "Write:");
    txtExecute = security.Field(defaults, "txtExecute", "Execute:");
    txtPurge = security.Field(defaults, "txtPurge", "Purge:");
    column->addStretch(1);
    return page;
}

QWidget* TfrmVekUserPrpty::MakeOss()
{
    QWidget* page = Page("tbsSecurity");
    auto* row = new QHBoxLayout(page);
    row->addWidget(common::ui::Picture(page, "IDB_32_USER_OSS", "imgOss"), 0, Qt::AlignTop);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    // Stretch on row 3 keeps the three fields at the top, as long as FieldRows puts them in rows 0
    // to 2.
    grid->setRowStretch(3, 1);
    row->addLayout(grid, 1);
    FieldRows rows(grid);
    txtOssUid = rows.Field(page, "txtOssUid", "UID:");
    txtOssProgName = rows.Field(page, "txtOssProgName", "Initial Program:");
    txtOssDirectory = rows.Field(page, "txtOssDirectory", "Initial Directory:");
    return page;
}

void TfrmVekUserPrpty::ShowView(const TUserPropertyView& view)
{
    setWindowTitle(ToQString(view.Caption));
    // The layout sizes the window to its tabs, which are few for an alias: the pages are made
    // wide enough for the title, and never narrower than the window's least width.
    const QMargins margins = layout()->contentsMargins();
    // With a title that needs 520 pixels and margins of 11 on each side, the least width is 520 -
    // 22 = 498. A short title gives 460 - 22 = 438.
    pgcPersoPrpty->setMinimumWidth(std::max(kMinimumWidth, TitleBarWidth(*this)) - margins.left() -
                                   margins.right());
    common::ui::ShowPicture(imgUserType, view.TypePicture);
    txtLogonName->setText(ToQString(view.LogonName));
    txtUserID->setText(ToQString(view.UserId));
    txtUserType->setText(ToQString(view.TypeText));
    txtDfltSubVol->setText(ToQString(view.DefaultSubvol));
    txtLastUpdated->setText(ToQString(view.LastUpdated));
    txtLastUpdated->setVisible(view.LastUpdatedVisible);
    lblLastUpdated->setVisible(view.LastUpdatedVisible);
    QLineEdit* security[] = {txtRead, txtWrite, txtExecute, txtPurge};
    // Entries fill Read, Write, Execute and Purge in that order, one for each entry in the view.
    for (std::size_t i = 0; i < view.Security.size(); ++i)
        security[i]->setText(ToQString(view.Security[i]));
    txtOssUid->setText(ToQString(view.OssUid));
    txtOssProgName->setText(ToQString(view.OssProgram));
    txtOssDirectory->setText(ToQString(view.OssDirectory));
    // The personnel texts go to the three frames whether or not their pages are then shown.
    PersonnelRecordToFrames(view.Personnel, *fraPiIdent, *fraPiAddr, *fraPiNotes);
    for (QWidget* page : {tbsPersonal, tbsContactInfo, tbsDesc})
        common::ui::ShowPage(*pgcPersoPrpty, pgcPersoPrpty->indexOf(page), view.PersonnelPages);
    // This has to come after the pages' visibility is set, because FormShow chooses by that
    // visibility.
    FormShow();
}

void TfrmVekUserPrpty::FormShow()
{
    const int personal = pgcPersoPrpty->indexOf(tbsPersonal);
    // The window opens on the Personal page when it is visible, else on the first page, General.
    pgcPersoPrpty->setCurrentIndex(pgcPersoPrpty->isTabVisible(personal) ? personal : 0);
}

void TfrmVekUserPrpty::LoadReadOnly(std::string_view system, std::string_view name, bool alias)
{
    // The window is put back on the first page before loading. ShowView then picks the page again
    // through FormShow.
    pgcPersoPrpty->setCurrentIndex(0);
    ShowView(LoadUserPropertyView(engine_, system, name, alias));
}

int TfrmVekUserPrpty::ShowReadOnly(std::string_view system, std::string_view name, bool alias)
{
    LoadReadOnly(system, name, alias);
    return exec();
}

void ShowUserPropertyWindow(nsk::TVekNsk& node)
{
    // A node without an engine opens nothing.
    if (node.Engine == nullptr)
        return;
    // Only a node of type TVekNskUser whose IsAlias is set counts as an alias; every other node is
    // read as a plain user.
    const auto* user = dynamic_cast<const nsk::TVekNskUser*>(&node);
    // The owner is the active window, not ActivePropertyOwner, so a modal dialog in front is not
    // preferred.
    TfrmVekUserPrpty window(*node.Engine, QApplication::activeWindow());
    // The system comes from the node's full name, and the user's name is the node's caption.
    window.ShowReadOnly(common::ExtractSystemName(node.FullName), node.Caption,
                        user != nullptr && user->IsAlias);
}

} // namespace vek::properties::ui
