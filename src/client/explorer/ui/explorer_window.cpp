// The explorer window; see explorer_window.h.
#include "client/explorer/ui/explorer_window.h"

#include "client/explorer/ui/window_disabled.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/toolbar_options.h"
#include "common/window/ui/widget_parts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

namespace vek::explorer {
namespace {

// Cold and hot pictures of the tool buttons, by button image index.
constexpr const char* kToolImages[][2] = {
    {"IDB_20G_UPDIR", "IDB_20_UPDIR"},
    {"IDB_20G_REFRESH", "IDB_20_REFRESH"},
    {"IDB_20G_DELETE", "IDB_20_DELETE"},
    {"IDB_20G_VEK_APP_NEW_SESSION", "IDB_20_VEK_APP_NEW_SESSION"},
    {"IDB_20G_PRINT", "IDB_20_PRINT"},
    {"IDB_20G_PROPERTIES", "IDB_20_PROPERTIES"},
    {"IDB_20G_VIEWS", "IDB_20_VIEWS"},
    {"IDB_20G_VIEW_TREE", "IDB_20_VIEW_TREE"},
};
enum ToolImage { kImgUp, kImgRefresh, kImgDelete, kImgNew, kImgPrint, kImgProperties, kImgView };

QIcon ToolIcon(int image)
{
    return common::ui::ToolbarIcon(common::ui::LoadPicture(kToolImages[image][0]),
                                   common::ui::LoadPicture(kToolImages[image][1]));
}

// The list's views, able to say whether an in-place edit runs.
template <class View>
class ListViewOf : public View {
public:
    using View::View;
    bool Editing() const { return this->state() == QAbstractItemView::EditingState; }
};
using DetailsView = ListViewOf<QTreeView>;
using IconsView = ListViewOf<QListView>;

bool Editing(QObject* view)
{
    if (auto* d = dynamic_cast<DetailsView*>(view))
        return d->Editing();
    if (auto* i = dynamic_cast<IconsView*>(view))
        return i->Editing();
    return false;
}

// The in-place editor of a caption, made only when the item's node allows the edit.
class CaptionDelegate : public QStyledItemDelegate {
public:
    CaptionDelegate(ExplorerListModel& list, QObject* parent)
        : QStyledItemDelegate(parent), list_(list)
    {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        TVekShellNode* item = index.column() == 0 ? list_.NodeAt(index.row()) : nullptr;
        bool allow = true;
        if (item)
            item->ItemEditing(parent, item, allow);
        return item && allow ? QStyledItemDelegate::createEditor(parent, option, index) : nullptr;
    }

    // A text cut short by its column ends in "…" (the view's elision); its tooltip shows it
    // whole. A text that fits has no tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        if (sizeHint(option, index).width() > view->visualRect(index).width())
            QToolTip::showText(event->globalPos(),
                               common::ui::PlainToolTip(index.data(Qt::DisplayRole).toString()),
                               view, view->visualRect(index));
        else
            QToolTip::hideText();
        return true;
    }

private:
    ExplorerListModel& list_;
};

QAction* Named(QAction* action, const char* name)
{
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

TfrmVekExplorer::TfrmVekExplorer(QWidget* owner)
    : TVekCtxFormOf<QMainWindow>(owner), model_(std::make_unique<ExplorerModel>()),
      tree_(std::make_unique<ExplorerTreeModel>(*model_)),
      list_(std::make_unique<ExplorerListModel>(*model_))
{
    setObjectName(QStringLiteral("frmVekExplorer"));
    setWindowTitle(QStringLiteral("VEK Explorer"));
    resize(689, 480);
    model_->SetImageSource([this](int i) -> QVariant {
        QIcon icon;
        if (i >= 0 && static_cast<std::size_t>(i) < small_.size())
            icon.addPixmap(small_[static_cast<std::size_t>(i)]);
        if (i >= 0 && static_cast<std::size_t>(i) < large_.size())
            icon.addPixmap(large_[static_cast<std::size_t>(i)]);
        return icon.isNull() ? QVariant() : QVariant(icon);
    });
    BuildMenus();
    BuildToolBar();
    BuildPanes();
    toolbarOptions_ = std::make_unique<common::ui::TToolBarOptions>(*mnuView, *cb, *tb);
    Connect();
    OnCtxLoad = [this](QWidget&, platform::IniDocument& ini) { VekCtxFormCtxLoad(ini); };
    OnCtxSave = [this](QWidget&, platform::IniDocument& ini) { VekCtxFormCtxSave(ini); };
    SetViewStyle(ViewStyle::Details);
}

TfrmVekExplorer::~TfrmVekExplorer()
{
    // The views stop reporting to the window and let go of the models before the nodes go.
    for (QObject* watched : std::initializer_list<QObject*>{
             tvMain->viewport(), lvDetails, lvDetails->viewport(), lvIcons, lvIcons->viewport()})
        watched->removeEventFilter(this);
    tvMain->setModel(nullptr);
    lvIcons->setModel(nullptr);
    lvDetails->setModel(nullptr);
    model_->Clear();
}

void TfrmVekExplorer::BuildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileNew = Named(mnuFile->addAction(QStringLiteral("&New")), "mnuFileNew");
    mnuFileDelete = Named(mnuFile->addAction(QStringLiteral("&Delete")), "mnuFileDelete");
    mnuFileProperties =
        Named(mnuFile->addAction(QStringLiteral("P&roperties...")), "mnuFileProperties");
    mnuFile->addSeparator();
    mnuFilePrint = Named(mnuFile->addAction(QStringLiteral("&Print...")), "mnuFilePrint");
    mnuFilePrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFile->addSeparator();
    mnuFileClose = Named(mnuFile->addAction(QStringLiteral("Close")), "mnuFileClose");
    for (QAction* a : {mnuFileNew, mnuFileDelete, mnuFileProperties, mnuFilePrint})
        a->setEnabled(false);

    mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuView->addSeparator();
    QMenu* listView = mnuView->addMenu(QStringLiteral("List View"));
    viewGroup_ = new QActionGroup(this);
    mnuViewLargeIcons =
        Named(listView->addAction(QStringLiteral("Lar&ge Icons")), "mnuViewLargeIcons");
    mnuViewSmallIcons =
        Named(listView->addAction(QStringLiteral("S&mall Icons")), "mnuViewSmallIcons");
    mnuViewList = Named(listView->addAction(QStringLiteral("&List")), "mnuViewList");
    mnuViewDetails = Named(listView->addAction(QStringLiteral("&Details")), "mnuViewDetails");
    mnuViewTree = Named(mnuView->addAction(QStringLiteral("Tree")), "mnuViewTree");
    mnuViewTree->setCheckable(true);
    mnuViewTree->setChecked(true);
    mnuView->addSeparator();
    mnuViewUpOne = Named(mnuView->addAction(QStringLiteral("&Up One Level")), "mnuViewUpOne");
    mnuViewUpOne->setEnabled(false);
    mnuViewRefresh = Named(mnuView->addAction(QStringLiteral("&Refresh")), "mnuViewRefresh");
    mnuViewRefresh->setShortcut(QKeySequence(Qt::Key_F5));

    mnuIcon = new QMenu(this);
    mnuIcon->setObjectName(QStringLiteral("mnuIcon"));
    popupViewGroup_ = new QActionGroup(this);
    pumLargeIcons = Named(mnuIcon->addAction(QStringLiteral("Lar&ge Icons")), "pumLargeIcons");
    pumSmallIcons = Named(mnuIcon->addAction(QStringLiteral("S&mall Icons")), "pumSmallIcons");
    pumList = Named(mnuIcon->addAction(QStringLiteral("&List")), "pumList");
    pumDetails = Named(mnuIcon->addAction(QStringLiteral("&Details")), "pumDetails");
    pumTreeSep = mnuIcon->addSeparator();
    pumTreeSep->setObjectName(QStringLiteral("pumTreeSep"));
    pumTree = Named(mnuIcon->addAction(QStringLiteral("Tree")), "pumTree");
    pumTree->setCheckable(true);
    pumTree->setChecked(true);
    for (QAction* a : {mnuViewLargeIcons, mnuViewSmallIcons, mnuViewList, mnuViewDetails}) {
        a->setCheckable(true);
        viewGroup_->addAction(a);
    }
    for (QAction* a : {pumLargeIcons, pumSmallIcons, pumList, pumDetails}) {
        a->setCheckable(true);
        popupViewGroup_->addAction(a);
    }

    pumTreeView = new QMenu(this);
    pumTreeView->setObjectName(QStringLiteral("pumTreeView"));
    pumRefresh = Named(pumTreeView->addAction(QStringLiteral("Refresh")), "pumRefresh");
    pumListView = new QMenu(this);
    pumListView->setObjectName(QStringLiteral("pumListView"));
}

void TfrmVekExplorer::BuildToolBar()
{
    cb = new QWidget(this);
    cb->setObjectName(QStringLiteral("cb"));
    tb = new QToolBar(cb);
    tb->setObjectName(QStringLiteral("tb"));
    tb->setMovable(false);
    tb->setIconSize(QSize(20, 20));
    tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto* box = new QHBoxLayout(cb);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(tb);
    const auto button = [this](const char* name, const char* caption, int image, const char* hint) {
        QAction* a = Named(tb->addAction(ToolIcon(image), QString::fromLatin1(caption)), name);
        if (hint)
            a->setToolTip(QString::fromLatin1(hint));
        return a;
    };
    tbbUp = button("tbbUp", "Up", kImgUp, "Move Up One Level");
    tbbRefresh = button("tbbRefresh", "Refresh", kImgRefresh, "Refresh Details");
    tb->addSeparator();
    tbbNew = button("tbbNew", "New", kImgNew, nullptr);
    tbbDelete = button("tbbDelete", "Delete", kImgDelete, nullptr);
    tbbProperties = button("tbbProperties", "Properties", kImgProperties, nullptr);
    tb->addSeparator();
    tbbPrint = button("tbbPrint", "Print", kImgPrint, nullptr);
    tbbDetails = button("tbbDetails", "View", kImgView, "Change Detail View");
    tbbDetails->setMenu(mnuIcon);
    if (auto* viewButton = qobject_cast<QToolButton*>(tb->widgetForAction(tbbDetails)))
        viewButton->setPopupMode(QToolButton::MenuButtonPopup);
    for (QAction* a : {tbbUp, tbbNew, tbbDelete, tbbProperties, tbbPrint})
        a->setEnabled(false);
}

void TfrmVekExplorer::BuildPanes()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(cb);

    splMain = new QSplitter(Qt::Horizontal, central);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setChildrenCollapsible(false);
    column->addWidget(splMain, 1);

    pnlTvContainer = new QWidget(splMain);
    pnlTvContainer->setObjectName(QStringLiteral("pnlTvContainer"));
    auto* pane = new QVBoxLayout(pnlTvContainer);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->setSpacing(0);
    auto* title = new QWidget(pnlTvContainer);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(4, 2, 4, 2);
    lblTvTitle = new QLabel(QStringLiteral("System Tree"), title);
    lblTvTitle->setObjectName(QStringLiteral("lblTvTitle"));
    // The pane may be dragged narrower than its title; the title's layout then widens it.
    lblTvTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    sbClose = new QToolButton(title);
    sbClose->setObjectName(QStringLiteral("sbClose"));
    sbClose->setText(QStringLiteral("X"));
    sbClose->setAutoRaise(true);
    titleRow->addWidget(lblTvTitle, 1);
    titleRow->addWidget(sbClose);
    pane->addWidget(title);

    tvMain = new QTreeView(pnlTvContainer);
    tvMain->setObjectName(QStringLiteral("tvMain"));
    tvMain->setModel(tree_.get());
    tvMain->setHeaderHidden(true);
    tvMain->setIndentation(19);
    tvMain->setUniformRowHeights(true);
    tvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvMain->setExpandsOnDoubleClick(true);
    tvMain->setSelectionMode(QAbstractItemView::SingleSelection);
    // SelectTreeNode opens the branches above a node itself, so the view must not.
    tvMain->setAutoScroll(false);
    tvMain->viewport()->installEventFilter(this);
    tvMain->installEventFilter(this);
    pane->addWidget(tvMain, 1);

    lvMain = new QStackedWidget(splMain);
    lvMain->setObjectName(QStringLiteral("lvMain"));
    lvDetails = new DetailsView(lvMain);
    lvDetails->setObjectName(QStringLiteral("lvDetails"));
    lvDetails->setModel(list_.get());
    lvDetails->setRootIsDecorated(false);
    lvDetails->setItemsExpandable(false);
    lvDetails->setUniformRowHeights(true);
    lvDetails->setAllColumnsShowFocus(true);
    lvDetails->header()->setStretchLastSection(false);
    lvIcons = new IconsView(lvMain);
    lvIcons->setObjectName(QStringLiteral("lvIcons"));
    lvIcons->setModel(list_.get());
    lvIcons->setSelectionModel(lvDetails->selectionModel());
    lvIcons->setUniformItemSizes(true);
    lvIcons->setLayoutMode(QListView::Batched);
    lvIcons->setResizeMode(QListView::Adjust);
    lvIcons->setMovement(QListView::Static);
    for (QAbstractItemView* v :
         {static_cast<QAbstractItemView*>(lvDetails), static_cast<QAbstractItemView*>(lvIcons)}) {
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::EditKeyPressed);
        v->setDragEnabled(false); // drags start through the node's StartDrag
        v->setItemDelegate(new CaptionDelegate(*list_, v));
        v->viewport()->installEventFilter(this);
        v->installEventFilter(this);
        lvMain->addWidget(v);
    }
    splMain->addWidget(pnlTvContainer);
    splMain->addWidget(lvMain);
    splMain->setStretchFactor(1, 1);
    setCentralWidget(central);
    statusBar()->hide();
}

void TfrmVekExplorer::Connect()
{
    connect(tvMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmVekExplorer::tvMainChange);
    connect(tvMain, &QTreeView::expanded, this, &TfrmVekExplorer::tvMainExpanding);
    connect(model_.get(), &ExplorerModel::ChildrenChanged, this, [this](TVekShellNode* node) {
        // A node found empty loses its expand mark at once, not at the next layout.
        if (node->Children() && node->Children()->Count() == 0)
            tvMain->doItemsLayout();
    });
    for (QAbstractItemView* v :
         {static_cast<QAbstractItemView*>(lvDetails), static_cast<QAbstractItemView*>(lvIcons)})
        connect(v, &QAbstractItemView::doubleClicked, this, &TfrmVekExplorer::lvMainDblClick);

    connect(mnuFileProperties, &QAction::triggered, this, &TfrmVekExplorer::mnuFilePropertiesClick);
    connect(mnuFileClose, &QAction::triggered, this, &QWidget::close);
    connect(tbbRefresh, &QAction::triggered, this, &TfrmVekExplorer::RefreshCommand);
    for (QAction* a : {mnuViewRefresh, pumRefresh})
        connect(a, &QAction::triggered, this, [this] { ClickIfEnabled(tbbRefresh); });
    for (QAction* a : {tbbUp, mnuViewUpOne})
        connect(a, &QAction::triggered, this, &TfrmVekExplorer::UpOneLevel);
    const std::pair<QAction*, QAction*> forwards[] = {{tbbNew, mnuFileNew},
                                                      {tbbDelete, mnuFileDelete},
                                                      {tbbProperties, mnuFileProperties},
                                                      {tbbPrint, mnuFilePrint}};
    for (const auto& [button, item] : forwards)
        connect(button, &QAction::triggered, this, [this, item = item] { ClickIfEnabled(item); });

    const std::pair<QAction*, ViewStyle> styles[] = {{mnuViewLargeIcons, ViewStyle::LargeIcons},
                                                     {mnuViewSmallIcons, ViewStyle::SmallIcons},
                                                     {mnuViewList, ViewStyle::List},
                                                     {mnuViewDetails, ViewStyle::Details},
                                                     {pumLargeIcons, ViewStyle::LargeIcons},
                                                     {pumSmallIcons, ViewStyle::SmallIcons},
                                                     {pumList, ViewStyle::List},
                                                     {pumDetails, ViewStyle::Details}};
    for (const auto& [item, style] : styles)
        connect(item, &QAction::triggered, this, [this, s = style] { SetViewStyle(s); });
    connect(tbbDetails, &QAction::triggered, this, [this] { SetViewStyle(NextViewStyle(style_)); });

    // The tree pane toggles after the click's own handling is over, as a posted message would.
    const auto postToggle = [this] {
        QMetaObject::invokeMethod(this, &TfrmVekExplorer::ToggleTree, Qt::QueuedConnection);
    };
    for (QAction* a : {mnuViewTree, pumTree})
        connect(a, &QAction::triggered, this, [a, postToggle] {
            a->setChecked(!a->isChecked()); // the toggle sets both check marks
            postToggle();
        });
    connect(sbClose, &QToolButton::clicked, this, postToggle);
    // However the tree pane changes size (splitter, window, restored width), its title is laid
    // out afterwards.
    pnlTvContainer->installEventFilter(this);
}

template <class F>
void TfrmVekExplorer::Busy(F&& body)
{
    if (!engine_) {
        body();
        return;
    }
    engine_->Busy().BeginBusy();
    struct End {
        ExplorerEngine* engine;
        ~End() { engine->Busy().EndBusy(); }
    } end{engine_};
    body();
}

void TfrmVekExplorer::OpenRoot(ExplorerEngine* Engine, const QString& Caption,
                               const QString& RootText, const TVekNodeClass& RootClass)
{
    setWindowTitle(Caption);
    engine_ = Engine;
    if (engine_)
        engine_->Busy().UseHourglass();
    auto root = CreateNode(RootClass, NodeContext{engine_, this});
    root->Caption = RootText;
    TVekShellNode* node = root.get();
    model_->SetRoot(std::move(root));
    SetLastExpanded(node);
    SelectTreeNode(node);
    LoadCtx();
}

QModelIndex TfrmVekExplorer::TreeIndex(const TVekShellNode* node) const
{
    return tree_->IndexOf(node);
}

TVekShellNode* TfrmVekExplorer::SelectedTreeNode() const
{
    return model_->NodeOf(selected_);
}

TVekShellNode* TfrmVekExplorer::SelectedListItem() const
{
    const QModelIndexList rows = lvDetails->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : list_->NodeAt(rows.front().row());
}

void TfrmVekExplorer::SelectTreeNode(TVekShellNode* node)
{
    // The nodes' handlers run inside expand and the change of the current node; one that
    // enumerates or sorts children rebuilds the tree's index mapping, which leaves plain indexes
    // dangling.
    const QPersistentModelIndex index(TreeIndex(node));
    if (!index.isValid())
        return;
    // The branches above the node open to show it; that is no expansion of theirs by the user,
    // which would select them instead.
    revealing_ = true;
    std::vector<QPersistentModelIndex> above;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        above.emplace_back(up);
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        if (it->isValid() && !tvMain->isExpanded(*it))
            tvMain->expand(*it);
    revealing_ = false;
    if (!index.isValid())
        return;
    SetTreeCurrent(index);
    if (index.isValid())
        tvMain->scrollTo(index);
}

void TfrmVekExplorer::SetTreeCurrent(const QPersistentModelIndex& index)
{
    // Through the selection model, which keeps the index persistent while the nodes' handlers
    // run: the view's own setCurrentIndex keeps the plain index it was given afterwards, which
    // those handlers may have left dangling.
    tvMain->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void TfrmVekExplorer::SelectListItem(TVekShellNode* item)
{
    const int row = list_->RowOf(item);
    if (row < 0)
        return;
    const QModelIndex index = list_->index(row, 0);
    lvDetails->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    ListView()->scrollTo(index);
}

void TfrmVekExplorer::EditListItem(TVekShellNode* item)
{
    const int row = list_->RowOf(item);
    if (row < 0)
        return;
    SelectListItem(item);
    ListView()->setFocus();
    ListView()->edit(list_->index(row, 0));
}

void TfrmVekExplorer::Expand(TVekShellNode* node)
{
    const QModelIndex index = TreeIndex(node);
    if (index.isValid())
        tvMain->expand(index);
}

void TfrmVekExplorer::Collapse(TVekShellNode* node, bool withDescendants)
{
    const QModelIndex index = TreeIndex(node);
    if (!index.isValid())
        return;
    if (withDescendants) {
        // Only expanded branches need a visit; the rest are closed already.
        std::vector<QModelIndex> open{index};
        while (!open.empty()) {
            const QModelIndex at = open.back();
            open.pop_back();
            if (!tvMain->isExpanded(at))
                continue;
            tvMain->collapse(at);
            for (int r = 0; r < tree_->rowCount(at); ++r)
                open.push_back(tree_->index(r, 0, at));
        }
    } else {
        tvMain->collapse(index);
    }
}

TVekShellNode* TfrmVekExplorer::LastExpanded() const
{
    return model_->NodeOf(lastExpanded_);
}

void TfrmVekExplorer::SetLastExpanded(TVekShellNode* node)
{
    lastExpanded_ = model_->IndexOf(node);
}

void TfrmVekExplorer::ListFilled(TVekShellNode* node)
{
    ListColumns columns;
    if (node && node->ChildClass)
        node->ChildClass->BuildColumns(columns);
    list_->Show(node, columns);
    QHeaderView* header = lvDetails->header();
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        if (columns[static_cast<std::size_t>(c)].width >= 0)
            header->resizeSection(c, columns[static_cast<std::size_t>(c)].width);
        else
            lvDetails->resizeColumnToContents(c);
    }
    header->setVisible(!columns.empty());
    if (list_->rowCount() > 0) {
        SelectListItem(list_->NodeAt(0));
    } else {
        for (int c = 0; c < header->count(); ++c)
            header->resizeSection(c, header->sectionSizeHint(c));
    }
    ListView()->viewport()->update();
}

void TfrmVekExplorer::SetImageLists(std::vector<QPixmap> large, std::vector<QPixmap> small)
{
    large_ = std::move(large);
    small_ = std::move(small);
    tvMain->viewport()->update();
    ListView()->viewport()->update();
}

QAbstractItemView* TfrmVekExplorer::ListView() const
{
    return style_ == ViewStyle::Details ? static_cast<QAbstractItemView*>(lvDetails)
                                        : static_cast<QAbstractItemView*>(lvIcons);
}

void TfrmVekExplorer::SetViewStyle(ViewStyle style)
{
    style_ = style;
    const int i = static_cast<int>(style);
    viewGroup_->actions().at(i)->setChecked(true);
    popupViewGroup_->actions().at(i)->setChecked(true);
    switch (style) {
    case ViewStyle::LargeIcons:
        lvIcons->setViewMode(QListView::IconMode);
        lvIcons->setIconSize(QSize(32, 32));
        lvIcons->setGridSize(QSize(80, 64));
        lvIcons->setFlow(QListView::LeftToRight);
        lvIcons->setWrapping(true);
        break;
    case ViewStyle::SmallIcons:
    case ViewStyle::List:
        lvIcons->setViewMode(QListView::ListMode);
        lvIcons->setIconSize(QSize(16, 16));
        lvIcons->setGridSize(QSize());
        lvIcons->setFlow(style == ViewStyle::List ? QListView::TopToBottom
                                                  : QListView::LeftToRight);
        lvIcons->setWrapping(true);
        lvIcons->setSpacing(2);
        break;
    case ViewStyle::Details:
        break;
    }
    lvMain->setCurrentWidget(ListView());
}

bool TfrmVekExplorer::TreeShown() const
{
    return !pnlTvContainer->isHidden();
}

void TfrmVekExplorer::tvMainChange(const QModelIndex& current, const QModelIndex& previous)
{
    if (reverting_)
        return;
    TVekShellNode* node = tree_->NodeOf(current);
    if (!node)
        return;
    // Kept across the owner's handler, which may change the tree under the index.
    const QPersistentModelIndex back(previous);
    bool allow = true;
    Busy([&] {
        if (TVekShellNode* owner = OwnerNode(node))
            owner->Changing(tvMain, node, allow);
    });
    if (!allow) {
        reverting_ = true;
        tvMain->selectionModel()->setCurrentIndex(back, QItemSelectionModel::ClearAndSelect);
        reverting_ = false;
        return;
    }
    selected_ = model_->IndexOf(node);
    tbbUp->setEnabled(node->Level() > 0);
    mnuViewUpOne->setEnabled(tbbUp->isEnabled());
    Busy([&] {
        if (TVekShellNode* owner = OwnerNode(node))
            owner->ShowContents(tvMain, node);
    });
}

void TfrmVekExplorer::tvMainExpanding(const QModelIndex& proxyIndex)
{
    TVekShellNode* node = tree_->NodeOf(proxyIndex);
    if (!node || revealing_)
        return;
    // Kept across the owner's handler, which may change the tree under the index.
    const QPersistentModelIndex expanded(proxyIndex);
    bool allow = true;
    Busy([&] {
        if (TVekShellNode* owner = OwnerNode(node))
            owner->Expanding(tvMain, node, allow);
    });
    if (!allow && expanded.isValid())
        tvMain->collapse(expanded);
}

void TfrmVekExplorer::lvMainDblClick()
{
    TVekShellNode* item = SelectedListItem();
    TVekShellNode* shown = SelectedTreeNode();
    if (!item || !shown)
        return;
    // An item that is also a tree node below the shown one is gone into rather than opened.
    if (TVekShellNode* target =
            shown->HasChildren ? ChildByCaption(shown, item->Caption) : nullptr) {
        Expand(shown);
        SelectTreeNode(target);
        return;
    }
    item->OpenItem(ListView(), item);
}

void TfrmVekExplorer::ListPopup(const QPoint& globalPos)
{
    TVekShellNode* shown = SelectedTreeNode();
    if (popupBusy_ || !shown || !shown->ChildClass)
        return;
    PopupItems items;
    shown->ChildClass->BuildPopupMenu(shown, items);
    if (items.empty())
        return;
    for (const PopupItem& item : items) {
        if (item.caption.isEmpty()) {
            pumListView->addSeparator()->setVisible(item.visible);
            continue;
        }
        QAction* a = pumListView->addAction(item.caption);
        a->setEnabled(item.enabled);
        a->setVisible(item.visible);
        if (item.checked) {
            a->setCheckable(true);
            a->setChecked(true);
        }
        if (item.action)
            connect(a, &QAction::triggered, this, item.action, Qt::QueuedConnection);
    }
    popupBusy_ = true;
    pumListView->exec(globalPos);
    popupBusy_ = false;
    // Handlers run queued on the window, after the menu has gone, so its entries can go now.
    pumListView->clear();
}

void TfrmVekExplorer::lvMainMouseMove(const QPoint& pos, Qt::MouseButtons buttons)
{
    if (!(buttons & Qt::LeftButton) || dragStarted_ ||
        !DragStarts(press_, pos, QApplication::startDragDistance()))
        return;
    dragStarted_ = true;
    if (TVekShellNode* shown = SelectedTreeNode())
        shown->StartDrag();
}

void TfrmVekExplorer::TreePopup(const QPoint& globalPos)
{
    if (popupBusy_)
        return;
    popupBusy_ = true;
    pumTreeView->exec(globalPos);
    popupBusy_ = false;
}

bool TfrmVekExplorer::tvMainMouseDown(const QMouseEvent& mouse)
{
    const QModelIndex at = tvMain->indexAt(mouse.position().toPoint());
    if (at.isValid())
        SetTreeCurrent(at);
    if (mouse.button() != Qt::RightButton)
        return false;
    TreePopup(mouse.globalPosition().toPoint());
    return true;
}

bool TfrmVekExplorer::tvMainMouseUp(const QMouseEvent& mouse)
{
    // A right button let go over a node opens the tree's menu too, unless one is open.
    if (mouse.button() != Qt::RightButton || !tvMain->indexAt(mouse.position().toPoint()).isValid())
        return false;
    TreePopup(mouse.globalPosition().toPoint());
    return true;
}

void TfrmVekExplorer::mnuFilePropertiesClick()
{
    const WindowDisabled disabled(*this);
    if (TVekShellNode* item = SelectedListItem())
        item->OpenItem(mnuFileProperties, item);
}

void TfrmVekExplorer::UpOneLevel()
{
    if (TVekShellNode* node = SelectedTreeNode(); node && node->Parent())
        SelectTreeNode(node->Parent());
}

void TfrmVekExplorer::ToggleTree()
{
    const bool show = !mnuViewTree->isChecked();
    if (!show)
        treeWidth_ = TreeWidth();
    pnlTvContainer->setVisible(show);
    if (show)
        SetTreeWidth(treeWidth_);
    mnuViewTree->setChecked(show);
    pumTree->setChecked(show);
}

void TfrmVekExplorer::LayoutTreeTitle()
{
    const int least = lblTvTitle->sizeHint().width() + sbClose->width();
    if (pnlTvContainer->width() < least) {
        QList<int> sizes = splMain->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        sizes[0] = least + 8;
        sizes[1] = std::max(0, total - sizes[0]);
        splMain->setSizes(sizes);
    }
}

void TfrmVekExplorer::ClickIfEnabled(QAction* item)
{
    if (item->isEnabled())
        item->trigger();
}

void TfrmVekExplorer::RefreshCommand()
{
    // The user's column widths outlive the rebuild, unless the window's program shows the
    // node's columns as the node builds them.
    std::vector<int> widths;
    for (int c = 0; refreshKeepsWidths_ && c < lvDetails->header()->count(); ++c)
        widths.push_back(lvDetails->header()->sectionSize(c));
    {
        const WindowDisabled disabled(*this);
        try {
            Busy([&] {
                const TVekShellNode* item = SelectedListItem();
                const QString caption = item ? item->Caption : QString();
                TVekShellNode* shown = SelectedTreeNode();
                if (TVekShellNode* owner = shown ? OwnerNode(shown) : nullptr)
                    owner->Refresh(tvMain, shown);
                if (!caption.isNull())
                    if (const int row = list_->FindCaption(caption); row >= 0)
                        SelectListItem(list_->NodeAt(row));
            });
        } catch (...) {
            // A node that cannot rebuild itself leaves the window as it now is, usable.
        }
    }
    activateWindow();
    for (int c = 0;
         c < std::min<int>(static_cast<int>(widths.size()), lvDetails->header()->count()); ++c)
        lvDetails->header()->resizeSection(c, widths[static_cast<std::size_t>(c)]);
}

ExplorerCtx TfrmVekExplorer::CurrentCtx() const
{
    ExplorerCtx ctx;
    ctx.split = TreeWidth();
    ctx.showToolbar = ToolbarOptions()->showToolbar()->isChecked();
    ctx.showText = ToolbarOptions()->showTextLabels()->isChecked();
    ctx.showSolid = ToolbarOptions()->alwaysColored()->isChecked();
    ctx.viewTree = mnuViewTree->isChecked();
    ctx.viewStyle = style_;
    ctx.location = LocationOf(SelectedTreeNode());
    return ctx;
}

void TfrmVekExplorer::VekCtxFormCtxLoad(platform::IniDocument& ini)
{
    const ExplorerCtx ctx = ReadExplorerCtx(ini, ctxLabel().toStdString(), CurrentCtx());

    SetTreeWidth(ctx.split);
    ToolbarOptions()->showToolbar()->setChecked(ctx.showToolbar);
    ToolbarOptions()->showTextLabels()->setChecked(ctx.showText);
    ToolbarOptions()->alwaysColored()->setChecked(ctx.showSolid);
    if (ctx.viewTree != mnuViewTree->isChecked())
        QMetaObject::invokeMethod(this, &TfrmVekExplorer::ToggleTree, Qt::QueuedConnection);
    SetViewStyle(ctx.viewStyle);
    cb->setVisible(ctx.showToolbar);

    TVekShellNode* node = model_->Root();
    if (!node)
        return;
    SelectTreeNode(node);
    for (const QString& step : LocationSteps(ctx.location)) {
        node = SelectedTreeNode();
        if (!node || node->Caption == step)
            continue;
        Expand(node);
        model_->Enumerate(node);
        TVekShellNode* next = node->HasChildren ? ChildByCaption(node, step) : nullptr;
        if (!next)
            break;
        SelectTreeNode(next);
    }
}

void TfrmVekExplorer::VekCtxFormCtxSave(platform::IniDocument& ini)
{
    WriteExplorerCtx(ini, ctxLabel().toStdString(), CurrentCtx());
}

int TfrmVekExplorer::TreeWidth() const
{
    return splMain->isVisible() && TreeShown() ? splMain->sizes().value(0) : treeWidth_;
}

void TfrmVekExplorer::SetTreeWidth(int width)
{
    treeWidth_ = std::max(0, width);
    // A splitter not yet laid out has no sizes to share; the first show applies the width.
    if (splMain->isVisible() && TreeShown()) {
        const QList<int> sizes = splMain->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        splMain->setSizes({treeWidth_, std::max(0, total - treeWidth_)});
    }
}

void TfrmVekExplorer::showEvent(QShowEvent* event)
{
    TVekCtxFormOf<QMainWindow>::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        SetTreeWidth(treeWidth_);
    }
    const bool items = list_->rowCount() > 0;
    for (QAction* a : {mnuFileDelete, mnuFileProperties, tbbDelete, tbbProperties})
        if (!items)
            a->setEnabled(false);
}

void TfrmVekExplorer::closeEvent(QCloseEvent* event)
{
    if (engine_)
        hide();
    Busy([&] {
        TVekShellNode* root = model_->Root();
        if (root && SelectedTreeNode() == root) {
            bool allow = true;
            root->Leaving(nullptr, root, allow, root);
        }
        SaveCtx();
        if (root) {
            // The owner of a deeper node hears that it is left before the nodes go.
            if (SelectedTreeNode() != root)
                SelectTreeNode(root);
            QCoreApplication::processEvents();
        }
        list_->Show(nullptr, {});
        model_->Clear();
        selected_ = QPersistentModelIndex();
        lastExpanded_ = QPersistentModelIndex();
    });
    event->accept();
}

bool TfrmVekExplorer::eventFilter(QObject* watched, QEvent* event)
{
    if (!lvDetails || !lvIcons || !list_) // while the panes are being built
        return TVekCtxFormOf<QMainWindow>::eventFilter(watched, event);
    const bool listViewport = watched == lvDetails->viewport() || watched == lvIcons->viewport();
    const bool listWidget = watched == lvDetails || watched == lvIcons;
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == pnlTvContainer)
            QMetaObject::invokeMethod(this, &TfrmVekExplorer::LayoutTreeTitle,
                                      Qt::QueuedConnection);
        break;
    case QEvent::MouseButtonRelease:
        if (watched == tvMain->viewport() && tvMainMouseUp(*static_cast<QMouseEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == tvMain->viewport()) {
            if (tvMainMouseDown(*mouse))
                return true;
        } else if (listViewport) {
            press_ = mouse->position().toPoint();
            dragStarted_ = false;
            if (mouse->button() == Qt::RightButton) {
                auto* view = static_cast<QAbstractItemView*>(watched->parent());
                const QModelIndex at = view->indexAt(press_);
                if (at.isValid())
                    view->selectionModel()->setCurrentIndex(
                        at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                ListPopup(mouse->globalPosition().toPoint());
                return true;
            }
        }
        break;
    }
    case QEvent::MouseMove:
        if (listViewport) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            lvMainMouseMove(mouse->position().toPoint(), mouse->buttons());
        }
        break;
    case QEvent::KeyPress:
        if (listWidget) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !Editing(watched) &&
                SelectedListItem()) {
                lvMainDblClick();
                return true;
            }
            // F2 renames the item, whichever of its cells is current: the caption is its name.
            auto* view = static_cast<QAbstractItemView*>(watched);
            if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier &&
                !Editing(watched) && view->currentIndex().isValid()) {
                view->edit(view->currentIndex().siblingAtColumn(0));
                return true;
            }
        }
        break;
    case QEvent::ContextMenu:
        // The keyboard's menu keys open the popup of the list or the tree at its current item,
        // as the right button does under the mouse.
        if ((listWidget || watched == tvMain) &&
            static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
            auto* view = static_cast<QAbstractItemView*>(watched);
            const QModelIndex current = view->currentIndex();
            const QPoint at = current.isValid() ? view->visualRect(current).center()
                                                : QPoint(view->viewport()->width() / 2, 0);
            const QPoint global = view->viewport()->mapToGlobal(at);
            if (watched == tvMain)
                TreePopup(global);
            else
                ListPopup(global);
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (listWidget && !SelectedListItem() && list_->rowCount() > 0)
            lvDetails->selectionModel()->setCurrentIndex(list_->index(0, 0),
                                                         QItemSelectionModel::NoUpdate);
        break;
    case QEvent::FocusOut:
        if (listWidget)
            static_cast<QAbstractItemView*>(watched)->viewport()->update();
        break;
    default:
        break;
    }
    return TVekCtxFormOf<QMainWindow>::eventFilter(watched, event);
}

} // namespace vek::explorer
