// The explorer window: its construction (menus, toolbar, panes, their wiring) and its teardown.
#include "client/explorer/ui/explorer_window.h"

#include "client/explorer/ui/explorer_list_views.h"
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
// Each value is the row of kToolImages that holds that button's pictures, in table order: kImgUp
// is row 0 and kImgView is row 6.
enum ToolImage { kImgUp, kImgRefresh, kImgDelete, kImgNew, kImgPrint, kImgProperties, kImgView };

// Builds a tool button's icon from the cold picture (column 0) and the hot picture (column 1) of
// row `image`. The index is not range-checked, so it must be one of the ToolImage values.
QIcon ToolIcon(int image)
{
    return common::ui::ToolbarIcon(common::ui::LoadPicture(kToolImages[image][0]),
                                   common::ui::LoadPicture(kToolImages[image][1]));
}

// The in-place editor of a caption, made only when the item's node allows the edit.
class CaptionDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the list model, not a copy. That model must stay alive for as long as a
    // view can ask this delegate for an editor or a tooltip.
    CaptionDelegate(ExplorerListModel& list, QObject* parent)
        : QStyledItemDelegate(parent), list_(list)
    {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        // Only column 0, the caption, can be edited. Any other column yields no node, and so no
        // editor.
        TVekShellNode* item = index.column() == 0 ? list_.NodeAt(index.row()) : nullptr;
        bool allow = true;
        // The node is passed as both sender and item. It may clear `allow` to refuse the edit;
        // `allow` stays true if the node leaves it alone.
        if (item)
            item->ItemEditing(parent, item, allow);
        // A null editor makes the view drop the edit request, so a refused or non-caption cell
        // simply stays as it is.
        return item && allow ? QStyledItemDelegate::createEditor(parent, option, index) : nullptr;
    }

    // A text cut short by its column ends in "…" (the view's elision); its tooltip shows it
    // whole. A text that fits has no tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        // Other help events, such as "What's This", and events on invalid indexes keep the base
        // class's handling.
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        // Compares the width the whole text wants with the cell's actual rectangle. For example, a
        // caption needing 180 px in a 120 px column gets a tooltip; in a 200 px column it gets
        // none.
        if (sizeHint(option, index).width() > view->visualRect(index).width())
            QToolTip::showText(event->globalPos(),
                               common::ui::PlainToolTip(index.data(Qt::DisplayRole).toString()),
                               view, view->visualRect(index));
        else
            QToolTip::hideText();
        // Both branches report the event as handled, so hideText removes a tooltip left over from
        // a neighbouring cell instead of letting the base class show one.
        return true;
    }

private:
    ExplorerListModel& list_;
};

// Gives an action the object name its users look it up by. It returns the same action so creation
// and naming fit in one expression.
QAction* Named(QAction* action, const char* name)
{
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

// tree_ and list_ are built from *model_. This relies on model_ being declared, and therefore
// constructed, before them in the header.
TfrmVekExplorer::TfrmVekExplorer(QWidget* owner)
    : TVekCtxFormOf<QMainWindow>(owner), model_(std::make_unique<ExplorerModel>()),
      tree_(std::make_unique<ExplorerTreeModel>(*model_)),
      list_(std::make_unique<ExplorerListModel>(*model_))
{
    setObjectName(QStringLiteral("frmVekExplorer"));
    setWindowTitle(QStringLiteral("VEK Explorer"));
    resize(689, 480);
    // An image index gets an icon holding both its 16 px and its 32 px pictures, so each view can
    // pick the size it draws. With 10 small and 8 large pictures, index 9 gets a small-only icon.
    // Index 12 or a negative index gets an empty QVariant.
    model_->SetImageSource([this](int i) -> QVariant {
        QIcon icon;
        if (i >= 0 && static_cast<std::size_t>(i) < small_.size())
            icon.addPixmap(small_[static_cast<std::size_t>(i)]);
        if (i >= 0 && static_cast<std::size_t>(i) < large_.size())
            icon.addPixmap(large_[static_cast<std::size_t>(i)]);
        return icon.isNull() ? QVariant() : QVariant(icon);
    });
    // The build order matters. The tool bar attaches mnuIcon, so the menus come first. The panes
    // place cb, so the tool bar comes before them. The toolbar options need mnuView, cb and tb,
    // and Connect needs every control.
    BuildMenus();
    BuildToolBar();
    BuildPanes();
    toolbarOptions_ = std::make_unique<common::ui::TToolBarOptions>(*mnuView, *cb, *tb);
    Connect();
    // These hooks route the context form's load and save of its ini document to this window's own
    // handlers.
    OnCtxLoad = [this](QWidget&, platform::IniDocument& ini) { VekCtxFormCtxLoad(ini); };
    OnCtxSave = [this](QWidget&, platform::IniDocument& ini) { VekCtxFormCtxSave(ini); };
    // The initial style is applied only after every view, menu and connection it may touch exists.
    SetViewStyle(ViewStyle::Details);
}

TfrmVekExplorer::~TfrmVekExplorer()
{
    // The views stop reporting to the window and let go of the models before the nodes go.
    for (QObject* watched : std::initializer_list<QObject*>{
             tvMain->viewport(), lvDetails, lvDetails->viewport(), lvIcons, lvIcons->viewport()})
        watched->removeEventFilter(this);
    // The models are detached in the same teardown that removes the event filters, before the
    // nodes are cleared.
    tvMain->setModel(nullptr);
    lvIcons->setModel(nullptr);
    lvDetails->setModel(nullptr);
    // The nodes are freed here, while the window's members are still whole. The unique_ptr members
    // are destroyed after this body, in reverse declaration order, with model_ last.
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
    // These four commands start disabled.
    for (QAction* a : {mnuFileNew, mnuFileDelete, mnuFileProperties, mnuFilePrint})
        a->setEnabled(false);

    mnuView = menuBar()->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuView->addSeparator();
    QMenu* listView = mnuView->addMenu(QStringLiteral("List View"));
    // A QActionGroup is exclusive by default, so at most one of the four style items is checked.
    // Its members are added in the loop below, once they exist.
    viewGroup_ = new QActionGroup(this);
    mnuViewLargeIcons =
        Named(listView->addAction(QStringLiteral("Lar&ge Icons")), "mnuViewLargeIcons");
    mnuViewSmallIcons =
        Named(listView->addAction(QStringLiteral("S&mall Icons")), "mnuViewSmallIcons");
    mnuViewList = Named(listView->addAction(QStringLiteral("&List")), "mnuViewList");
    mnuViewDetails = Named(listView->addAction(QStringLiteral("&Details")), "mnuViewDetails");
    mnuViewTree = Named(mnuView->addAction(QStringLiteral("Tree")), "mnuViewTree");
    // The View menu's Tree item starts checked, matching the tree pane being shown.
    mnuViewTree->setCheckable(true);
    mnuViewTree->setChecked(true);
    mnuView->addSeparator();
    mnuViewUpOne = Named(mnuView->addAction(QStringLiteral("&Up One Level")), "mnuViewUpOne");
    mnuViewUpOne->setEnabled(false);
    mnuViewRefresh = Named(mnuView->addAction(QStringLiteral("&Refresh")), "mnuViewRefresh");
    mnuViewRefresh->setShortcut(QKeySequence(Qt::Key_F5));

    // mnuIcon serves as both the View button's drop-down and a standalone popup. It carries its
    // own exclusive group, separate from viewGroup_, so a check in one does not clear the other.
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

    // Two popup menus are built here; pumListView is given no items in this method.
    pumTreeView = new QMenu(this);
    pumTreeView->setObjectName(QStringLiteral("pumTreeView"));
    pumRefresh = Named(pumTreeView->addAction(QStringLiteral("Refresh")), "pumRefresh");
    pumListView = new QMenu(this);
    pumListView->setObjectName(QStringLiteral("pumListView"));
}

void TfrmVekExplorer::BuildToolBar()
{
    // The tool bar sits in a plain host widget. BuildPanes stacks that widget above the splitter,
    // instead of using the main window's tool bar area.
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
    // A null hint leaves the action without an explicit tooltip.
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
    // The View button drops down mnuIcon, so BuildMenus must already have run.
    tbbDetails->setMenu(mnuIcon);
    // In MenuButtonPopup mode, pressing the button triggers tbbDetails, which cycles the style,
    // while the arrow opens the menu. If the widget is not a QToolButton, the mode is not set.
    if (auto* viewButton = qobject_cast<QToolButton*>(tb->widgetForAction(tbbDetails)))
        viewButton->setPopupMode(QToolButton::MenuButtonPopup);
    // Refresh and View stay enabled from the start.
    for (QAction* a : {tbbUp, tbbNew, tbbDelete, tbbProperties, tbbPrint})
        a->setEnabled(false);
}

void TfrmVekExplorer::BuildPanes()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The tool bar host takes its natural height, and the splitter, added with stretch 1, takes
    // the rest.
    column->addWidget(cb);

    splMain = new QSplitter(Qt::Horizontal, central);
    splMain->setObjectName(QStringLiteral("splMain"));
    // Neither pane can be dragged down to zero width.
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
    // Tree captions are never edited in place.
    tvMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvMain->setExpandsOnDoubleClick(true);
    tvMain->setSelectionMode(QAbstractItemView::SingleSelection);
    // SelectTreeNode opens the branches above a node itself, so the view must not.
    tvMain->setAutoScroll(false);
    // Mouse events arrive at the viewport, while key and other events arrive at the view itself,
    // so the window filters both.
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
    // Both list widgets show list_ and share one selection model. The selected item therefore
    // survives a switch between details and icon styles. This works only because both views use
    // the same model.
    lvIcons->setSelectionModel(lvDetails->selectionModel());
    lvIcons->setUniformItemSizes(true);
    lvIcons->setLayoutMode(QListView::Batched);
    lvIcons->setResizeMode(QListView::Adjust);
    lvIcons->setMovement(QListView::Static);
    for (QAbstractItemView* v :
         {static_cast<QAbstractItemView*>(lvDetails), static_cast<QAbstractItemView*>(lvIcons)}) {
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        // Only the platform's edit key starts an edit from the view; other edits go through
        // EditListItem.
        v->setEditTriggers(QAbstractItemView::EditKeyPressed);
        // Qt's own drag is switched off.
        v->setDragEnabled(false); // drags start through the node's StartDrag
        // The delegate is parented to its view and is deleted with it.
        v->setItemDelegate(new CaptionDelegate(*list_, v));
        v->viewport()->installEventFilter(this);
        v->installEventFilter(this);
        // The stack's pages are lvDetails at index 0 and lvIcons at index 1.
        lvMain->addWidget(v);
    }
    splMain->addWidget(pnlTvContainer);
    splMain->addWidget(lvMain);
    // Index 1 is lvMain, so when the window is resized, the list absorbs the change and the tree
    // keeps its width.
    splMain->setStretchFactor(1, 1);
    setCentralWidget(central);
    statusBar()->hide();
}

void TfrmVekExplorer::Connect()
{
    // The tree's selection model exists only after setModel in BuildPanes. Giving the tree a new
    // model would drop this connection.
    connect(tvMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmVekExplorer::tvMainChange);
    connect(tvMain, &QTreeView::expanded, this, &TfrmVekExplorer::tvMainExpanding);
    // A node whose Children() is null does not trigger a relayout; only an empty list does.
    connect(model_.get(), &ExplorerModel::ChildrenChanged, this, [this](TVekShellNode* node) {
        // A node found empty loses its expand mark at once, not at the next layout.
        if (node->Children() && node->Children()->Count() == 0)
            tvMain->doItemsLayout();
    });
    // A double-click in either list style is handled the same way.
    for (QAbstractItemView* v :
         {static_cast<QAbstractItemView*>(lvDetails), static_cast<QAbstractItemView*>(lvIcons)})
        connect(v, &QAbstractItemView::doubleClicked, this, &TfrmVekExplorer::lvMainDblClick);

    connect(mnuFileProperties, &QAction::triggered, this, &TfrmVekExplorer::mnuFilePropertiesClick);
    connect(mnuFileClose, &QAction::triggered, this, &QWidget::close);
    // Only the tool button calls RefreshCommand directly. The menu and popup Refresh items go
    // through tbbRefresh with ClickIfEnabled.
    connect(tbbRefresh, &QAction::triggered, this, &TfrmVekExplorer::RefreshCommand);
    for (QAction* a : {mnuViewRefresh, pumRefresh})
        connect(a, &QAction::triggered, this, [this] { ClickIfEnabled(tbbRefresh); });
    for (QAction* a : {tbbUp, mnuViewUpOne})
        connect(a, &QAction::triggered, this, &TfrmVekExplorer::UpOneLevel);
    // Each tool button forwards to the matching File menu item, so both share one handler.
    // mnuFileProperties, for instance, is connected above.
    const std::pair<QAction*, QAction*> forwards[] = {{tbbNew, mnuFileNew},
                                                      {tbbDelete, mnuFileDelete},
                                                      {tbbProperties, mnuFileProperties},
                                                      {tbbPrint, mnuFilePrint}};
    // `item = item` copies the binding into the lambda, because a structured binding cannot be
    // captured by name in C++17.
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
    // Menu and popup items map to the same four styles; the style is captured by value.
    for (const auto& [item, style] : styles)
        connect(item, &QAction::triggered, this, [this, s = style] { SetViewStyle(s); });
    // The style is read at click time, so each press moves on from the style current then.
    connect(tbbDetails, &QAction::triggered, this, [this] { SetViewStyle(NextViewStyle(style_)); });

    // The tree pane toggles after the click's own handling is over, as a posted message would.
    const auto postToggle = [this] {
        // The queued call runs ToggleTree from the event loop, after the triggering click has
        // finished.
        QMetaObject::invokeMethod(this, &TfrmVekExplorer::ToggleTree, Qt::QueuedConnection);
    };
    // When a checkable action is triggered, Qt has already flipped its own mark. Flipping it back
    // leaves both marks unchanged until the queued toggle sets them together.
    for (QAction* a : {mnuViewTree, pumTree})
        connect(a, &QAction::triggered, this, [a, postToggle] {
            a->setChecked(!a->isChecked()); // the toggle sets both check marks
            postToggle();
        });
    // The pane's close button uses the same deferred toggle as the two Tree items.
    connect(sbClose, &QToolButton::clicked, this, postToggle);
    // However the tree pane changes size (splitter, window, restored width), its title is laid
    // out afterwards.
    pnlTvContainer->installEventFilter(this);
}

} // namespace vek::explorer
