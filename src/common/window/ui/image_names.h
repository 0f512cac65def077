// Every picture and animation name of the picture bundle vekimg.rcc. The pixel size is part of a
// picture's name (16, 20, 32; 20G is the grey twin of the 20-pixel one; MISC ones are 64 x 40).
// The last eight animations stand in for the desktop's own find, copy, recycle and delete ones.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace vek::common::ui {

// The declared count must match the list. A count too small fails to compile. A count too large
// pads the array with empty names, which AllDifferent below catches only when two or more are
// padded. The names are grouped by size: 16, 20G, 20, 32, then MISC.
inline constexpr std::array<std::string_view, 102> kPictureNames = {
    "IDB_16_ALIAS",
    "IDB_16_ALIASES",
    "IDB_16_BACK",
    "IDB_16_BROWSE",
    "IDB_16_BROWSE_ALIAS",
    "IDB_16_BROWSE_GROUP",
    "IDB_16_BROWSE_NSKFILE",
    "IDB_16_BROWSE_NSKSYSTEM",
    "IDB_16_BROWSE_USER",
    "IDB_16_CREATEDIR",
    "IDB_16_VEK_APP",
    "IDB_16_VEK_APPS",
    "IDB_16_VEK_APP_DFLT",
    "IDB_16_VEK_APP_DFLT_SESSION",
    "IDB_16_VEK_APP_SESSION",
    "IDB_16_VEK_APP_VERSION",
    "IDB_16_VEK_CATALOG",
    "IDB_16_DELETE",
    "IDB_16_DENY",
    "IDB_16_FILESHARING_GROUP",
    "IDB_16_GRANT",
    "IDB_16_GROUP",
    "IDB_16_LOCK",
    "IDB_16_NSK_FAVORITES",
    "IDB_16_NSK_FILE",
    "IDB_16_NSK_HISTORY",
    "IDB_16_NSK_MYDOCUMENTS",
    "IDB_16_NSK_NEIGHBORHOOD",
    "IDB_16_NSK_SUBVOLUME",
    "IDB_16_NSK_SYSTEM",
    "IDB_16_NSK_SYSTEM_BAD",
    "IDB_16_NSK_SYSTEM_GOOD",
    "IDB_16_NSK_VOLUME",
    "IDB_16_REFRESH",
    "IDB_16_SORT_ARROW_DOWN",
    "IDB_16_SORT_ARROW_UP",
    "IDB_16_UPDIR",
    "IDB_16_USER",
    "IDB_16_USERS",
    "IDB_16_VIEWS",
    "IDB_16_EVT_CON_INFO",
    "IDB_16_EVT_CON_WARNING",
    "IDB_16_EVT_CON_CRITICAL",
    "IDB_16_EVT_EMAIL",
    "IDB_16_EVT_EMS_INFO",
    "IDB_16_EVT_EMS_CRITICAL",
    "IDB_16_EVT_EXECUTE",
    "IDB_16_EVT_LOG_TO",
    "IDB_20G_VEK_ADM_EMAIL",
    "IDB_20G_VEK_APP_NEW_SESSION",
    "IDB_20G_DELETE",
    "IDB_20G_NSK_MULTINODE",
    "IDB_20G_NSK_SINGLENODE",
    "IDB_20G_PRINT",
    "IDB_20G_PROPERTIES",
    "IDB_20G_REFRESH",
    "IDB_20G_SETLIKE",
    "IDB_20G_UPDIR",
    "IDB_20G_VIEWS",
    "IDB_20G_VIEW_TREE",
    "IDB_20_VEK_ADM_EMAIL",
    "IDB_20_VEK_APP_NEW_SESSION",
    "IDB_20_DELETE",
    "IDB_20_NSK_MULTINODE",
    "IDB_20_NSK_SINGLENODE",
    "IDB_20_PRINT",
    "IDB_20_PROPERTIES",
    "IDB_20_REFRESH",
    "IDB_20_SETLIKE",
    "IDB_20_UPDIR",
    "IDB_20_VIEWS",
    "IDB_20_VIEW_TREE",
    "IDB_32_1PAGELONG_UP",
    "IDB_32_1PAGE_UP",
    "IDB_32_2PAGELONG_UP",
    "IDB_32_2PAGE_UP",
    "IDB_32_ALIAS",
    "IDB_32_VEK_APP",
    "IDB_32_VEK_APPS",
    "IDB_32_VEK_APP_DFLT",
    "IDB_32_VEK_APP_DFLT_SESSION",
    "IDB_32_VEK_APP_SESSION",
    "IDB_32_VEK_APP_VERSION",
    "IDB_32_VEK_CATALOG",
    "IDB_32_GROUP",
    "IDB_32_GUARDIAN_SECURITY",
    "IDB_32_NSK_FAVORITES",
    "IDB_32_NSK_FILE",
    "IDB_32_NSK_HISTORY",
    "IDB_32_NSK_MYDOCUMENTS",
    "IDB_32_NSK_NEIGHBORHOOD",
    "IDB_32_NSK_PROCESS",
    "IDB_32_NSK_PROCESS_OSS",
    "IDB_32_NSK_SYSTEM",
    "IDB_32_NSK_VOLUME",
    "IDB_32_SOUND",
    "IDB_32_USER",
    "IDB_32_USER_OSS",
    "IDB_32_USER_PERSONAL",
    "IDB_32_WIZ_PASSWORD",
    "IDB_MISC_COLLATE_OFF",
    "IDB_MISC_COLLATE_ON",
};

// The order has no meaning for lookup, since ContainsName scans the whole array.
inline constexpr std::array<std::string_view, 13> kAnimationNames = {
    "AVI_CHANGE_PASSWORD", "AVI_COPY_FROM_NSK", "AVI_COPY_TO_NSK",  "AVI_PASSWORD_VALIDATE",
    "AVI_PRINT_PROGRESS",  "AVI_FIND_FOLDER",   "AVI_FIND_FILE",    "AVI_FIND_COMPUTER",
    "AVI_COPY_FILES",      "AVI_COPY_FILE",     "AVI_RECYCLE_FILE", "AVI_EMPTY_RECYCLE",
    "AVI_DELETE_FILE",
};

// This is a linear scan comparing content, exact and case-sensitive: "idb_16_user" is not found
// although "IDB_16_USER" is. Being constexpr, it can be used inside a static_assert.
template <std::size_t N>
constexpr bool ContainsName(const std::array<std::string_view, N>& names, std::string_view name)
{
    for (std::string_view n : names)
        if (n == name)
            return true;
    return false;
}

// This checks only the picture list, so IsPictureName("AVI_PRINT_PROGRESS") is false.
constexpr bool IsPictureName(std::string_view name)
{
    return ContainsName(kPictureNames, name);
}

// This checks only the animation list, so IsAnimationName("IDB_16_USER") is false.
constexpr bool IsAnimationName(std::string_view name)
{
    return ContainsName(kAnimationNames, name);
}

namespace detail {
// Every pair is compared once, which is N(N-1)/2 comparisons: 5151 for the 102 picture names. All
// of them run at compile time.
template <std::size_t N>
constexpr bool AllDifferent(const std::array<std::string_view, N>& names)
{
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (names[i] == names[j])
                return false;
    return true;
}
} // namespace detail
// A name listed twice in either array stops the build.
static_assert(detail::AllDifferent(kPictureNames) && detail::AllDifferent(kAnimationNames));

} // namespace vek::common::ui
