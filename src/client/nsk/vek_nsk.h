// The base of every node of the NonStop object trees: what a node holds (caption, full Guardian
// name, level, picture, host record, children), the operations a view calls on it, and the
// child collection that owns the nodes below it. File-side and user-side classes derive from it.
#pragma once

#include "client/nsk/nsk_engine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vek::nsk {

class TVekNsk;

// A node's cache folder, shared by the nodes made in it.
using NskFolder = std::shared_ptr<const std::string>;

// A list view's columns as a node sets them up: the caption, the width in pixels and whether
// the column's texts stand right-aligned. The windows bind it to their item model.
enum class ColumnAlignment { Left, Right };
class NskColumnSink {
public:
    virtual ~NskColumnSink() = default;
    virtual void ClearColumns() = 0;
    virtual void AddColumn(std::string_view caption, int width, ColumnAlignment alignment) = 0;
};

// The class of a node: its virtual constructor, so a parent makes children of the class it
// names.
class TVekNskClass {
public:
    virtual ~TVekNskClass() = default;
    virtual std::unique_ptr<TVekNsk> Create(NskEngine* engine) const = 0;
    // A node of the class made by `parent` for its children: on the parent's engine, in the
    // parent's cache folder.
    virtual std::unique_ptr<TVekNsk> CreateChild(const TVekNsk& parent) const = 0;
};

// The class object of a node type T constructible from an engine. A T that can also be made
// from an engine and a cache folder takes its parent's folder, so a list of thousands of
// children does not ask for the data folder once a child.
template <class T>
class NskClassOf final : public TVekNskClass {
public:
    std::unique_ptr<TVekNsk> Create(NskEngine* engine) const override
    {
        return std::make_unique<T>(engine);
    }
    std::unique_ptr<TVekNsk> CreateChild(const TVekNsk& parent) const override;
    static const TVekNskClass& Instance()
    {
        static const NskClassOf instance;
        return instance;
    }
};

// One entry of a node's children; it owns its node, so freeing the item frees the node and,
// through its children, everything below it.
class TVekNskItem {
public:
    explicit TVekNskItem(std::unique_ptr<TVekNsk> node);
    ~TVekNskItem();
    TVekNskItem(const TVekNskItem&) = delete;
    TVekNskItem& operator=(const TVekNskItem&) = delete;

    TVekNsk* Node() const { return node_.get(); }

private:
    std::unique_ptr<TVekNsk> node_;
};

// A node's children, in the order they were added.
class TVekNskCollection {
public:
    TVekNskCollection() = default;
    TVekNskCollection(const TVekNskCollection&) = delete;
    TVekNskCollection& operator=(const TVekNskCollection&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    void Clear() { items_.clear(); }
    // Removes (and frees) the item at `index`; nothing for an index outside the collection.
    void Delete(int index);
    std::vector<std::unique_ptr<TVekNskItem>>& Items() { return items_; }
    const std::vector<std::unique_ptr<TVekNskItem>>& Items() const { return items_; }

private:
    std::vector<std::unique_ptr<TVekNskItem>> items_;
};

// Appends an item holding `node` and returns it.
TVekNskItem& AddNskChild(TVekNskCollection& children, std::unique_ptr<TVekNsk> node);
// The item at `index`; nullptr outside the collection.
TVekNskItem* NskChildAt(const TVekNskCollection& children, int index);

class TVekNsk {
public:
    // Level 0, no picture (-1), no children, no record; the cache folder is the engine's data
    // folder + "nskCache/", made (for the user alone) when missing.
    explicit TVekNsk(NskEngine* engine);
    // The same in a cache folder already made (a parent's).
    TVekNsk(NskEngine* engine, NskFolder cacheFolder);
    virtual ~TVekNsk();
    TVekNsk(const TVekNsk&) = delete;
    TVekNsk& operator=(const TVekNsk&) = delete;

    int ImageIndex = -1;
    int Level = 0;
    std::string Caption;
    bool ForceRefresh = false;
    std::uint32_t DetailCount = 0;        // detail columns after the caption
    std::vector<std::uint8_t> Attributes; // the node's host record; empty until loaded
    TVekNskCollection Children;
    const TVekNskClass* ChildClass = nullptr;
    std::string FullName;
    NskEngine* Engine = nullptr;

    // The data folder + "nskCache/"; empty when the engine has no data folder.
    const std::string& CacheFolder() const;
    // The same text, for a child to share.
    const NskFolder& SharedCacheFolder() const { return cacheFolder_; }

    virtual std::string GetColumnText(int column);
    // The value a detail column sorts by where its text would sort wrongly (numbers, times);
    // none: the column's text decides.
    virtual std::optional<std::int64_t> GetSortKey(int column);
    virtual bool CanDelete();
    virtual bool CanRename();
    virtual bool CanShowProperties();
    virtual bool CanOpen();
    virtual bool CanMail();
    virtual bool CanCopy();
    virtual bool CanCut();
    // Deletes the object on the host; true on success.
    virtual bool Delete();
    virtual bool Rename(std::string_view newCaption);
    // Opens the node's property window.
    virtual void ShowProperties();
    // Sends the object as a mail attachment.
    virtual void Mail();
    // Puts the object on the clipboard.
    virtual void Copy();
    virtual void Cut();
    // Base: empties the children when a refresh is forced. Every override calls it first and
    // loads only when the children are empty, so loaded children stay until a refresh.
    virtual void LoadChildren();
    // Forces a reload of the children, then restores the previous ForceRefresh.
    virtual void Refresh();
    // Base: clears the columns; overrides then add their own.
    virtual void SetupColumns(NskColumnSink& columns);

    // A new child of ChildClass, appended with its caption, level and full name; nullptr when
    // the node names no child class.
    TVekNsk* AddChild(std::string_view caption, std::string_view fullName);

private:
    NskFolder cacheFolder_; // one text for a whole tree, not one a node
};

template <class T>
std::unique_ptr<TVekNsk> NskClassOf<T>::CreateChild(const TVekNsk& parent) const
{
    if constexpr (std::is_constructible_v<T, NskEngine*, NskFolder>)
        return std::make_unique<T>(parent.Engine, parent.SharedCacheFolder());
    else
        return std::make_unique<T>(parent.Engine);
}

// The cache folder of a node made on `engine`: its data folder + "nskCache/", made (for the
// user alone) when missing; empty without an engine or a data folder.
NskFolder NskCacheFolder(NskEngine* engine);

// The system part of a Guardian name, trimmed and upper-cased, up to its first point; empty
// unless the name begins with a backslash.
std::string ExtractNodeName(std::string_view name);
// The text from the first '$' up to the next point, trimmed and upper-cased; empty without '$'.
std::string ExtractVolumeName(std::string_view name);
// Orders the items by their nodes' captions, byte by byte with case; ascending or descending.
// Items with equal captions keep their order.
void SortNskChildren(TVekNskCollection& children, bool ascending);

} // namespace vek::nsk
