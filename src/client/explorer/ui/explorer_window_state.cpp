// The explorer window's saved state: the tree's width, the toolbar's options, the list's view and
// the node last selected, read when the window is loaded and written when it closes.
#include "client/explorer/ui/explorer_window.h"
#include "common/window/ui/toolbar_options.h"

#include <QAction>
#include <QSplitter>
#include <QToolBar>

namespace vek::explorer {

ExplorerCtx TfrmVekExplorer::CurrentCtx() const
{
    ExplorerCtx ctx;
    ctx.split = TreeWidth();
    ctx.showToolbar = ToolbarOptions()->ShowToolbar()->isChecked();
    ctx.showText = ToolbarOptions()->ShowTextLabels()->isChecked();
    ctx.showSolid = ToolbarOptions()->AlwaysColored()->isChecked();
    ctx.viewTree = mnuViewTree->isChecked();
    ctx.viewStyle = style_;
    ctx.location = LocationOf(SelectedTreeNode());
    return ctx;
}

void TfrmVekExplorer::VekCtxFormCtxLoad(platform::IniDocument& ini)
{
    const ExplorerCtx ctx = ReadExplorerCtx(ini, ctxLabel().toStdString(), CurrentCtx());

    SetTreeWidth(ctx.split);
    ToolbarOptions()->ShowToolbar()->setChecked(ctx.showToolbar);
    ToolbarOptions()->ShowTextLabels()->setChecked(ctx.showText);
    ToolbarOptions()->AlwaysColored()->setChecked(ctx.showSolid);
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

} // namespace vek::explorer
