// The personnel frames of the user window.
#include "client/properties/ui/personnel_frames.h"

#include "client/properties/ui/field_rows.h"
#include "common/bridge/qt_text.h"
#include "common/window/ui/widget_parts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vek::properties::ui {

namespace {

// Returns the box and hands back, through `grid`, a new grid whose column 1 stretches. The grid is
// not attached: the caller either sets it as the box's layout or nests it in another layout.
QGroupBox* Group(QWidget* owner, const QString& title, QGridLayout*& grid)
{
    auto* group = new QGroupBox(title, owner);
    grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    return group;
}

} // namespace

TfraVekPiId::TfraVekPiId(QWidget* parent) : QWidget(parent)
{
    setObjectName("fraPiIdent");
    auto* outer = new QVBoxLayout(this);
    QGridLayout* grid = nullptr;
    QGroupBox* ident = Group(this, " Employee Identification ", grid);
    // Here the grid sits beside the picture, so the box's layout is this row and not the grid.
    auto* row = new QHBoxLayout(ident);
    row->addWidget(common::ui::Picture(ident, "IDB_32_USER_PERSONAL", "imgPersonal"));
    row->addLayout(grid, 1);
    // The boxes are not kept; PersonnelRecordToFrames finds them again by their object names.
    FieldRows fields(grid);
    fields.Field(ident, "txtEeName", "&Full Name:");
    fields.Field(ident, "txtEeNumber", "&Number:");
    fields.Field(ident, "txtJobTitle", "Job &Title:");
    fields.Field(ident, "txtDept", "&Department:");
    fields.Field(ident, "txtTcpIpAddr", "TCP/IP &Address:");
    outer->addWidget(ident);

    // Group makes a fresh grid, so `grid` now points at the contact box's grid and the ident grid
    // keeps its own.
    QGroupBox* contact = Group(this, " Alternate Contact ", grid);
    contact->setLayout(grid);
    // A new FieldRows, so this box's rows start again at 0.
    FieldRows others(grid);
    others.Field(contact, "txtAltName", "&Name:");
    others.Field(contact, "txtAltPhone", "&Telephone:");
    outer->addWidget(contact);
    outer->addStretch(1);
}

TfraVekPiAddr::TfraVekPiAddr(QWidget* parent) : QWidget(parent)
{
    setObjectName("fraPiAddr");
    auto* outer = new QVBoxLayout(this);
    QGridLayout* grid = nullptr;
    QGroupBox* address = Group(this, " Address ", grid);
    address->setLayout(grid);
    FieldRows fields(grid);
    fields.Field(address, "txtLine1", "Line &1:");
    fields.Field(address, "txtLine2", "Line &2:");
    fields.Field(address, "txtCity", "&City:");
    fields.Field(address, "txtStateProv", "&State / Province:");
    fields.Field(address, "txtCountry", "C&ountry:");
    fields.Field(address, "txtPostalCode", "Postal / &ZIP Code:");
    fields.Field(address, "txtEmail", "&Email:");
    outer->addWidget(address);

    QGroupBox* phones = Group(this, " Telephone Numbers ", grid);
    phones->setLayout(grid);
    FieldRows numbers(grid);
    numbers.Field(phones, "txtOffice", "&Office:");
    numbers.Field(phones, "txtHome", "&Home:");
    numbers.Field(phones, "txtPager", "&Pager:");
    numbers.Field(phones, "txtFax", "&Fax:");
    numbers.Field(phones, "txtMobile", "&Mobile:");
    outer->addWidget(phones);
    outer->addStretch(1);
}

TfraVekPiNotes::TfraVekPiNotes(QWidget* parent) : QWidget(parent)
{
    setObjectName("fraPiNotes");
    auto* outer = new QVBoxLayout(this);
    QGridLayout* grid = nullptr;
    QGroupBox* notes = Group(this, " Notes ", grid);
    notes->setLayout(grid);
    FieldRows fields(grid);
    fields.Field(notes, "txtField1", "Field &1:");
    fields.Field(notes, "txtField2", "Field &2:");
    fields.Memo(notes, "memNotes", "&Remarks:");
    // Stretch 1 lets the Notes box, and with it the memo, take the height left over.
    outer->addWidget(notes, 1);
}

// For each index i, kPersonnelFields[i] names the page and the control, and texts[i] goes to that
// control. A field whose page is neither Personal nor AddressAndTelephone goes to the notes frame.
void PersonnelRecordToFrames(const std::array<std::string, kPersonnelFieldCount>& texts,
                             TfraVekPiId& ident, TfraVekPiAddr& addr, TfraVekPiNotes& notes)
{
    for (std::size_t i = 0; i < kPersonnelFieldCount; ++i) {
        const TPersonnelField& field = kPersonnelFields[i];
        // The static_cast gives the nested conditional a common pointer type.
        QWidget* frame = field.page == TPersonnelPage::Personal ? &ident
                         : field.page == TPersonnelPage::AddressAndTelephone
                             ? static_cast<QWidget*>(&addr)
                             : &notes;
        const QString name = QString::fromLatin1(field.control);
        const QString text = common::ToQString(texts[i]);
        // A single-line box is looked for first, then a memo; a name that matches neither in the
        // chosen frame is skipped.
        if (auto* box = frame->findChild<QLineEdit*>(name))
            box->setText(text);
        else if (auto* memo = frame->findChild<QPlainTextEdit*>(name))
            memo->setPlainText(text);
    }
}

} // namespace vek::properties::ui
