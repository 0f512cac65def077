// The browsing part of the Guardian dialogs; see nsk_browser.h.
#include "client/nsk/ui/nsk_browser.h"

#include "common/bridge/qt_text.h"
#include "common/window/ui/widget_parts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <exception>

namespace vek::nsk::ui {

// The column model and the list's sorter must agree on the role that holds sort keys, or the build
// fails.
static_assert(NskColumnModel::kSortKeyRole == TNskListSort::kSortKeyRole);

TNskBrowser::TNskBrowser(std::vector<QIcon> images, const QIcon& up, const QIcon& refresh,
                         const QIcon& views, QWidget* parent)
    : QWidget(parent), images_(std::move(images))
{
    using common::ui::Caption;
    using common::ui::Named;
    setObjectName("fraNskBrowser");
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);

    cboNskRoot = Named(new TNskPathCombo(this), "cboNskRoot");
    lblLookIn = Named(Caption(this, "&Look in:", cboNskRoot), "lblLookIn");

    tbMain = Named(new QToolBar(this), "tbMain");
    tbMain->setIconSize(QSize(16, 16));
    actRefresh = new QAction(refresh, "Refresh", this);
    actRefresh->setObjectName("actRefresh");
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // Window context: F5 works wherever the focus is in the dialog, since the action is added to
    // this widget rather than to a menu.
    actRefresh->setShortcutContext(Qt::WindowShortcut);
    addAction(actRefresh);

    const auto tool = [&](const char* name) {
        auto* b = Named(new QToolButton(tbMain), name);
        b->setAutoRaise(true);
        return b;
    };
    tbbUp = tool("tbbUp");
    tbbUp->setIcon(up);
    tbbUp->setToolTip("Up One Level");
    // Up stays disabled until SetControlsEnabled finds a current entry below the root.
    tbbUp->setEnabled(false);
    // The keys of the desktop's file dialogs: Alt+Up anywhere, Backspace in the list.
    actUp = new QAction(up, "Up One Level", this);
    actUp->setObjectName("actUp");
    actUp->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    actUp->setShortcutContext(Qt::WindowShortcut);
    addAction(actUp);
    tbbRefresh = tool("tbbRefresh");
    tbbRefresh->setDefaultAction(actRefresh);
    tbbViews = tool("tbbViews");
    tbbViews->setIcon(views);
    tbbViews->setToolTip("Views");
    auto* viewMenu = new QMenu(tbbViews);
    auto* viewGroup = new QActionGroup(viewMenu);
    mnuList = viewMenu->addAction("&List");
    mnuDetails = viewMenu->addAction("&Details");
    for (QAction* a : {mnuList, mnuDetails}) {
        a->setCheckable(true);
        viewGroup->addAction(a);
    }
    mnuList->setObjectName("mnuList");
    mnuDetails->setObjectName("mnuDetails");
    // The two view actions are exclusive through the group; Details is shown first.
    mnuDetails->setChecked(true);
    tbbViews->setMenu(viewMenu);
    // The main part of the button toggles the view (see the clicked handler below); its arrow
    // opens the menu.
    tbbViews->setPopupMode(QToolButton::MenuButtonPopup);
    tbbTools = tool("tbbTools");
    tbbTools->setText("Tools");
    tbbTools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    mnuTools = new QMenu(tbbTools);
    tbbTools->setMenu(mnuTools);
    tbbTools->setPopupMode(QToolButton::InstantPopup);
    tbMain->addWidget(tbbUp);
    tbMain->addWidget(tbbRefresh);
    tbMain->addSeparator();
    // AddTool inserts before this widget, so added tools sit between the separator and Views.
    toolsAt_ = tbMain->addWidget(tbbViews);
    tbMain->addWidget(tbbTools);

    auto* top = new QHBoxLayout;
    top->addWidget(cboNskRoot, 1);
    top->addWidget(tbMain);
    grid_->addWidget(lblLookIn, 0, 0);
    grid_->addLayout(top, 0, 1);

    lvMain = Named(new TNskListViews(this), "lvMain");
    lvMain->SetImages(images_, NskColumnModel::kImageIndexRole);
    lvMain->SetModel(&model_);
    // The list takes the whole width until a side bar claims the column under "Look in:".
    grid_->addWidget(lvMain, 1, 0, 1, 2);
    grid_->setColumnStretch(1, 1);
    grid_->setRowStretch(1, 1);

    connect(cboNskRoot, &QComboBox::activated, this, [this](int index) {
        // Programmatic changes made while SyncPathBox rebuilds the box do not start a load.
        if (!syncing_)
            LoadEntry(index, false);
    });
    connect(actRefresh, &QAction::triggered, this, [this] {
        if (!loading_)
            RefreshCurrent();
    });
    connect(tbbUp, &QToolButton::clicked, this, [this] { UpOneLevel(); });
    connect(actUp, &QAction::triggered, this, [this] {
        // The shortcut fires even when the button is disabled, so the button's state, which covers
        // both the root and a running load, decides.
        if (tbbUp->isEnabled())
            UpOneLevel();
    });
    // Backspace acts only while focus is in the list and goes through actUp, so the same check
    // applies.
    auto* backspace = new QShortcut(QKeySequence(Qt::Key_Backspace), lvMain, nullptr, nullptr,
                                    Qt::WidgetWithChildrenShortcut);
    connect(backspace, &QShortcut::activated, actUp, &QAction::trigger);
    connect(tbbViews, &QToolButton::clicked, this, [this] {
        (lvMain->Style() == TNskListViews::ViewStyle::Details ? mnuList : mnuDetails)->trigger();
    });
    connect(mnuList, &QAction::triggered, this,
            [this] { lvMain->SetViewStyle(TNskListViews::ViewStyle::List); });
    connect(mnuDetails, &QAction::triggered, this,
            [this] { lvMain->SetViewStyle(TNskListViews::ViewStyle::Details); });
    connect(lvMain, &TNskListViews::CurrentRowChanged, this,
            [this](int row) { emit ItemChanged(model_.NodeAt(row)); });
    connect(lvMain, &TNskListViews::RowActivated, this, [this](int row) {
        // Activation during a load is dropped.
        if (TVekNsk* node = model_.NodeAt(row); node && !loading_)
            emit ItemActivated(node);
    });
    connect(lvMain, &TNskListViews::RowMenuRequested, this,
            [this](int row, const QPoint& at) { emit ItemMenuRequested(model_.NodeAt(row), at); });
}

TNskBrowser::~TNskBrowser()
{
    // Leaves the model holding no nodes before they may be freed.
    model_.Show(nullptr);
}

void TNskBrowser::AddTool(QToolButton* button)
{
    button->setParent(tbMain);
    button->setAutoRaise(true);
    tbMain->insertWidget(toolsAt_, button);
}

void TNskBrowser::SetSideBar(QWidget* bar)
{
    // The list moves to column 1 and the side bar takes column 0 under "Look in:", top-aligned.
    grid_->removeWidget(lvMain);
    grid_->addWidget(bar, 1, 0, Qt::AlignTop);
    grid_->addWidget(lvMain, 1, 1);
    sideBar_ = bar;
}

// Tab order: path box, toolbar widgets in toolbar order, the side bar's direct layout widgets, the
// details view, the list view, then the caller's widgets in the given order.
void TNskBrowser::ChainTabOrder(const std::vector<QWidget*>& after)
{
    std::vector<QWidget*> order{cboNskRoot};
    for (QAction* action : tbMain->actions())
        if (QWidget* tool = tbMain->widgetForAction(action))
            order.push_back(tool);
    if (sideBar_)
        for (int i = 0; sideBar_->layout() && i < sideBar_->layout()->count(); ++i)
            if (QWidget* place = sideBar_->layout()->itemAt(i)->widget())
                order.push_back(place);
    order.push_back(lvMain->Details());
    order.push_back(lvMain->List());
    order.insert(order.end(), after.begin(), after.end());
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TNskBrowser::SetRoot(TVekNsk* root)
{
    // The list is emptied and the path holds only the root at index 0; nothing is loaded until
    // LoadEntry.
    model_.Show(nullptr);
    path_.entries = {root};
    current_ = 0;
    SyncPathBox();
}

TVekNsk* TNskBrowser::CurrentNode() const
{
    // nullptr when current_ is outside the path, for example -1.
    return current_ >= 0 && current_ < static_cast<int>(path_.entries.size())
               ? path_.entries[static_cast<std::size_t>(current_)]
               : nullptr;
}

TVekNsk* TNskBrowser::CurrentItemNode() const
{
    return model_.NodeAt(lvMain->CurrentRow());
}

QIcon TNskBrowser::ImageOf(const TVekNsk& node) const
{
    const int image = model_.ImageIndexOf(node);
    // An image index outside the loaded pictures gives an empty icon.
    return image >= 0 && image < static_cast<int>(images_.size())
               ? images_[static_cast<std::size_t>(image)]
               : QIcon();
}

void TNskBrowser::SyncPathBox()
{
    // Guards the activated handler while the box is rebuilt; each entry is inserted at the end
    // (-1) with its Level, and the current index is restored last.
    syncing_ = true;
    cboNskRoot->clear();
    for (TVekNsk* node : path_.entries)
        cboNskRoot->InsertEntry(-1, ImageOf(*node), common::FromHostText(node->Caption),
                                node->Level, node);
    cboNskRoot->setCurrentIndex(current_);
    syncing_ = false;
}

void TNskBrowser::SetControlsEnabled(bool on)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{cboNskRoot, tbbUp, tbbRefresh, tbbViews, tbbTools, lvMain})
        w->setEnabled(on);
    if (on)
        tbbUp->setEnabled(CurrentNode() && CurrentNode()->Level > 0);
}

void TNskBrowser::LoadEntry(int index, bool refresh, const TVekNsk* reselect)
{
    // Out-of-range indexes and nested loads are ignored, so the path cannot change under a running
    // load.
    if (index < 0 || index >= static_cast<int>(path_.entries.size()) || loading_)
        return;
    TVekNsk* node = path_.entries[static_cast<std::size_t>(index)];
    // Disabling the controls moves the focus away; it comes back where it was once the list is in.
    QWidget* focused = window()->focusWidget();
    loading_ = true;
    // NextFilter applies to this one load only; it is moved out and reset, so the next load is
    // unfiltered unless set again.
    NskColumnModel::TRowFilter filter = std::move(NextFilter);
    NextFilter = {};
    SetControlsEnabled(false);
    if (OnLoading)
        OnLoading(true);
    // The list is emptied before the node's children are reloaded, so it never shows nodes that
    // are being replaced.
    model_.Show(nullptr);
    path_.TrimAfter(index);
    try {
        if (BeforeLoad)
            BeforeLoad(*node);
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
    model_.Show(node, std::move(filter));
    lvMain->ApplyColumnWidths(NskColumnModel::kColumnWidthRole);
    // Every load resets sorting to column 0 ascending and clears the selection; ReshowList instead
    // keeps the user's sort.
    lvMain->SortBy(0, true);
    lvMain->SelectRow(-1);
    // The node to reselect wins; failing that, and with SelectFirst set, row 0 when the list is
    // not empty.
    if (!(reselect && SelectNode(reselect)) && SelectFirst && model_.rowCount() > 0)
        lvMain->SelectRow(0);
    // AfterLoad runs while loading_ is still true and before OnLoading(false), so it sees the
    // finished list and its selection.
    if (AfterLoad)
        AfterLoad(*node);
    if (OnLoading)
        OnLoading(false);
    loading_ = false;
    SetControlsEnabled(true);
    // Focus that was inside the list goes to whichever view is current now; otherwise it returns
    // to the old widget if that is enabled.
    if (focused && lvMain->isAncestorOf(focused))
        lvMain->CurrentView()->setFocus();
    else if (focused && focused->isEnabled())
        focused->setFocus();
}

void TNskBrowser::OpenNode(TVekNsk* node)
{
    // A null node is ignored; path_.Open gives the path index that LoadEntry then loads.
    if (node)
        LoadEntry(path_.Open(node, current_), false);
}

void TNskBrowser::UpOneLevel()
{
    TVekNsk* left = CurrentNode();
    // The node being left is reselected in the parent's list; a negative index means there is no
    // level above.
    const int up = path_.Up(current_);
    if (up >= 0)
        LoadEntry(up, false, left);
}

void TNskBrowser::ReshowList(const TVekNsk* select)
{
    // Rebuilds the list from the nodes already in memory, with no host load, keeping the current
    // sort column and order.
    model_.Show(CurrentNode());
    lvMain->ApplyColumnWidths(NskColumnModel::kColumnWidthRole);
    lvMain->SortBy(lvMain->SortColumn(), lvMain->SortAscending());
    lvMain->SelectRow(-1);
    SelectNode(select);
}

bool TNskBrowser::SelectNode(const TVekNsk* node)
{
    // Matches by identity, not by caption; null selects nothing.
    return node && SelectCaption([node](TVekNsk& n) { return &n == node; });
}

bool TNskBrowser::SelectCaption(const std::function<bool(TVekNsk& node)>& same)
{
    // The first matching row in model order is selected; with no match the selection is left as it
    // was and false is returned.
    for (int r = 0; r < model_.rowCount(); ++r) {
        TVekNsk* node = model_.NodeAt(r);
        if (node && same(*node)) {
            lvMain->SelectRow(r);
            return true;
        }
    }
    return false;
}

} // namespace vek::nsk::ui
