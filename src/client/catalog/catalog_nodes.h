// The nodes of the catalog explorer: the network's systems, each system's catalog file and the
// file's installation entries, over the explorer framework. What the nodes need of the window
// beyond the explorer's own interface (its caption, menu states, the tree's popup, the list's
// grid lines, sort mark, column widths and printing, FORM.ctx, the product window) they ask of
// the explorer's engine, which the catalog's window layer implements.
#pragma once

#include "client/catalog/catalog_listing.h"
#include "client/catalog/catalog_product.h"
#include "client/catalog/catalog_records.h"
#include "client/explorer/shell_node.h"
#include "client/nsk/nsk_engine.h"
#include "platform/files/ini_file.h"

#include <QString>
#include <functional>
#include <vector>

namespace vek::catalog {

class TVekNodeCatalogFile;

inline constexpr const char* kCatalogCaption = "Catalog Administration";
inline constexpr const char* kPropertiesItem = "P&roperties";
inline constexpr const char* kGridLinesSwitch = "GridLines_CT";

enum CatalogImage {
    kImageNeighborhood = 0,
    kImageSystem = 1,
    kImageCatalog = 2,
    kImageEntry = 3,
    kImageDefaultEntry = 4,
    kImageSortDown = 5,
    kImageSortUp = 6,
};

// Menu entries and buttons the nodes enable and disable together.
enum class CatalogCommand {
    Properties, // File > Properties, the Properties button
    Print,      // File > Print, the Print button
    Columns,    // View > Columns...
};

// The entry's list columns: their widths come from the window's FORM.ctx section, by default
// from the list's font, so the class object belongs to one window.
class CatalogHost;
class CatalogEntryClass final : public explorer::TVekNodeClass {
public:
    explicit CatalogEntryClass(CatalogHost& host) : host_(host) {}
    std::unique_ptr<explorer::TVekShellNode>
    Create(const explorer::NodeContext& context) const override;
    void BuildColumns(explorer::ListColumns& columns) const override;
    void BuildPopupMenu(explorer::TVekShellNode* sender, explorer::PopupItems& menu) const override;

private:
    CatalogHost& host_;
};

// What a product window is opened with.
struct ProductRequest {
    ProductMode mode = ProductMode::Entry;
    const CatalogRecords* records = nullptr;
    QString file;    // the catalog file's caption
    QString system;  // the node of the window's requests
    QString caption; // the window's caption
    QString idText;  // the id text of the entry dialog's captions
};

// What the list's column clicks and File > Print do while a catalog file shows in the list; the
// file hands them to the window as it hands the tree's Properties, so the window knows no node.
struct CatalogListCommands {
    std::function<void(int column)> columnClick;
    std::function<void()> print;
};

class CatalogHost : public explorer::ExplorerEngine {
public:
    CatalogHost() : entryClass_(*this) {}

    // The host, the busy state and the message boxes.
    virtual nsk::NskEngine& Nsk() = 0;
    common::BusyControl& Busy() override { return Nsk().Busy(); }
    common::MessageService& Messages() { return Nsk().Messages(); }

    virtual void SetCaption(const QString& caption) = 0;
    virtual void EnableCommand(CatalogCommand command, bool enabled) = 0;
    // The tree popup's "P&roperties" entry at its top, or every such entry removed.
    virtual void InsertTreeProperties(std::function<void()> action) = 0;
    virtual void RemoveTreeProperties() = 0;

    // The list: its grid lines, how many rows are selected and which, the widths of its
    // columns, the sort mark of a column header (column -1: none), and what its column clicks
    // and File > Print do (empty: nothing).
    virtual void SetGridLines(bool on) = 0;
    virtual std::vector<bool> SelectedRows() const = 0;
    virtual std::vector<int> ColumnWidths() const = 0;
    virtual void ShowSortMark(int column, bool ascending) = 0;
    virtual void BindList(CatalogListCommands commands) = 0;
    // The list's font's width of a text, and the current date and time in the short format.
    virtual int TextWidth(const QString& text) const = 0;
    virtual QString NowText() const = 0;

    // The running session's "GridLines_CT" switch.
    virtual bool GridLinesSetting() const = 0;
    // The window's FORM.ctx (empty when missing or unreadable) and its writing (errors are the
    // caller's to ignore).
    virtual platform::IniDocument ReadCtx() const = 0;
    virtual void WriteCtx(const platform::IniDocument& ini) = 0;

    // Shows the product window modally.
    virtual void ShowProduct(const ProductRequest& request) = 0;
    // Prints the listing's pages: the print dialog, then the pages of the chosen range.
    virtual void PrintListing(const std::vector<ListingRow>& rows,
                              const std::vector<bool>& selected) = 0;
    // Shows the system property window of a system.
    virtual void ShowSystemProperties(const QString& system);
    // Focuses the explorer again after a modal window.
    virtual void FocusWindow() = 0;

    const explorer::TVekNodeClass& EntryClass() const { return entryClass_; }

private:
    CatalogEntryClass entryClass_;
};

CatalogHost* HostOf(const explorer::TVekShellNode& node);

// Root: "NSK Neighborhood", the systems of the network (6002).
class TVekNodeCatalogNeighborhood : public explorer::TVekShellNode {
public:
    explicit TVekNodeCatalogNeighborhood(const explorer::NodeContext& context);
    void EnumerateChildren(const explorer::TVekNodeClass& childClass,
                           explorer::TVekObjectCollection& children) override;
    void ShowContents(QObject* sender, explorer::TVekShellNode* treeNode) override;
    void Leaving(QObject* sender, explorer::TVekShellNode* oldNode, bool& allowChange,
                 explorer::TVekShellNode* newNode) override;
};

// One system; its one child is its catalog file (31).
class TVekNodeCatalogSystem : public explorer::TVekShellNode {
public:
    explicit TVekNodeCatalogSystem(const explorer::NodeContext& context);
    void EnumerateChildren(const explorer::TVekNodeClass& childClass,
                           explorer::TVekObjectCollection& children) override;
    void ShowContents(QObject* sender, explorer::TVekShellNode* treeNode) override;
    void Leaving(QObject* sender, explorer::TVekShellNode* oldNode, bool& allowChange,
                 explorer::TVekShellNode* newNode) override;
    void OpenItem(QObject* sender, explorer::TVekShellNode* item) override;
    void Refresh(QObject* sender, explorer::TVekShellNode* treeNode) override;
};

// The global records of a catalog file, and an entry's own records.
class CatalogRecordsPayload final : public explorer::NodePayload {
public:
    CatalogRecords records;
};

// One catalog file (23); its entries show in the list only.
class TVekNodeCatalogFile : public explorer::TVekShellNode {
public:
    explicit TVekNodeCatalogFile(const explorer::NodeContext& context);
    void EnumerateChildren(const explorer::TVekNodeClass& childClass,
                           explorer::TVekObjectCollection& children) override;
    void ShowContents(QObject* sender, explorer::TVekShellNode* treeNode) override;
    void Leaving(QObject* sender, explorer::TVekShellNode* oldNode, bool& allowChange,
                 explorer::TVekShellNode* newNode) override;
    // With a row (the file in its system's list) or without (the file's tree node): the global
    // settings in the product window, when the file has any.
    void OpenItem(QObject* sender, explorer::TVekShellNode* item) override;
    void Refresh(QObject* sender, explorer::TVekShellNode* treeNode) override;

    void ColumnClick(int column);
    int CompareItems(const explorer::TVekShellNode& item1,
                     const explorer::TVekShellNode& item2) const;
    void PrintListing();

    const CatalogSort& Sort() const { return sort_; }
    const CatalogRecords* Globals() const;

private:
    void SortList();
    void WriteSortCtx(bool withWidths);

    CatalogSort sort_;
    bool sorting_ = false;
};

// One installation entry.
class TVekNodeCatalogEntry : public explorer::TVekShellNode {
public:
    explicit TVekNodeCatalogEntry(const explorer::NodeContext& context);
    void FillListItem(explorer::TVekShellNode* treeNode, QStringList& subItems) override;
    void OpenItem(QObject* sender, explorer::TVekShellNode* item) override;

    const CatalogRecords* Records() const;
};

// The class objects of the system and file nodes, with their list columns and popups.
const explorer::TVekNodeClass& CatalogSystemClass();
const explorer::TVekNodeClass& CatalogFileClass();
const explorer::TVekNodeClass& CatalogNeighborhoodClass();

} // namespace vek::catalog
