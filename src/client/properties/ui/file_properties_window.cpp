// The file property window; see file_properties_window.h.
#include "client/properties/ui/file_properties_window.h"

#include "client/nsk/file_attributes.h"
#include "client/nsk/nsk_property_windows.h"
#include "client/nsk/ui/dlg_user_open.h"
#include "client/properties/ui/system_properties_window.h"
#include "common/bridge/qt_text.h"
#include "common/window/ui/widget_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vek::properties::ui {

namespace {

// Copies the list's texts in their order, so a combo index matches an index into `list.items`.
QStringList Items(const SecurityList& list)
{
    QStringList items;
    for (const std::string& item : list.items)
        items.append(common::ToQString(item));
    return items;
}

} // namespace

// Builds the General and Security pages and the OK and Cancel buttons, wires the owner button and
// Apply, and installs the Copy and Print report; values arrive later through Logic().Fill and
// Render.
TfrmVekNskFilePrpty::TfrmVekNskFilePrpty(QWidget* owner) : TVekPropertyWindow(owner, "pgcGeneral")
{
    using namespace common::ui;
    setObjectName(QStringLiteral("frmVekNskFilePrpty"));

    tbsGeneral = AddPage("tbsGeneral", QStringLiteral("General"));
    img0 = Picture(tbsGeneral, "IDB_32_NSK_FILE", "img0");
    auto* fields = new QGridLayout;
    txtFileName = ReadOnlyRow(*fields, tbsGeneral, "txtFileName", QStringLiteral("File Name:"));
    txtCode = ReadOnlyRow(*fields, tbsGeneral, "txtCode", QStringLiteral("Code:"));
    txtEof = ReadOnlyRow(*fields, tbsGeneral, "txtEof", QStringLiteral("EOF:"));
    txtModified = ReadOnlyRow(*fields, tbsGeneral, "txtModified", QStringLiteral("Last Modified:"));
    txtState = ReadOnlyRow(*fields, tbsGeneral, "txtState", QStringLiteral("State:"));
    txtType = ReadOnlyRow(*fields, tbsGeneral, "txtType", QStringLiteral("Type:"));
    fields->setColumnStretch(1, 1);
    grpExtents = Named(new QGroupBox(QStringLiteral(" Extents "), tbsGeneral), "grpExtents");
    auto* extents = new QGridLayout(grpExtents);
    txtPrimary = ReadOnlyRow(*extents, grpExtents, "txtPrimary", QStringLiteral("Primary:"));
    txtSecondary = ReadOnlyRow(*extents, grpExtents, "txtSecondary", QStringLiteral("Secondary:"));
    txtMax = ReadOnlyRow(*extents, grpExtents, "txtMax", QStringLiteral("Maximum:"));
    // ReadOnlyRow has just added the Maximum row as the grid's last row, so column 0 of row
    // rowCount() - 1 is its caption; this must run before any other row is added to `extents`.
    // Render hides and shows this label together with txtMax.
    lblMaxExt =
        qobject_cast<QLabel*>(extents->itemAtPosition(extents->rowCount() - 1, 0)->widget());
    lblMaxExt->setObjectName(QStringLiteral("lblMaxExt"));
    extents->setColumnStretch(1, 1);
    auto* generalRight = new QVBoxLayout;
    generalRight->addLayout(fields);
    generalRight->addWidget(grpExtents);
    generalRight->addStretch(1);
    auto* general = new QHBoxLayout(tbsGeneral);
    general->addWidget(img0);
    general->addLayout(generalRight, 1);

    tbsSecurity = AddPage("tbsSecurity", QStringLiteral("Security"));
    img1 = Picture(tbsSecurity, "IDB_32_NSK_FILE", "img1");
    auto* security = new QGridLayout;
    txtOwner = Edit(tbsSecurity, "txtOwner");
    txtOwner->setMaxLength(kOwnerTypedMax);
    cmdOwner = Button(tbsSecurity, "cmdOwner", QStringLiteral("..."));
    cmdOwner->setAutoDefault(false);
    // The button is the width of the text "..." plus 16 pixels of margin.
    cmdOwner->setFixedWidth(cmdOwner->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    auto* ownerRow = new QHBoxLayout;
    ownerRow->addWidget(txtOwner, 1);
    ownerRow->addWidget(cmdOwner);
    security->addWidget(Caption(tbsSecurity, QStringLiteral("&Owner ID:"), txtOwner), 0, 0);
    security->addLayout(ownerRow, 0, 1);
    // The order here (Read, Write, Execute, Purge) must match Lists(), because index i of that
    // array is paired with view.security[i] and SecurityPosition i.
    const std::pair<QComboBox**, std::pair<const char*, const char*>> lists[] = {
        {&cboFileRead, {"cboFileRead", "&Read:"}},
        {&cboFileWrite, {"cboFileWrite", "&Write:"}},
        {&cboFileExecute, {"cboFileExecute", "&Execute:"}},
        {&cboFilePurge, {"cboFilePurge", "&Purge:"}},
    };
    for (const auto& [box, names] : lists) {
        *box = Choices(tbsSecurity, names.first, {});
        // Each list takes the next free grid row: after the owner row, rowCount() is 1, so Read
        // goes to row 1, Write to 2, Execute to 3 and Purge to 4. The Prog ID box then goes to row
        // 5, and the stretch on row 6 keeps the rows packed at the top.
        const int row = security->rowCount();
        security->addWidget(Caption(tbsSecurity, QString::fromLatin1(names.second), *box), row, 0);
        security->addWidget(*box, row, 1);
    }
    chkProgId = Check(tbsSecurity, "chkProgId", QStringLiteral("Prog &ID"));
    security->addWidget(chkProgId, security->rowCount(), 1);
    security->setColumnStretch(1, 1);
    security->setRowStretch(security->rowCount(), 1);
    auto* securityPage = new QHBoxLayout(tbsSecurity);
    securityPage->addWidget(img1);
    securityPage->addLayout(security, 1);

    cmdOK = AddOkButton("cmdOK", QStringLiteral("OK"));
    cmdCancel = AddCancelButton("cmdCancel", QStringLiteral("Cancel"));
    QObject::connect(cmdOwner, &QPushButton::clicked, this, [this] { cmdOwnerClick(); });
    // OK and Apply go through cmdOKClick; its result decides whether the window closes.
    Sheet().OnApply = [this] { return cmdOKClick(); };
    WatchEdits(this);
    // The Security page is the one shown when the window opens.
    Pages()->setCurrentWidget(tbsSecurity);
    // Wide enough for the longest values the host sends, since the window does not resize.
    tbsGeneral->setMinimumWidth(tbsGeneral->fontMetrics().averageCharWidth() * 64);
    // The window takes its layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetHelpContext(kFilePropertiesHelpContext);
    SetReport(
        [this] {
            // Copies the controls first so Copy and Print show the user's edits that have not been
            // sent yet.
            CopyControls();
            return FilePropertiesReport(logic_.View());
        },
        kFileReportWidths);
}

// Same order as the table in the constructor.
std::array<QComboBox*, kSecurityPositions> TfrmVekNskFilePrpty::Lists() const
{
    return {cboFileRead, cboFileWrite, cboFileExecute, cboFilePurge};
}

// The QuietEdits guard lasts for the whole fill, so setting the controls' texts here is not taken
// as the user's edit.
void TfrmVekNskFilePrpty::Render()
{
    using common::ToQString;
    const QuietEdits filling(*this);
    const FileProperties& view = logic_.View();
    setWindowTitle(ToQString(view.caption));
    txtFileName->setText(ToQString(view.fileName));
    txtCode->setText(ToQString(view.code));
    txtEof->setText(ToQString(view.eof));
    txtModified->setText(ToQString(view.modified));
    txtState->setText(ToQString(view.state));
    txtType->setText(ToQString(view.type));
    txtPrimary->setText(ToQString(view.primary));
    txtSecondary->setText(ToQString(view.secondary));
    txtMax->setText(ToQString(view.maximum));
    // The Maximum extent box and its caption are shown or hidden together.
    txtMax->setVisible(view.maximumShown);
    lblMaxExt->setVisible(view.maximumShown);
    txtOwner->setText(ToQString(view.owner));
    txtOwner->setEnabled(view.ownerEnabled);
    cmdOwner->setEnabled(view.ownerEnabled);
    const auto lists = Lists();
    for (std::size_t i = 0; i < kSecurityPositions; ++i) {
        QComboBox* box = lists[i];
        const SecurityList& list = view.security[i];
        // The items are rebuilt only when the count differs, so a later Render with the same lists
        // only moves the selection and the enabled state.
        if (box->count() != static_cast<int>(list.items.size())) {
            box->clear();
            box->addItems(Items(list));
        }
        box->setCurrentIndex(list.selected);
        box->setEnabled(list.enabled);
    }
    chkProgId->setChecked(view.progId);
    chkProgId->setEnabled(view.progIdEnabled);
}

// Pushes the owner text, each list's selected index by position, and the Prog ID flag into the
// logic; it runs before anything that reads the logic's view.
void TfrmVekNskFilePrpty::CopyControls()
{
    logic_.SetOwnerText(common::ToStdString(txtOwner->text()));
    const auto lists = Lists();
    for (std::size_t i = 0; i < kSecurityPositions; ++i)
        logic_.Select(static_cast<SecurityPosition>(i), lists[i]->currentIndex());
    logic_.SetProgId(chkProgId->isChecked());
}

// Does nothing when the node or its engine is missing. The controls are copied first so the
// dialog's filter and initial id come from what is typed now.
void TfrmVekNskFilePrpty::cmdOwnerClick()
{
    nsk::TVekNskFile* node = logic_.Node();
    if (node == nullptr || node->Engine == nullptr)
        return;
    CopyControls();
    nsk::ui::TfrmVekDlgUserOpen select(*node->Engine, this);
    select.SetNodeFilter(logic_.OwnerNodeFilter());
    if (select.Execute(logic_.OwnerInitialId()) != QDialog::Accepted)
        return;
    // On acceptance the logic takes the chosen group and user ids and works out the owner text.
    logic_.OwnerChosen(select.SelectedGroupId, select.SelectedUserId);
    // The choice is the user's edit: it marks the window modified.
    txtOwner->setText(common::ToQString(logic_.View().owner));
}

// Copies the edits, then disables the window while the logic sends them, so the user cannot click
// or edit again during the send.
bool TfrmVekNskFilePrpty::cmdOKClick()
{
    CopyControls();
    setEnabled(false);
    const FileOkOutcome outcome = logic_.cmdOKClick();
    setEnabled(true);
    {
        // The owner text may have been rewritten by the logic; putting it back quietly does not
        // mark the window modified again.
        const QuietEdits normalised(*this);
        txtOwner->setText(common::ToQString(logic_.View().owner));
    }
    // When the owner is what stopped the close, the user is taken to the owner box to correct it.
    if (outcome == FileOkOutcome::StayOnOwner) {
        Pages()->setCurrentWidget(tbsSecurity);
        txtOwner->setFocus();
    }
    // Only the Close outcome lets the window close; any other outcome keeps it open.
    return outcome == FileOkOutcome::Close;
}

void TfrmVekNskFilePrpty::showEvent(QShowEvent* event)
{
    TVekPropertyWindow::showEvent(event);
    // Cancel takes the focus only on the first show; later shows leave the focus where it is.
    if (shown_)
        return;
    shown_ = true;
    cmdCancel->setFocus();
}

void FillFileProperties(TfrmVekNskFilePrpty& window, nsk::TVekNskFile& node)
{
    // Fill must come before Render, because Render shows only the view that Fill produced.
    window.Logic().Fill(node);
    window.Render();
}

void RegisterFilePropertyWindow()
{
    RegisterModalPropertyWindow<TfrmVekNskFilePrpty>(
        nsk::kFilePropertyWindow,
        [](TfrmVekNskFilePrpty& window, nsk::TVekNsk& node, std::span<const std::uint8_t>) {
            // A node that is not a file shows no window. The attribute record is fetched only when
            // the one held is not exactly kFileAttributesSize bytes, and a failed fetch also shows
            // none. The reply span is not used.
            auto* file = dynamic_cast<nsk::TVekNskFile*>(&node);
            if (file == nullptr ||
                (file->Attributes.size() != nsk::kFileAttributesSize && !file->FetchAttributes()))
                return false;
            FillFileProperties(window, *file);
            return true;
        });
}

} // namespace vek::properties::ui
