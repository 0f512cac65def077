// The product and application levels of vekConfig's session tree; see product_nodes.h.
#include "client/vekconfig/product_nodes.h"

#include "client/session_manager/session_manager_host.h"
#include "client/session_manager/session_nodes.h"
#include "client/session_manager/session_place.h"
#include "common/bridge/qt_text.h"
#include "common/identity/key_paths.h"
#include "common/identity/version_info.h"
#include "common/identity/version_order.h"
#include "common/text/text_utils.h"
#include "platform/registry/registry_values.h"

#include <algorithm>
#include <array>

namespace vek::vekconfig {
namespace {

// Only these product keys below the maker key are shown; other sub-keys are skipped.
constexpr std::array<std::string_view, 6> kKnownProducts{"QYL",     "HOLMGRAVE", "EDITOR",
                                                         "KORVANE", "TALLOWINE", "TARNOCK"};

std::vector<std::string> SubKeysOf(const platform::RegistryStore& store, const std::string& path)
{
    try {
        const auto key = store.OpenKey(path);
        // A key that does not exist gives no names, just like one that cannot be read.
        return key ? key->SubKeyNames() : std::vector<std::string>();
    } catch (const platform::RegistryError&) {
        return {}; // a store that cannot be read shows nothing below the node
    }
}

// Versions in order of their parts as numbers; a key whose parts are not all numbers follows
// them, in the order of its text.
bool VersionBefore(const std::string& a, const std::string& b)
{
    const auto va = common::ParseVersionKey(a);
    const auto vb = common::ParseVersionKey(b);
    // Equal parsed versions fall back to their text, so two keys never compare as equal and the
    // order stays strict.
    if (va && vb)
        return *va != *vb ? *va < *vb : a < b;
    // When only one side parses, that side sorts first.
    if (va || vb)
        return va.has_value();
    // Keys that do not parse are compared by their upper-cased text, so letter case does not
    // change their order.
    return common::UpperCase(a) < common::UpperCase(b);
}

const platform::RegistryStore* StoreOf(const explorer::TVekShellNode& node)
{
    const session_manager::SessionManagerHost* host =
        session_manager::SessionManagerHostOf(node.Window());
    // Without a host there is no store, and the callers then add no children.
    return host ? &host->Store() : nullptr;
}

// Children made from the names, through the child class, in the order given.
void AddChildren(const explorer::TVekShellNode& parent, const explorer::TVekNodeClass& childClass,
                 const std::vector<std::string>& captions, explorer::TVekObjectCollection& children)
{
    for (const std::string& caption : captions) {
        // Each child gets the parent's context and its caption from the name, in the order given.
        auto node = explorer::CreateNode(childClass, parent.Context());
        node->Caption = common::ToQString(caption);
        children.Add(std::move(node));
    }
}

// The first column of a list of programs, sized to its contents.
void AddApplicationColumn(explorer::ListColumns& columns)
{
    // Inserting at the front places Application before the columns the base class built.
    columns.insert(columns.begin(), {QStringLiteral("Application"), -1, 0});
}

} // namespace

bool IsKnownProductKey(std::string_view name)
{
    // Names are trimmed and compared without regard to case, so " qyl" counts as QYL.
    const std::string trimmed = common::Trim(name);
    return std::any_of(kKnownProducts.begin(), kKnownProducts.end(),
                       [&](std::string_view known) { return common::SameText(trimmed, known); });
}

bool IsShownVersionKey(std::string_view name)
{
    return std::count(name.begin(), name.end(), '.') == 2;
}

std::vector<std::string> ProductKeyNames(const platform::RegistryStore& store,
                                         std::string_view ownKey)
{
    std::vector<std::string> names;
    for (auto& name : SubKeysOf(store, std::string(common::kMakerKey)))
        if (IsKnownProductKey(name) && !common::SameText(common::Trim(name), common::Trim(ownKey)))
            names.push_back(std::move(name));
    return names;
}

std::vector<std::string> VersionKeyNames(const platform::RegistryStore& store,
                                         std::string_view applicationKey)
{
    // A caption that is not one key name, e.g. one with a backslash, would name another key, so it
    // gives no versions.
    if (!platform::IsKeyName(applicationKey))
        return {};
    std::vector<std::string> names;
    for (auto& name : SubKeysOf(store, common::MakerKeyPath(applicationKey)))
        if (IsShownVersionKey(name))
            names.push_back(std::move(name));
    // The stable sort keeps the store's order for any names the comparison cannot tell apart.
    std::stable_sort(names.begin(), names.end(), VersionBefore);
    return names;
}

TVekNodeProduct::TVekNodeProduct(const explorer::NodeContext& context) : TVekShellNode(context)
{
    ImageIndex = session_manager::kImgProducts;
    // The children of the product level are application nodes.
    ChildClass = &TVekNodeAppClass::Instance();
}

void TVekNodeProduct::EnumerateChildren(const explorer::TVekNodeClass& childClass,
                                        explorer::TVekObjectCollection& children)
{
    const platform::RegistryStore* store = StoreOf(*this);
    if (!store)
        return;
    // The key of the running program is worked out here for each enumeration and passed on to be
    // left out.
    const std::string ownKey = common::ApplicationKey(common::OwnAppRecord());
    AddChildren(*this, childClass, ProductKeyNames(*store, ownKey), children);
}

TVekNodeApp::TVekNodeApp(const explorer::NodeContext& context) : TVekShellNode(context)
{
    ImageIndex = session_manager::kImgApplication;
    // The children of an application are version nodes of the session manager.
    ChildClass = &session_manager::TVekNodeVerClass::Instance();
}

void TVekNodeApp::EnumerateChildren(const explorer::TVekNodeClass& childClass,
                                    explorer::TVekObjectCollection& children)
{
    const platform::RegistryStore* store = StoreOf(*this);
    if (!store)
        return;
    std::vector<std::string> captions;
    // The node's caption is the application key the versions are read under; each version is shown
    // through the session manager's caption.
    for (const std::string& version : VersionKeyNames(*store, common::ToStdString(Caption)))
        captions.push_back(session_manager::VersionNodeCaption(version));
    AddChildren(*this, childClass, captions, children);
}

void TVekNodeProductClass::BuildColumns(explorer::ListColumns& columns) const
{
    // The base columns are built first so the Application column can be put before them.
    TVekNodeClass::BuildColumns(columns);
    AddApplicationColumn(columns);
}

const TVekNodeProductClass& TVekNodeProductClass::Instance()
{
    // One instance per class, made on first use, is what nodes point to as their ChildClass.
    static const TVekNodeProductClass instance;
    return instance;
}

void TVekNodeAppClass::BuildColumns(explorer::ListColumns& columns) const
{
    TVekNodeClass::BuildColumns(columns);
    // As at the product level, the Application column goes before the base columns.
    AddApplicationColumn(columns);
}

const TVekNodeAppClass& TVekNodeAppClass::Instance()
{
    // As for the product class, the single instance is made on first use.
    static const TVekNodeAppClass instance;
    return instance;
}

} // namespace vek::vekconfig
