// The two levels vekConfig puts above the session manager's version node: the suite's programs
// that have a key in the store, and below each its versions.
#pragma once

#include "client/explorer/shell_node.h"
#include "platform/registry/registry_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace vek::vekconfig {

// The programs the product level shows: QYL, HOLMGRAVE, EDITOR, KORVANE, TALLOWINE, TARNOCK,
// compared trimmed and without case.
bool IsKnownProductKey(std::string_view name);

// A version key the application level shows: exactly two dots.
bool IsShownVersionKey(std::string_view name);

// The subkeys of the maker key that the product level shows, as stored, in case-insensitive
// order: known program keys other than `ownKey`. None when the maker key is missing.
std::vector<std::string> ProductKeyNames(const platform::RegistryStore& store,
                                         std::string_view ownKey);
// The version keys below a program's key that the application level shows, oldest first (the
// parts compared as numbers). None when the key is missing or is not one key name.
std::vector<std::string> VersionKeyNames(const platform::RegistryStore& store,
                                         std::string_view applicationKey);

// The root of the product level ("VEK Client Applications"): one child per shown program key,
// captioned with the key's name.
class TVekNodeProduct : public explorer::TVekShellNode {
public:
    explicit TVekNodeProduct(const explorer::NodeContext& context);
    void EnumerateChildren(const explorer::TVekNodeClass& childClass,
                           explorer::TVekObjectCollection& children) override;
};

// A program: one child per shown version key, captioned "Version " and the key.
class TVekNodeApp : public explorer::TVekShellNode {
public:
    explicit TVekNodeApp(const explorer::NodeContext& context);
    void EnumerateChildren(const explorer::TVekNodeClass& childClass,
                           explorer::TVekObjectCollection& children) override;
};

// Both classes give the list the one column "Application", sized to its contents.
class TVekNodeProductClass : public explorer::NodeClassOf<TVekNodeProduct> {
public:
    void BuildColumns(explorer::ListColumns& columns) const override;
    static const TVekNodeProductClass& Instance();
};
class TVekNodeAppClass : public explorer::NodeClassOf<TVekNodeApp> {
public:
    void BuildColumns(explorer::ListColumns& columns) const override;
    static const TVekNodeAppClass& Instance();
};

} // namespace vek::vekconfig
