// "Select ID"; see dlg_user_open.h.
#include "client/nsk/ui/dlg_user_open.h"

#include "common/bridge/qt_text.h"
#include "common/window/ui/widget_parts.h"
#include "platform/text/text.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <cstdio>

namespace vek::nsk::ui {

namespace {

using common::ui::Button;
using common::ui::Caption;
using common::ui::Named;

// Picture names handed to LoadNskPictures in BuildWidgets to get the browser's images.
constexpr const char* kUserOpenImages[] = {
    "IDB_16_UPDIR",
    "IDB_16_REFRESH",
    "IDB_16_VIEWS",
    "IDB_16_NSK_NEIGHBORHOOD",
    "IDB_16_NSK_SYSTEM",
    "IDB_16_ALIASES",
    "IDB_16_ALIAS",
    "IDB_16_USERS",
    "IDB_16_GROUP",
    "IDB_16_USER",
    "IDB_16_FILESHARING_GROUP",
};

// Host texts (names, identifiers) are 8-bit; the boxes show them as Latin-1.
using common::FromHostText;
using common::ToHostText;

// Zero-pads to at least three digits: 7 gives "007", 42 gives "042", 1234 stays "1234". Preselect
// calls it only with a group or user number of zero or more.
std::string Digits3(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.3d", n);
    return text;
}

// Limits what the user types; a full name the list puts into the box (an alias can be longer)
// is not cut.
class TypedLength final : public QValidator {
public:
    TypedLength(int max, QObject* parent) : QValidator(parent), max_(max) {}
    // Only the length is checked, and Intermediate is never returned, so with a limit of 36 a 37th
    // typed character is refused outright.
    State validate(QString& input, int&) const override
    {
        return input.size() <= max_ ? Acceptable : Invalid;
    }

private:
    int max_;
};

} // namespace

TfrmVekDlgUserOpen::TfrmVekDlgUserOpen(NskEngine& engine, QWidget* owner)
    : common::ui::TVekCtxForm(owner), engine_(engine)
{
    NskBrowseOptions().GroupFilter.reset();
    NskBrowseOptions().CancelRequested = false;
    // Callers may replace this before Execute; cmdOkClick calls it only when it is set.
    OnBeep = [] { QApplication::beep(); };
    setObjectName("frmVekDlgUserOpen");
    setWindowTitle("Select ID");
    setProperty("helpContext", kSelectIdHelpContext);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    BuildWidgets();
    // The dialog's starting size; it can be maximized.
    resize(568, 370);
}

TfrmVekDlgUserOpen::~TfrmVekDlgUserOpen()
{
    // The tree in root_ is freed before the base destructor deletes the browser, so the list's
    // model is emptied first and holds no node of that tree when it goes.
    browser->Model().Show(nullptr);
}

void TfrmVekDlgUserOpen::BuildWidgets()
{
    auto* outer = new QVBoxLayout(this);
    MakeBrowser(*this, *outer, LoadNskPictures(kUserOpenImages), kUserImageUpDir, kUserImageRefresh,
                kUserImageViews);

    actProperties = new QAction("P&roperties", this);
    actProperties->setObjectName("actProperties");
    actProperties->setToolTip("Properties");
    // Enabled only by AfterLoad or ItemChanged, when the current item can show properties.
    actProperties->setEnabled(false);
    actOpen = new QAction("&Open", this);
    actOpen->setObjectName("actOpen");
    browser->mnuTools->addAction(actProperties);

    cboIdentifier = NskHistoryBox(*this, "cboIdentifier");
    // The validator is parented to the combo box, which owns and frees it.
    cboIdentifier->lineEdit()->setValidator(new TypedLength(kIdentifierTypedMax, cboIdentifier));
    lblIdentifier = Named(Caption(this, "&ID:", cboIdentifier), "lblIdentifier");
    cmdOk = Button(this, "cmdOk", "OK");
    // Enter in the dialog presses OK.
    cmdOk->setDefault(true);
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    outer->addLayout(NskChoiceRows(lblIdentifier, cboIdentifier, cmdOk, cmdCancel));
    browser->ChainTabOrder({cboIdentifier, cmdOk, cmdCancel});

    // The 4.103 loaders keep input flowing, so Cancel stays live while a list loads.
    browser->OnLoading = [this](bool loading) {
        if (loading)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        // SetFormEnabled covers only OK and the "ID:" box; the browser disables its own controls
        // while it loads.
        SetFormEnabled(!loading);
        cmdCancel->setEnabled(true);
        // Every OnLoading(true) pushes a wait cursor, so each load must end with OnLoading(false)
        // to pop it again.
        if (!loading)
            QApplication::restoreOverrideCursor();
    };
    // LoadEntry may have selected a row, which decides whether Properties is offered.
    browser->AfterLoad = [this](TVekNsk&) {
        TVekNsk* item = CurrentItemNode();
        actProperties->setEnabled(item && item->CanShowProperties());
    };

    connect(actProperties, &QAction::triggered, this, [this] { ShowItemProperties(); });
    connect(actOpen, &QAction::triggered, this, [this] { cmdOkClick(); });
    connect(browser, &TNskBrowser::ItemChanged, this, [this](TVekNsk* node) { ItemChanged(node); });
    connect(browser, &TNskBrowser::ItemActivated, this,
            [this](TVekNsk* node) { ItemActivated(node); });
    connect(browser, &TNskBrowser::ItemMenuRequested, this,
            [this](TVekNsk* node, const QPoint& at) {
                // A right click on empty space shows no menu.
                if (!node)
                    return;
                QMenu menu(this);
                menu.addAction(actProperties);
                menu.exec(at);
            });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOkClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TVekNsk* TfrmVekDlgUserOpen::CurrentNode() const
{
    return browser->CurrentNode();
}

TVekNsk* TfrmVekDlgUserOpen::CurrentItemNode() const
{
    return browser->CurrentItemNode();
}

void TfrmVekDlgUserOpen::SetNodeFilter(std::string_view system)
{
    NodeFilter = NodeFilterOf(system);
    // The filter is always stored for the next Execute, but only a running dialog with a tree
    // pushes it into the browse options and reloads entry 0 from the host.
    if (!showing_ || !root_)
        return;
    NskBrowseOptions().NodeFilter = NodeFilter;
    browser->LoadEntry(0, true);
}

int TfrmVekDlgUserOpen::ExecuteInGroup(std::string_view id, std::uint16_t group)
{
    NskBrowseOptions().GroupFilter = group;
    return Execute(id);
}

int TfrmVekDlgUserOpen::Execute(std::string_view id)
{
    const TIdSpec parts = SplitIdSpec(id);
    SpecNode = parts.node;
    SpecRest = parts.rest;
    LoadNskHistory(*cboIdentifier, HistoryLabel);
    // The scope object lives until return, so whatever it applies holds through ExecNskDialog as
    // well.
    TBrowseScope scope(NskBrowseOptions(), Options, NodeFilter);
    // The tree is made on the first Execute only; a later Execute of the same dialog browses the
    // same tree.
    if (!root_) {
        root_ = std::make_unique<TVekNskMyUsers>(&engine_);
        browser->SetRoot(root_.get());
    }
    // Entry 0 is the root; false loads its children without asking the host again to refresh them.
    browser->LoadEntry(0, false);
    // Preselection is tried only when the spec names a system.
    if (!SpecNode.empty())
        Preselect(id);

    lvMain->CurrentView()->setFocus(); // the list is browsed by keyboard from the start
    // Lets SetNodeFilter reload the list only while the dialog is on screen.
    showing_ = true;
    const int result = ExecNskDialog(*this, *cboIdentifier, HistoryLabel);
    showing_ = false;
    return result;
}

void TfrmVekDlgUserOpen::SetFormEnabled(bool on)
{
    // An "ID:" box its caller disabled stays disabled.
    if (!on)
        identifierEnabled_ = cboIdentifier->isEnabled();
    cmdOk->setEnabled(on);
    cboIdentifier->setEnabled(on && identifierEnabled_);
}

void TfrmVekDlgUserOpen::cboNskRootChange(bool refresh)
{
    browser->LoadEntry(browser->CurrentEntry(), refresh);
}

void TfrmVekDlgUserOpen::ItemChanged(TVekNsk* node)
{
    // Selecting a node overwrites whatever was typed with the node's full name.
    actProperties->setEnabled(node && node->CanShowProperties());
    if (node)
        cboIdentifier->setEditText(FromHostText(node->FullName));
}

void TfrmVekDlgUserOpen::ItemActivated(TVekNsk* node)
{
    if (!node)
        return;
    // A user closes the dialog through OK; a group does so only with kIdGroupOnly, otherwise it is
    // opened like any other folder.
    if (dynamic_cast<TVekNskUser*>(node)) {
        cmdOkClick();
        return;
    }
    if (dynamic_cast<TVekNskUserGroup*>(node) || dynamic_cast<TVekNskFSGroup*>(node)) {
        if (Options & kIdGroupOnly) {
            cmdOkClick();
            return;
        }
    }
    browser->OpenNode(node);
}

void TfrmVekDlgUserOpen::ShowItemProperties()
{
    TVekNsk* node = CurrentItemNode();
    if (!node || !node->CanShowProperties())
        return;
    node->ShowProperties();
    browser->ReshowList(node); // the item's caption and columns again
}

bool TfrmVekDlgUserOpen::SelectItemByCaption(std::string_view caption)
{
    // Both sides are trimmed; the match is case-sensitive.
    const std::string wanted(platform::TrimView(caption));
    return browser->SelectCaption(
        [&](TVekNsk& node) { return platform::TrimView(node.Caption) == wanted; });
}

bool TfrmVekDlgUserOpen::SelectItemByColumn(int column, std::string_view text)
{
    // Case-insensitive. `column` counts from 1 while GetColumnText counts from 0, so column 1
    // compares GetColumnText(0).
    const std::string wanted = platform::UpperCase(platform::TrimView(text));
    return browser->SelectCaption([&](TVekNsk& node) {
        return platform::UpperCase(platform::TrimView(node.GetColumnText(column - 1))) == wanted;
    });
}

// Walks the list down to the spec: the system by caption, then either "Aliases" and the alias
// name, or "Users", the group by its three-digit number in column 1 and the user in column 2. Each
// step that finds nothing stops the walk where it is, without an error.
void TfrmVekDlgUserOpen::Preselect(std::string_view id)
{
    if (!SelectItemByCaption(SpecNode))
        return;
    TResolvedId found;
    // The id is checked on the host before the system is opened; if it does not exist, the system
    // stays selected but unopened.
    if (!Resolve(id, kIdGroupAllowed | kIdMustExist, found))
        return;
    browser->OpenNode(CurrentItemNode());
    if (found.alias) {
        if (SelectItemByCaption("Aliases")) {
            browser->OpenNode(CurrentItemNode());
            SelectItemByCaption(SpecRest);
        }
        return;
    }
    if (!SelectItemByCaption("Users"))
        return;
    browser->OpenNode(CurrentItemNode());
    if (found.group < 0 || !SelectItemByColumn(1, Digits3(found.group)))
        return;
    browser->OpenNode(CurrentItemNode());
    if (found.user >= 0)
        SelectItemByColumn(2, Digits3(found.user));
}

bool TfrmVekDlgUserOpen::Resolve(std::string_view id, std::uint8_t options, TResolvedId& out)
{
    EngineIdHost host(engine_);
    // engine_.Busy() is passed through with the host adapter.
    return ResolveIdSpec(id, options, out, host, engine_.Busy());
}

void TfrmVekDlgUserOpen::cmdOkClick()
{
    // OK is ignored while a list loads.
    if (Loading())
        return;
    // The whole dialog is disabled while the host checks the text, so OK cannot be pressed again
    // meanwhile.
    setEnabled(false);
    TSelectedId selected;
    const TOkOutcome outcome = SelectIdOk(
        ToHostText(cboIdentifier->currentText()), Options, SpecNode, NodeFilter, engine_.HomeNode(),
        [this](std::string_view id, std::uint8_t options, TResolvedId& out) {
            return Resolve(id, options, out);
        },
        selected);
    setEnabled(true);
    // A refused choice leaves the dialog open and the Selected fields as they were.
    if (outcome == TOkOutcome::Beep) {
        if (OnBeep)
            OnBeep();
        return;
    }
    // Any outcome other than Beep copies the result and closes the dialog.
    SelectedNode = selected.node;
    SelectedName = selected.name;
    SelectedUserId = selected.userId;
    SelectedGroupId = selected.groupId;
    SelectedIsAlias = selected.isAlias;
    IdsKnown = selected.idsKnown;
    accept();
}

void TfrmVekDlgUserOpen::reject()
{
    // Escape also comes here through QDialog. Cancel is disabled so a second press does nothing
    // until the load ends.
    if (Loading()) {
        // The load ends when the page on its way arrives; the dialog stays open.
        NskBrowseOptions().CancelRequested = true;
        cmdCancel->setEnabled(false);
        return;
    }
    QDialog::reject();
}

} // namespace vek::nsk::ui
