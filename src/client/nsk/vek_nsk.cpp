// The node base, its child collection and the name helpers of the object trees.
#include "client/nsk/vek_nsk.h"

#include "platform/text/text.h"

#include <algorithm>
#include <sys/stat.h>

namespace vek::nsk {

TVekNskItem::TVekNskItem(std::unique_ptr<TVekNsk> node) : node_(std::move(node)) {}

TVekNskItem::~TVekNskItem() = default;

// Erasing shifts every later item down by one index, and freeing the item frees its node and the
// whole subtree below it.
void TVekNskCollection::Delete(int index)
{
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

TVekNskItem& AddNskChild(TVekNskCollection& children, std::unique_ptr<TVekNsk> node)
{
    // Each item lives on the heap, so a reference returned here stays valid when later appends
    // grow the vector.
    children.Items().push_back(std::make_unique<TVekNskItem>(std::move(node)));
    return *children.Items().back();
}

TVekNskItem* NskChildAt(const TVekNskCollection& children, int index)
{
    // Negative and too-large indexes are both refused here, so callers may pass a list view's -1
    // for "no selection".
    if (index < 0 || index >= children.Count())
        return nullptr;
    return children.Items()[static_cast<std::size_t>(index)].get();
}

// A failure to make the folder is left to the cache's readers and writers, which then find no
// folder.
NskFolder NskCacheFolder(NskEngine* engine)
{
    // One shared empty text serves every node made without an engine or a data folder, so
    // CacheFolder then reads as empty.
    static const NskFolder none = std::make_shared<const std::string>();
    if (engine == nullptr)
        return none;
    const std::filesystem::path data = engine->DataPath();
    if (data.empty())
        return none;
    // Every node of a tree lies in the same folder: it is made once, not once a node.
    static std::string madeFor;
    static NskFolder made;
    // The folder is remembered for the last data path only. With data "/home/u/data" the first
    // call makes "/home/u/data/nskCache" and returns "/home/u/data/nskCache/". Later calls with
    // that path return the same shared text. A call with another path makes and remembers the new
    // one instead.
    if (!made || data.native() != madeFor) {
        const std::string folder = (data / "nskCache").string();
        ::mkdir(folder.c_str(), 0700);
        madeFor = data.native();
        // A new shared text is made, so nodes created under the previous path keep the folder they
        // were given.
        made = std::make_shared<const std::string>(folder + "/");
    }
    return made;
}

// A node built this way asks its engine for the data path. Children built through CreateChild take
// the parent's folder instead.
TVekNsk::TVekNsk(NskEngine* engine) : TVekNsk(engine, NskCacheFolder(engine)) {}

TVekNsk::TVekNsk(NskEngine* engine, NskFolder cacheFolder)
    : Engine(engine), cacheFolder_(std::move(cacheFolder))
{}

const std::string& TVekNsk::CacheFolder() const
{
    static const std::string none;
    // A node built with a null folder pointer reads as having no cache folder rather than failing.
    return cacheFolder_ ? *cacheFolder_ : none;
}

TVekNsk::~TVekNsk() = default;

std::string TVekNsk::GetColumnText(int)
{
    return {};
}

std::optional<std::int64_t> TVekNsk::GetSortKey(int)
{
    return std::nullopt;
}

bool TVekNsk::CanDelete()
{
    return false;
}

bool TVekNsk::CanRename()
{
    return false;
}

bool TVekNsk::CanShowProperties()
{
    return false;
}

bool TVekNsk::CanOpen()
{
    return false;
}

bool TVekNsk::CanMail()
{
    return false;
}

bool TVekNsk::CanCopy()
{
    return false;
}

bool TVekNsk::CanCut()
{
    return false;
}

bool TVekNsk::Delete()
{
    return false;
}

bool TVekNsk::Rename(std::string_view)
{
    return false;
}

void TVekNsk::ShowProperties() {}

void TVekNsk::Mail() {}

void TVekNsk::Copy() {}

void TVekNsk::Cut() {}

void TVekNsk::LoadChildren()
{
    // Clearing only when forced is what lets overrides load once: they call this first, then load
    // only when Children is empty.
    if (ForceRefresh)
        Children.Clear();
}

void TVekNsk::Refresh()
{
    // ForceRefresh is saved and restored rather than reset to false. A refresh run inside a load
    // that was already forced therefore leaves the outer load still forced.
    const bool before = ForceRefresh;
    ForceRefresh = true;
    LoadChildren();
    ForceRefresh = before;
}

void TVekNsk::SetupColumns(NskColumnSink& columns)
{
    columns.ClearColumns();
}

TVekNsk* TVekNsk::AddChild(std::string_view caption, std::string_view fullName)
{
    if (ChildClass == nullptr)
        return nullptr;
    // CreateChild gives the child the parent's engine and, where its type allows, the parent's
    // cache folder. Level is always one deeper than the parent's.
    TVekNskItem& item = AddNskChild(Children, ChildClass->CreateChild(*this));
    TVekNsk* child = item.Node();
    child->Caption = caption;
    child->Level = Level + 1;
    child->FullName = fullName;
    return child;
}

std::string ExtractNodeName(std::string_view name)
{
    // The backslash stays in the result: "\\sys.$data.x" gives "\\SYS", and a name with no point
    // gives the whole trimmed name.
    if (name.empty() || name.front() != '\\')
        return {};
    return platform::UpperCase(platform::TrimView(name.substr(0, name.find('.'))));
}

std::string ExtractVolumeName(std::string_view name)
{
    // The '$' stays in the result, and the first '$' anywhere in the name is used:
    // "\\SYS.$data.sub.f" gives "$DATA".
    const std::size_t dollar = name.find('$');
    if (dollar == std::string_view::npos)
        return {};
    const std::string_view rest = name.substr(dollar);
    return platform::UpperCase(platform::TrimView(rest.substr(0, rest.find('.'))));
}

void SortNskChildren(TVekNskCollection& children, bool ascending)
{
    auto& items = children.Items();
    // std::string compares by byte value, so capitals sort before small letters: ascending puts
    // "Zeta" before "alpha". The stable sort keeps equal captions in their added order.
    std::stable_sort(items.begin(), items.end(), [ascending](const auto& a, const auto& b) {
        const std::string& left = a->Node()->Caption;
        const std::string& right = b->Node()->Caption;
        return ascending ? left < right : right < left;
    });
}

} // namespace vek::nsk
