// The catalog explorer: the explorer window set up for the product catalog ("Catalog
// Administration"), the window side of the nodes' host (menus, the tree's popup, the list's grid
// lines, sort mark and printing, FORM.ctx, the product window), and the View menu's column
// chooser and grid-lines switch.
#pragma once

#include "client/catalog/catalog_nodes.h"
#include "client/explorer/ui/explorer_window.h"

#include <QObject>
#include <functional>

class QAction;

namespace vek::catalog::ui {

inline constexpr int kCatalogHelpContext = 5550;

// What the explorer needs of the program: the host of the running session, and the running
// session's "GridLines_CT" switch (read and stored there, whichever session another window
// has the program-wide settings on).
struct CatalogServices {
    nsk::NskEngine* engine = nullptr;
    std::function<bool()> gridLines;
    std::function<void(bool)> storeGridLines;
};

// The explorer's engine: the nodes' host over the window.
class CatalogExplorerHost final : public QObject, public CatalogHost {
public:
    CatalogExplorerHost(explorer::TfrmVekExplorer& window, CatalogServices services);

    nsk::NskEngine& Nsk() override { return *services_.engine; }
    void SetCaption(const QString& caption) override;
    void EnableCommand(CatalogCommand command, bool enabled) override;
    void InsertTreeProperties(std::function<void()> action) override;
    void RemoveTreeProperties() override;
    void SetGridLines(bool on) override;
    std::vector<bool> SelectedRows() const override;
    std::vector<int> ColumnWidths() const override;
    void ShowSortMark(int column, bool ascending) override;
    void BindList(CatalogListCommands commands) override;
    int TextWidth(const QString& text) const override;
    QString NowText() const override;
    bool GridLinesSetting() const override;
    platform::IniDocument ReadCtx() const override;
    void WriteCtx(const platform::IniDocument& ini) override;
    void ShowProduct(const ProductRequest& request) override;
    void PrintListing(const std::vector<ListingRow>& rows,
                      const std::vector<bool>& selected) override;
    void FocusWindow() override;

    void StoreGridLines(bool on);
    const CatalogListCommands& ListCommands() const { return list_; }
    // The product window; tests show their own.
    std::function<void(const ProductRequest&)> showProduct;
    // The column chooser; tests run it themselves.
    std::function<void(QDialog&)> runColumnChooser;

    QAction* mnuViewColumns = nullptr;
    QAction* mnuViewGridlines = nullptr;

private:
    explorer::TfrmVekExplorer& window_;
    CatalogServices services_;
    CatalogListCommands list_;
};

// The window's image lists and its first menu states.
void SetupCatalogImages(explorer::TfrmVekExplorer& window);

// Options > Catalog: makes the explorer on first use (returned, for the caller to keep and pass
// back), opens it on a new tree when it is not showing, and brings it to the front.
explorer::TfrmVekExplorer* OpenCatalogAdministration(QWidget* mainWindow,
                                                     explorer::TfrmVekExplorer* window,
                                                     CatalogServices services);
// The explorer's host, when the window is a catalog explorer.
CatalogExplorerHost* CatalogHostOf(explorer::TfrmVekExplorer& window);

// View > Columns... and View > Gridlines.
void ShowCatalogColumns(explorer::TfrmVekExplorer& window);
void ToggleCatalogGridLines(explorer::TfrmVekExplorer& window);

} // namespace vek::catalog::ui
