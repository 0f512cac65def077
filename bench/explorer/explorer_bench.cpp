// Opening a node of many children in the explorer window (enumerated once, list and tree laid
// out) beside the same rows in a QStandardItemModel shown in a plain QTreeView in the same run:
// the ratio says what the node model and the two views cost over Qt's own item model.
#include "client/explorer/ui/explorer_window.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

using namespace vek::explorer;

int gChildren = 0;

class Leaf : public TVekShellNode {
public:
    explicit Leaf(const NodeContext& context) : TVekShellNode(context)
    {
        ChildClass = nullptr;
        HasChildren = false;
    }
};

// A root whose children show in the tree and in the list.
class Wide : public TVekShellNode {
public:
    explicit Wide(const NodeContext& context) : TVekShellNode(context)
    {
        ChildClass = &NodeClassOf<Leaf>::Instance();
    }
    void EnumerateChildren(const TVekNodeClass& childClass, TVekObjectCollection& children) override
    {
        for (int i = 0; i < gChildren; ++i) {
            auto child = CreateNode(childClass, Context());
            child->Caption = QStringLiteral("Session %1").arg(i);
            child->SubItems << QStringLiteral("10.0.0.1") << QStringLiteral("1024");
            children.Add(std::move(child));
        }
    }
};

void ExplorerOpensWideNode(benchmark::State& state)
{
    gChildren = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TfrmVekExplorer window;
        window.OpenRoot(nullptr, "Bench", "Root", NodeClassOf<Wide>::Instance());
        window.show();
        window.Expand(window.Model().Root());
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.ListModel().rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ReferenceStandardModel(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        QStandardItemModel model;
        QStandardItem* root = new QStandardItem(QStringLiteral("Root")); // owned by the model
        model.appendRow(root);
        for (int i = 0; i < rows; ++i)
            root->appendRow({new QStandardItem(QStringLiteral("Session %1").arg(i)),
                             new QStandardItem(QStringLiteral("10.0.0.1")),
                             new QStandardItem(QStringLiteral("1024"))});
        QTreeView tree;
        QTreeView list;
        tree.setModel(&model);
        list.setModel(&model);
        list.setRootIndex(model.index(0, 0));
        tree.setUniformRowHeights(true);
        list.setUniformRowHeights(true);
        tree.show();
        list.show();
        tree.expand(model.index(0, 0));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(model.rowCount(model.index(0, 0)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(ExplorerOpensWideNode)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceStandardModel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
