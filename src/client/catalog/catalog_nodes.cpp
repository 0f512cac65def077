// The catalog explorer's nodes; see catalog_nodes.h.
#include "client/catalog/catalog_nodes.h"

#include "client/catalog/catalog_messages.h"
#include "client/explorer/explorer_model.h"
#include "client/nsk/nsk_file_tree.h"
#include "common/bridge/qt_text.h"

#include <algorithm>

namespace vek::catalog {

namespace {

using explorer::ListColumns;
using explorer::NodeContext;
using explorer::PopupItems;
using explorer::TVekNodeClass;
using explorer::TVekObjectCollection;
using explorer::TVekShellNode;

// Keys in the catalog ctx section. ShowContents reads them and WriteSortCtx writes them.
constexpr const char* kSortColumnKey = "sortColumn";
constexpr const char* kSortAscKey = "sortAsc";

using common::FromHostText;
using common::ToHostText;

// "P&roperties" of the list's popup: with exactly one row selected it opens that row.
void AddOpenSelected(TVekShellNode* sender, PopupItems& menu)
{
    // There is no host when the sender is null or its engine is not a CatalogHost. The item is
    // then left out.
    const CatalogHost* host = sender ? HostOf(*sender) : nullptr;
    if (!host)
        return;
    const std::vector<bool> selected = host->SelectedRows();
    // No selection or several selected rows add nothing.
    if (std::count(selected.begin(), selected.end(), true) != 1)
        return;
    // The item keeps the raw `sender` pointer and calls OpenSelected on it when chosen.
    menu.push_back(
        {QString::fromLatin1(kPropertiesItem), [sender] { sender->OpenSelected(nullptr); }});
}

// A node class with one list column sized to its contents and the popup's "P&roperties".
template <class T>
class OneColumnClass final : public TVekNodeClass {
public:
    // Only the pointer is kept. The two classes below pass string literals.
    explicit OneColumnClass(const char* column) : column_(column) {}
    std::unique_ptr<TVekShellNode> Create(const NodeContext& context) const override
    {
        return std::make_unique<T>(context);
    }
    void BuildColumns(ListColumns& columns) const override
    {
        columns.push_back({QString::fromLatin1(column_), -1, 0});
    }
    void BuildPopupMenu(TVekShellNode* sender, PopupItems& menu) const override
    {
        AddOpenSelected(sender, menu);
    }

private:
    const char* column_;
};

// Leaving uses this to keep commands enabled when moving to a node of the same level. A null node
// counts as another level.
bool OtherLevel(const TVekShellNode* oldNode, const TVekShellNode* newNode)
{
    return !oldNode || !newNode || oldNode->Level() != newNode->Level();
}

// Runs a host read inside a busy period of its own; whatever it throws is swallowed, so a failed
// read leaves what was read so far.
template <class F>
void ReadQuietly(CatalogHost* host, F&& body)
{
    if (!host)
        return;
    // The busy period ends when this returns, whether the body finished or threw.
    const common::BusyPeriod busy(host->Nsk().Busy());
    try {
        body();
    } catch (...) {
    }
}

} // namespace

CatalogHost* HostOf(const TVekShellNode& node)
{
    // Null when the node's engine is not a CatalogHost. Every caller here checks for that.
    return dynamic_cast<CatalogHost*>(node.Engine());
}

void CatalogHost::ShowSystemProperties(const QString& system)
{
    // A stack node built only to show the named system's properties. It is discarded on return.
    nsk::TVekNskSystem node(&Nsk());
    node.Caption = ToHostText(system);
    node.FullName = node.Caption;
    node.ShowProperties();
}

std::unique_ptr<TVekShellNode> CatalogEntryClass::Create(const NodeContext& context) const
{
    return std::make_unique<TVekNodeCatalogEntry>(context);
}

void CatalogEntryClass::BuildColumns(ListColumns& columns) const
{
    TVekNodeClass::BuildColumns(columns);
    platform::IniDocument ini;
    // If the ctx cannot be read, `ini` stays default-constructed and the computed widths apply.
    try {
        ini = host_.ReadCtx();
    } catch (...) {
    }
    const QString now = host_.NowText();
    const auto width = [this](const QString& text) { return host_.TextWidth(text); };
    // Each catalog column takes its width saved under its ctx key, else CatalogColumnWidth
    // measured with the host's text width and `now`. The column index follows the width.
    for (int c = 0; c < kCatalogColumnCount; ++c)
        columns.push_back({QString::fromLatin1(kCatalogColumns[c].caption),
                           ini.ReadInteger(kCatalogCtxSection, kCatalogColumns[c].ctxKey,
                                           CatalogColumnWidth(c, width, now)),
                           c});
}

void CatalogEntryClass::BuildPopupMenu(TVekShellNode* sender, PopupItems& menu) const
{
    AddOpenSelected(sender, menu);
}

const TVekNodeClass& CatalogNeighborhoodClass()
{
    return explorer::NodeClassOf<TVekNodeCatalogNeighborhood>::Instance();
}

const TVekNodeClass& CatalogSystemClass()
{
    // Built on first call and shared by every system node afterwards.
    static const OneColumnClass<TVekNodeCatalogSystem> instance("System");
    return instance;
}

const TVekNodeClass& CatalogFileClass()
{
    static const OneColumnClass<TVekNodeCatalogFile> instance("Catalog");
    return instance;
}

// Neighborhood

TVekNodeCatalogNeighborhood::TVekNodeCatalogNeighborhood(const NodeContext& context)
    : TVekShellNode(context)
{
    ImageIndex = kImageNeighborhood;
    ChildClass = &CatalogSystemClass();
}

void TVekNodeCatalogNeighborhood::EnumerateChildren(const TVekNodeClass& childClass,
                                                    TVekObjectCollection& children)
{
    CatalogHost* host = HostOf(*this);
    // Each system name becomes a child node. A failed read leaves no children or only those
    // already added.
    ReadQuietly(host, [&] {
        for (const std::string& name : ReadNetworkSystems(host->Nsk())) {
            auto node = explorer::CreateNode(childClass, Context());
            node->Caption = FromHostText(name);
            explorer::AddChildObject(children, std::move(node));
        }
    });
    // Sorting runs even after a failed read, on whatever was added.
    explorer::SortObjectsByCaption(children);
}

void TVekNodeCatalogNeighborhood::ShowContents(QObject* sender, TVekShellNode* treeNode)
{
    TVekShellNode::ShowContents(sender, treeNode);
    if (CatalogHost* host = HostOf(*this))
        host->EnableCommand(CatalogCommand::Properties, true);
}

void TVekNodeCatalogNeighborhood::Leaving(QObject*, TVekShellNode* oldNode, bool&,
                                          TVekShellNode* newNode)
{
    if (CatalogHost* host = HostOf(*this); host && OtherLevel(oldNode, newNode))
        host->EnableCommand(CatalogCommand::Properties, false);
}

// System

TVekNodeCatalogSystem::TVekNodeCatalogSystem(const NodeContext& context) : TVekShellNode(context)
{
    ImageIndex = kImageSystem;
    ChildClass = &CatalogFileClass();
}

void TVekNodeCatalogSystem::EnumerateChildren(const TVekNodeClass& childClass,
                                              TVekObjectCollection& children)
{
    CatalogHost* host = HostOf(*this);
    ReadQuietly(host, [&] {
        // The system node's caption, in host text, names the system. An empty file name (a failed
        // request) adds no child.
        const std::string name = ReadCatalogFileName(host->Nsk(), ToHostText(Caption));
        if (name.empty())
            return;
        auto node = explorer::CreateNode(childClass, Context());
        // CatalogFileCaption shortens the name by dropping its leading backslash part up to the
        // first point.
        node->Caption = FromHostText(CatalogFileCaption(name));
        explorer::AddChildObject(children, std::move(node));
    });
}

void TVekNodeCatalogSystem::ShowContents(QObject* sender, TVekShellNode* treeNode)
{
    TVekShellNode::ShowContents(sender, treeNode);
    CatalogHost* host = HostOf(*this);
    if (!host)
        return;
    // The tree's Properties action opens this system's properties.
    host->InsertTreeProperties([this] { OpenItem(nullptr, this); });
    // Properties is enabled only once the system has its catalog file as a child.
    host->EnableCommand(CatalogCommand::Properties, Children() && Children()->Count() > 0);
    // Example: system "SYS1" gives the caption kCatalogCaption + " - SYS1".
    host->SetCaption(QString::fromLatin1(kCatalogCaption) + QStringLiteral(" - ") + Caption);
}

void TVekNodeCatalogSystem::Leaving(QObject*, TVekShellNode* oldNode, bool&, TVekShellNode* newNode)
{
    CatalogHost* host = HostOf(*this);
    if (!host)
        return;
    // The plain caption and the removed tree action undo what ShowContents set.
    host->SetCaption(QString::fromLatin1(kCatalogCaption));
    host->RemoveTreeProperties();
    if (OtherLevel(oldNode, newNode))
        host->EnableCommand(CatalogCommand::Properties, false);
}

void TVekNodeCatalogSystem::OpenItem(QObject*, TVekShellNode*)
{
    if (CatalogHost* host = HostOf(*this))
        host->ShowSystemProperties(Caption);
}

void TVekNodeCatalogSystem::Refresh(QObject* sender, TVekShellNode* treeNode)
{
    // The tree action holds `this`, so it is removed before the base refresh runs.
    if (CatalogHost* host = HostOf(*this))
        host->RemoveTreeProperties();
    TVekShellNode::Refresh(sender, treeNode);
}

// Catalog file

TVekNodeCatalogFile::TVekNodeCatalogFile(const NodeContext& context) : TVekShellNode(context)
{
    ImageIndex = kImageCatalog;
    HasChildren = false;
    // Entries come from the host's entry class. Without a host, ChildClass keeps the base's value.
    if (const CatalogHost* host = HostOf(*this))
        ChildClass = &host->EntryClass();
}

const CatalogRecords* TVekNodeCatalogFile::Globals() const
{
    // Null until EnumerateChildren has read global records for this file.
    const auto* payload = dynamic_cast<const CatalogRecordsPayload*>(Payload.get());
    return payload ? &payload->records : nullptr;
}

void TVekNodeCatalogFile::EnumerateChildren(const TVekNodeClass& childClass,
                                            TVekObjectCollection& children)
{
    CatalogHost* host = HostOf(*this);
    // A refreshed file reads its global records afresh with its entries.
    Payload.reset();
    // The parent is the system node, whose caption names the system for message 23.
    const TVekShellNode* system = Parent();
    if (!system)
        return;
    ReadQuietly(host, [&] {
        CatalogPages pages = ReadCatalogPages(host->Nsk(), ToHostText(system->Caption));
        // GroupCatalogRecords splits the flat lines into entries and the file's global records,
        // using the reply's default id.
        CatalogContents contents = GroupCatalogRecords(std::move(pages.lines), pages.defaultId);
        for (CatalogEntryData& entry : contents.entries) {
            auto node = explorer::CreateNode(childClass, Context());
            node->Caption = FromHostText(entry.id);
            node->ImageIndex = entry.isDefault ? kImageDefaultEntry : kImageEntry;
            // An entry without records gets no payload. Its OpenItem then shows the "no
            // information" message.
            if (entry.hasRecords) {
                auto records = std::make_unique<CatalogRecordsPayload>();
                records->records = std::move(entry.records);
                node->Payload = std::move(records);
            }
            explorer::AddChildObject(children, std::move(node));
        }
        // Without globals, Payload stays reset and OpenItem opens nothing.
        if (contents.hasGlobals) {
            auto globals = std::make_unique<CatalogRecordsPayload>();
            globals->records = std::move(contents.globals);
            Payload = std::move(globals);
        }
    });
}

void TVekNodeCatalogFile::ShowContents(QObject* sender, TVekShellNode* treeNode)
{
    CatalogHost* host = HostOf(*this);
    if (host) {
        try {
            const platform::IniDocument ini = host->ReadCtx();
            // The saved column is clamped to 0..5: a stored 9 gives 5, and -1 gives 0. If the ctx
            // read fails, sort_ keeps its previous values.
            sort_.column = std::clamp(ini.ReadInteger(kCatalogCtxSection, kSortColumnKey, 0), 0,
                                      kCatalogColumnCount - 1);
            sort_.ascending = ini.ReadInteger(kCatalogCtxSection, kSortAscKey, 1) != 0;
        } catch (...) {
        }
    }
    TVekShellNode::ShowContents(sender, treeNode);
    if (!host)
        return;
    host->ShowSortMark(sort_.column, sort_.ascending);
    host->EnableCommand(CatalogCommand::Properties, true);
    const TVekShellNode* system = Parent();
    host->SetCaption(QString::fromLatin1(kCatalogCaption) + QStringLiteral(" - ") +
                     (system ? system->Caption : QString()) + QLatin1Char('.') + Caption);
    host->EnableCommand(CatalogCommand::Columns, true);
    host->InsertTreeProperties([this] { OpenItem(nullptr, nullptr); });
    // The list's column clicks and print action now reach this node. Leaving and Refresh bind an
    // empty set.
    host->BindList({[this](int column) { ColumnClick(column); }, [this] { PrintListing(); }});
    host->EnableCommand(CatalogCommand::Print, true);
    host->SetGridLines(host->GridLinesSetting());
    // SortList does nothing while sorting_ is false, so the flag is set first.
    sorting_ = true;
    SortList();
}

// Leaving saves the column widths along with the sort. Refresh saves only the sort.
void TVekNodeCatalogFile::WriteSortCtx(bool withWidths)
{
    CatalogHost* host = HostOf(*this);
    if (!host)
        return;
    try {
        platform::IniDocument ini = host->ReadCtx();
        ini.WriteInteger(kCatalogCtxSection, kSortColumnKey, sort_.column);
        ini.WriteInteger(kCatalogCtxSection, kSortAscKey, sort_.ascending ? 1 : 0);
        if (withWidths) {
            const std::vector<int> widths = host->ColumnWidths();
            // Stops at the shorter of the six catalog columns and the host's widths.
            for (int c = 0; c < kCatalogColumnCount && c < static_cast<int>(widths.size()); ++c)
                ini.WriteInteger(kCatalogCtxSection, kCatalogColumns[c].ctxKey,
                                 widths[static_cast<std::size_t>(c)]);
        }
        host->WriteCtx(ini);
    } catch (...) {
        // The window's context is a convenience; without it the defaults apply next time.
    }
}

void TVekNodeCatalogFile::Leaving(QObject*, TVekShellNode* oldNode, bool&, TVekShellNode* newNode)
{
    CatalogHost* host = HostOf(*this);
    if (!host)
        return;
    // Saved before the list is unbound, while the host's widths still belong to this list.
    WriteSortCtx(true);
    host->SetCaption(QString::fromLatin1(kCatalogCaption));
    host->RemoveTreeProperties();
    if (OtherLevel(oldNode, newNode))
        for (CatalogCommand c :
             {CatalogCommand::Properties, CatalogCommand::Print, CatalogCommand::Columns})
            host->EnableCommand(c, false);
    host->SetGridLines(false);
    sorting_ = false;
    host->BindList({});
    // -1 removes the sort mark.
    host->ShowSortMark(-1, true);
}

void TVekNodeCatalogFile::Refresh(QObject* sender, TVekShellNode* treeNode)
{
    // Clearing sorting_ stops any sort while the node is being replaced.
    sorting_ = false;
    WriteSortCtx(false);
    if (CatalogHost* host = HostOf(*this)) {
        host->RemoveTreeProperties();
        host->BindList({});
    }
    // The base puts a new node in this one's place, which reads the catalog and sorts it.
    TVekShellNode::Refresh(sender, treeNode);
}

void TVekNodeCatalogFile::OpenItem(QObject*, TVekShellNode*)
{
    CatalogHost* host = HostOf(*this);
    const TVekShellNode* system = Parent();
    if (!host || !system || !Window())
        return;
    // Enumerating reads the catalog, which is what stores the global records read by Globals.
    if (!Children())
        Window()->Model().Enumerate(this);
    const CatalogRecords* globals = Globals();
    if (!globals)
        return;
    // Example: system "SYS1" and file "CAT" give "SYS1.CAT", passed as both name fields.
    const QString name = system->Caption + QLatin1Char('.') + Caption;
    host->ShowProduct({ProductMode::Global, globals, Caption, system->Caption, name, name});
    host->FocusWindow();
}

void TVekNodeCatalogFile::SortList()
{
    // Sorts only while the node's contents are shown and its children have been read.
    if (!sorting_ || !Window() || !Children())
        return;
    Window()->Model().SortChildren(this, [this](const TVekShellNode& a, const TVekShellNode& b) {
        return CompareItems(a, b) < 0;
    });
}

void TVekNodeCatalogFile::ColumnClick(int column)
{
    if (!Children())
        return;
    // sort_ decides the new column and direction, then the mark and the order follow it.
    sort_.ColumnClick(column);
    if (CatalogHost* host = HostOf(*this))
        host->ShowSortMark(sort_.column, sort_.ascending);
    SortList();
}

int TVekNodeCatalogFile::CompareItems(const TVekShellNode& item1, const TVekShellNode& item2) const
{
    // The caption and sub-items of both rows are compared under the current sort_.
    return CompareCatalogItems(item1.Caption, item1.SubItems, item2.Caption, item2.SubItems, sort_);
}

void TVekNodeCatalogFile::PrintListing()
{
    CatalogHost* host = HostOf(*this);
    if (!host || !Children())
        return;
    std::vector<ListingRow> rows;
    // Rows go in the list's current order, which ListingPages expects alongside the host's
    // selection flags.
    for (int i = 0; i < Children()->Count(); ++i) {
        const TVekShellNode* item = Children()->Get(i);
        rows.push_back({item->Caption, item->SubItems});
    }
    if (rows.empty())
        return;
    host->PrintListing(rows, host->SelectedRows());
}

// Entry

TVekNodeCatalogEntry::TVekNodeCatalogEntry(const NodeContext& context) : TVekShellNode(context)
{
    ImageIndex = kImageEntry;
    HasChildren = false;
    ChildClass = nullptr;
}

const CatalogRecords* TVekNodeCatalogEntry::Records() const
{
    const auto* payload = dynamic_cast<const CatalogRecordsPayload*>(Payload.get());
    return payload ? &payload->records : nullptr;
}

void TVekNodeCatalogEntry::FillListItem(TVekShellNode*, QStringList& subItems)
{
    // Field 0 is the caption's column, so sub-items start at field 1. Records may be null, and
    // DecodeCatalogEntry gets it as such.
    const CatalogEntryTexts texts = DecodeCatalogEntry(Records(), ToHostText(Caption));
    subItems.reserve(kCatalogColumnCount - 1);
    for (std::size_t field = 1; field < texts.size(); ++field)
        subItems.push_back(FromHostText(texts[field]));
}

void TVekNodeCatalogEntry::OpenItem(QObject*, TVekShellNode*)
{
    CatalogHost* host = HostOf(*this);
    const TVekShellNode* file = Parent();
    // An entry's parent is its catalog file, and the file's parent is the system.
    const TVekShellNode* system = file ? file->Parent() : nullptr;
    if (!host || !system)
        return;
    if (!Records()) {
        host->Messages().Show((QStringLiteral("Product: ") + Caption).toStdString(),
                              "Sorry, but there is no information available for this product.",
                              common::MessageIcon::Error, common::MessageButtons::Ok);
        return;
    }
    // Example: "SYS1", "CAT" and entry "E1" give the title "SYS1.CAT - E1".
    host->ShowProduct(
        {ProductMode::Entry, Records(), file->Caption, system->Caption,
         system->Caption + QLatin1Char('.') + file->Caption + QStringLiteral(" - ") + Caption,
         Caption});
}

} // namespace vek::catalog
