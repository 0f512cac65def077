// "Select ID"; see dlg_user_open.h.
#include "client/nsk/ui/dlg_user_open.h"

#include "common/ui/image_library.h"
#include "common/ui/widget_parts.h"
#include "platform/text.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGridLayout>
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

constexpr const char* kImages[] = {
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

std::vector<QIcon> SmallImages()
{
    std::vector<QIcon> icons;
    for (const char* name : kImages)
        icons.emplace_back(common::ui::LoadPicture(name));
    return icons;
}

QString Q(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<int>(text.size()));
}

std::string Latin1(const QString& text)
{
    return text.toLatin1().toStdString();
}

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
    State validate(QString& input, int&) const override
    {
        return input.size() <= max_ ? Acceptable : Invalid;
    }

private:
    int max_;
};

// Holds the hourglass for its life.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TfrmVekDlgUserOpen::TfrmVekDlgUserOpen(NskEngine& engine, QWidget* owner)
    : common::ui::TVekCtxForm(owner), engine_(engine)
{
    NskBrowseOptions().GroupFilter.reset();
    NskBrowseOptions().CancelRequested = false;
    OnBeep = [] { QApplication::beep(); };
    setObjectName("frmVekDlgUserOpen");
    setWindowTitle("Select ID");
    setProperty("helpContext", kSelectIdHelpContext);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    BuildWidgets();
    resize(568, 370);
}

TfrmVekDlgUserOpen::~TfrmVekDlgUserOpen()
{
    model_.Show(nullptr);
}

void TfrmVekDlgUserOpen::BuildWidgets()
{
    const std::vector<QIcon> images = SmallImages();
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    cboNskRoot = Named(new TNskPathCombo(this), "cboNskRoot");
    lblLookIn = Named(Caption(this, "&Look in:", cboNskRoot), "lblLookIn");
    top->addWidget(lblLookIn);
    top->addWidget(cboNskRoot, 1);

    auto* bar = Named(new QToolBar(this), "tbMain");
    bar->setIconSize(QSize(16, 16));
    actRefresh = new QAction(images[kUserImageRefresh], "Refresh", this);
    actRefresh->setObjectName("actRefresh");
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    actRefresh->setShortcutContext(Qt::WindowShortcut);
    addAction(actRefresh);
    actProperties = new QAction("P&roperties", this);
    actProperties->setObjectName("actProperties");
    actProperties->setToolTip("Properties");
    actProperties->setEnabled(false);
    actOpen = new QAction("&Open", this);
    actOpen->setObjectName("actOpen");

    const auto tool = [&](const char* name) {
        auto* b = Named(new QToolButton(bar), name);
        b->setAutoRaise(true);
        return b;
    };
    tbbUp = tool("tbbUp");
    tbbUp->setIcon(images[kUserImageUpDir]);
    tbbUp->setToolTip("Up One Level");
    tbbUp->setEnabled(false);
    tbbRefresh = tool("tbbRefresh");
    tbbRefresh->setDefaultAction(actRefresh);
    tbbViews = tool("tbbViews");
    tbbViews->setIcon(images[kUserImageViews]);
    tbbViews->setToolTip("Views");
    auto* views = new QMenu(tbbViews);
    auto* viewGroup = new QActionGroup(views);
    mnuList = views->addAction("&List");
    mnuDetails = views->addAction("&Details");
    for (QAction* a : {mnuList, mnuDetails}) {
        a->setCheckable(true);
        viewGroup->addAction(a);
    }
    mnuList->setObjectName("mnuList");
    mnuDetails->setObjectName("mnuDetails");
    mnuDetails->setChecked(true);
    tbbViews->setMenu(views);
    tbbViews->setPopupMode(QToolButton::MenuButtonPopup);
    tbbTools = tool("tbbTools");
    tbbTools->setText("Tools");
    tbbTools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* tools = new QMenu(tbbTools);
    tools->addAction(actProperties);
    tbbTools->setMenu(tools);
    tbbTools->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(tbbUp);
    bar->addWidget(tbbRefresh);
    bar->addSeparator();
    bar->addWidget(tbbViews);
    bar->addWidget(tbbTools);
    top->addWidget(bar);
    outer->addLayout(top);

    lvMain = Named(new TNskListViews(this), "lvMain");
    lvMain->SetImages(images, NskColumnModel::kImageIndexRole);
    lvMain->SetModel(&model_);
    outer->addWidget(lvMain, 1);

    auto* bottom = new QGridLayout;
    cboIdentifier = Named(new common::ui::TVekCtxComboBox(this), "cboIdentifier");
    cboIdentifier->setEditable(true);
    cboIdentifier->setInsertPolicy(QComboBox::NoInsert);
    cboIdentifier->setCtxLocation("nskCache");
    cboIdentifier->setCtxLabel("cboIdentifier");
    cboIdentifier->setCtxMaxEntries(32);
    cboIdentifier->lineEdit()->setValidator(new TypedLength(kIdentifierTypedMax, cboIdentifier));
    lblIdentifier = Named(Caption(this, "&ID:", cboIdentifier), "lblIdentifier");
    cmdOk = Button(this, "cmdOk", "OK");
    cmdOk->setDefault(true);
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    bottom->addWidget(lblIdentifier, 0, 0);
    bottom->addWidget(cboIdentifier, 0, 1);
    bottom->addWidget(cmdOk, 0, 2);
    bottom->addWidget(cmdCancel, 1, 2);
    bottom->setColumnStretch(1, 1);
    outer->addLayout(bottom);

    connect(cboNskRoot, &QComboBox::activated, this, [this](int index) {
        if (!syncing_)
            LoadEntry(index, false);
    });
    connect(actRefresh, &QAction::triggered, this, [this] {
        if (!loading_)
            cboNskRootChange(true);
    });
    connect(tbbUp, &QToolButton::clicked, this, [this] { UpOneLevel(); });
    connect(tbbViews, &QToolButton::clicked, this, [this] {
        (lvMain->Style() == TNskListViews::ViewStyle::Details ? mnuList : mnuDetails)->trigger();
    });
    connect(mnuList, &QAction::triggered, this,
            [this] { lvMain->SetViewStyle(TNskListViews::ViewStyle::List); });
    connect(mnuDetails, &QAction::triggered, this,
            [this] { lvMain->SetViewStyle(TNskListViews::ViewStyle::Details); });
    connect(actProperties, &QAction::triggered, this, [this] { ShowItemProperties(); });
    connect(actOpen, &QAction::triggered, this, [this] { cmdOkClick(); });
    connect(lvMain, &TNskListViews::currentRowChanged, this, [this](int row) { ItemChanged(row); });
    connect(lvMain, &TNskListViews::rowActivated, this, [this](int row) { ItemActivated(row); });
    connect(lvMain, &TNskListViews::rowMenuRequested, this, [this](int row, const QPoint& at) {
        if (row < 0)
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
    return current_ >= 0 && current_ < static_cast<int>(path_.entries.size())
               ? path_.entries[static_cast<std::size_t>(current_)]
               : nullptr;
}

TVekNsk* TfrmVekDlgUserOpen::CurrentItemNode() const
{
    return model_.NodeAt(lvMain->CurrentRow());
}

void TfrmVekDlgUserOpen::SetNodeFilter(std::string_view system)
{
    NodeFilter = NodeFilterOf(system);
    if (!showing_ || !root_)
        return;
    NskBrowseOptions().NodeFilter = NodeFilter;
    LoadEntry(0, true);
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
    if (!HistoryLabel.empty()) {
        cboIdentifier->setCtxLabel(Q(HistoryLabel));
        cboIdentifier->LoadHistory();
    }
    TBrowseScope scope(NskBrowseOptions(), Options, NodeFilter);
    if (!root_) {
        root_ = std::make_unique<TVekNskMyUsers>(&engine_);
        path_.entries = {root_.get()};
        current_ = 0;
    }
    LoadEntry(0, false);
    if (!SpecNode.empty())
        Preselect(id);

    // Centred on its owner until FORM.ctx has a place of its own for it.
    if (const QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    LoadCtx();
    lvMain->CurrentView()->setFocus(); // the list is browsed by keyboard from the start
    showing_ = true;
    const int result = exec();
    showing_ = false;
    SaveCtx();
    if (result == QDialog::Accepted && !HistoryLabel.empty()) {
        cboIdentifier->AddHistoryEntry();
        cboIdentifier->SaveHistory();
    }
    return result;
}

void TfrmVekDlgUserOpen::SetFormEnabled(bool on)
{
    // Cancel stays live while a list loads; an "ID:" box its caller disabled stays disabled.
    if (!on)
        identifierEnabled_ = cboIdentifier->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{cboNskRoot, tbbUp, tbbRefresh, tbbViews,
                                                      tbbTools, lvMain, cmdOk})
        w->setEnabled(on);
    cboIdentifier->setEnabled(on && identifierEnabled_);
    if (on)
        tbbUp->setEnabled(CurrentNode() && CurrentNode()->Level > 0);
}

void TfrmVekDlgUserOpen::SyncPathBox()
{
    syncing_ = true;
    cboNskRoot->clear();
    const std::vector<QIcon> images = SmallImages();
    for (TVekNsk* node : path_.entries) {
        const QIcon icon =
            node->ImageIndex >= 0 && node->ImageIndex < static_cast<int>(images.size())
                ? images[static_cast<std::size_t>(node->ImageIndex)]
                : QIcon();
        cboNskRoot->InsertEntry(-1, icon, Q(node->Caption), node->Level, node);
    }
    cboNskRoot->setCurrentIndex(current_);
    syncing_ = false;
}

void TfrmVekDlgUserOpen::cboNskRootChange(bool refresh)
{
    LoadEntry(current_, refresh);
}

void TfrmVekDlgUserOpen::LoadEntry(int index, bool refresh, const TVekNsk* reselect)
{
    if (index < 0 || index >= static_cast<int>(path_.entries.size()) || loading_)
        return;
    TVekNsk* node = path_.entries[static_cast<std::size_t>(index)];
    WaitCursor hourglass;
    // Disabling the form moves the focus away; it comes back where it was once the list is in.
    QWidget* focused = focusWidget();
    loading_ = true;
    SetFormEnabled(false);
    cmdCancel->setEnabled(true);
    model_.Show(nullptr);
    path_.TrimAfter(index);
    try {
        if (refresh)
            node->Refresh();
        else
            node->LoadChildren();
    } catch (const std::exception&) {
        // What loaded before the failure is shown.
    }
    if (node->Level == 0)
        path_.InsertRootChildren(index);
    current_ = path_.KeepPath(path_.IndexOf(node));
    SyncPathBox();
    model_.Show(node);
    lvMain->ApplyColumnWidths(NskColumnModel::kColumnWidthRole);
    lvMain->SortBy(0, true);
    lvMain->SelectRow(-1);
    if (model_.rowCount() > 0) {
        int row = 0;
        if (reselect)
            for (int r = 0; r < model_.rowCount(); ++r)
                if (model_.NodeAt(r) == reselect)
                    row = r;
        lvMain->SelectRow(row);
    }
    actProperties->setEnabled(false);
    if (CurrentItemNode())
        actProperties->setEnabled(CurrentItemNode()->CanShowProperties());
    loading_ = false;
    cmdCancel->setEnabled(true);
    SetFormEnabled(true);
    if (focused && lvMain->isAncestorOf(focused))
        lvMain->CurrentView()->setFocus();
    else if (focused && focused->isEnabled())
        focused->setFocus();
}

void TfrmVekDlgUserOpen::OpenNode(TVekNsk* node)
{
    if (!node)
        return;
    LoadEntry(path_.Open(node, current_), false);
}

void TfrmVekDlgUserOpen::UpOneLevel()
{
    TVekNsk* left = CurrentNode();
    const int up = path_.Up(current_);
    if (up >= 0)
        LoadEntry(up, false, left);
}

void TfrmVekDlgUserOpen::ItemChanged(int row)
{
    TVekNsk* node = model_.NodeAt(row);
    actProperties->setEnabled(node && node->CanShowProperties());
    if (node)
        cboIdentifier->setEditText(Q(node->FullName));
}

void TfrmVekDlgUserOpen::ItemActivated(int row)
{
    TVekNsk* node = model_.NodeAt(row);
    if (!node || loading_)
        return;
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
    OpenNode(node);
}

void TfrmVekDlgUserOpen::ShowItemProperties()
{
    TVekNsk* node = CurrentItemNode();
    if (!node || !node->CanShowProperties())
        return;
    const int row = lvMain->CurrentRow();
    node->ShowProperties();
    model_.Show(CurrentNode()); // the item's caption and columns again
    lvMain->SelectRow(row);
}

bool TfrmVekDlgUserOpen::SelectItemByCaption(std::string_view caption)
{
    const std::string wanted(platform::TrimView(caption));
    for (int r = 0; r < model_.rowCount(); ++r) {
        const TVekNsk* node = model_.NodeAt(r);
        if (node && platform::TrimView(node->Caption) == wanted) {
            lvMain->SelectRow(r);
            return true;
        }
    }
    return false;
}

bool TfrmVekDlgUserOpen::SelectItemByColumn(int column, std::string_view text)
{
    const std::string wanted = platform::UpperCase(platform::TrimView(text));
    for (int r = 0; r < model_.rowCount(); ++r) {
        TVekNsk* node = model_.NodeAt(r);
        if (node &&
            platform::UpperCase(platform::TrimView(node->GetColumnText(column - 1))) == wanted) {
            lvMain->SelectRow(r);
            return true;
        }
    }
    return false;
}

void TfrmVekDlgUserOpen::Preselect(std::string_view id)
{
    if (!SelectItemByCaption(SpecNode))
        return;
    TResolvedId found;
    if (!Resolve(id, kIdGroupAllowed | kIdMustExist, found))
        return;
    OpenNode(CurrentItemNode());
    if (found.alias) {
        if (SelectItemByCaption("Aliases")) {
            OpenNode(CurrentItemNode());
            SelectItemByCaption(SpecRest);
        }
        return;
    }
    if (!SelectItemByCaption("Users"))
        return;
    OpenNode(CurrentItemNode());
    if (found.group < 0 || !SelectItemByColumn(1, Digits3(found.group)))
        return;
    OpenNode(CurrentItemNode());
    if (found.user >= 0)
        SelectItemByColumn(2, Digits3(found.user));
}

bool TfrmVekDlgUserOpen::Resolve(std::string_view id, std::uint8_t options, TResolvedId& out)
{
    EngineIdHost host(engine_);
    return ResolveIdSpec(id, options, out, host, engine_.Busy());
}

void TfrmVekDlgUserOpen::cmdOkClick()
{
    if (loading_)
        return;
    setEnabled(false);
    TSelectedId selected;
    const TOkOutcome outcome = SelectIdOk(
        Latin1(cboIdentifier->currentText()), Options, SpecNode, NodeFilter, engine_.HomeNode(),
        [this](std::string_view id, std::uint8_t options, TResolvedId& out) {
            return Resolve(id, options, out);
        },
        selected);
    setEnabled(true);
    if (outcome == TOkOutcome::Beep) {
        if (OnBeep)
            OnBeep();
        return;
    }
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
    if (loading_) {
        // The load ends when the page on its way arrives; the dialog stays open.
        NskBrowseOptions().CancelRequested = true;
        cmdCancel->setEnabled(false);
        return;
    }
    QDialog::reject();
}

} // namespace vek::nsk::ui
