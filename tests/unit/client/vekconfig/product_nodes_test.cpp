// The product and application levels from a store fixture: which program keys and version keys
// are shown, in which order, with which captions.
#include "client/vekconfig/product_nodes.h"
#include "support/korvane_session.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::vekconfig;
using Names = std::vector<std::string>;

using vek::test::kMakerKey;

// The six product names are known regardless of case or surrounding spaces. A longer name such as
// "KORVANE2", an inner space, or an empty name is refused.
TEST(VekConfigProducts, KnownProductKeysOnly)
{
    for (const char* known :
         {"QYL", "HOLMGRAVE", "EDITOR", "KORVANE", "TALLOWINE", "TARNOCK", " korvane ", "Tarnock"})
        EXPECT_TRUE(IsKnownProductKey(known)) << known;
    for (const char* other : {"VEKXFR", "SessionConfig", "KORVANE2", "", "KOR VANE"})
        EXPECT_FALSE(IsKnownProductKey(other)) << other;
}

// Only keys with exactly two dots are shown, whatever stands between the dots. Two-part and
// four-part versions are hidden.
TEST(VekConfigProducts, VersionKeysWithExactlyTwoDots)
{
    for (const char* shown : {"2.3.0", "10.0.1", "a.b.c"})
        EXPECT_TRUE(IsShownVersionKey(shown)) << shown;
    for (const char* hidden : {"2.3", "2.3.0.1", "Default", "Window", ""})
        EXPECT_FALSE(IsShownVersionKey(hidden)) << hidden;
}

// Members are built in declaration order, so the temporary home exists before the user store is
// opened.
class VekConfigProductStore : public ::testing::Test {
protected:
    vek::test::TempHome home;
    vek::platform::RegistryStore store = vek::platform::RegistryStore::OpenUser();
};

// Only known product keys are listed, in their stored spelling and in the order shown. The product
// named as the program's own is left out, even when given as " qyl" against the stored "Qyl".
// "SessionConfig" and "Unknown" never appear.
TEST_F(VekConfigProductStore, TheProductLevelShowsStoredKnownProgramsButItsOwn)
{
    EXPECT_TRUE(ProductKeyNames(store, "SessionConfig").empty()); // no maker key
    for (const char* key : {"KORVANE\\2.3.0", "VEKXFR\\Default\\Context", "tallowine\\1.4.2",
                            "SessionConfig\\1.0.0", "Qyl", "Unknown"})
        store.CreateKey(kMakerKey + "\\" + key);
    EXPECT_EQ(ProductKeyNames(store, "SessionConfig"), (Names{"KORVANE", "Qyl", "tallowine"}));
    EXPECT_EQ(ProductKeyNames(store, " qyl"), (Names{"KORVANE", "tallowine"}));
}

// Versions are ordered part by part as numbers, so "2.10.0" comes after "2.9.0". Keys without
// exactly two dots are dropped, and the product name matches regardless of case.
TEST_F(VekConfigProductStore, TheApplicationLevelShowsVersionsInVersionOrder)
{
    for (const char* version : {"2.3.0", "2.3", "2.3.0.1", "2.10.0", "2.9.0", "Window"})
        store.CreateKey(kMakerKey + "\\KORVANE\\" + version);
    EXPECT_EQ(VersionKeyNames(store, "korvane"), (Names{"2.3.0", "2.9.0", "2.10.0"}));
    EXPECT_TRUE(VersionKeyNames(store, "TARNOCK").empty());
    EXPECT_TRUE(VersionKeyNames(store, "KORVANE\\2.3.0").empty()); // a caption is one key
}

} // namespace
