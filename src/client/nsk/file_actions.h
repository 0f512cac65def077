// The host's name checks that the Guardian dialogs run before they take a typed name, and the
// purge of a file by name. The actions of a file node are members of TVekNskFile.
#pragma once

#include "client/nsk/nsk_engine.h"

#include <string>
#include <string_view>
#include <vector>

namespace vek::nsk {

// The parts of a dotted name, empty ones included ("" gives one empty part).
std::vector<std::string> SplitNskPoints(std::string_view path);

// 6013: true when the host purged the file (errors shown).
bool PurgeNskFile(NskEngine& engine, std::string_view name);

enum class NskLevel : int { System = 0, Volume = 1, Subvolume = 2, File = 3 };
// What the host said of a name: it exists, it does not, or the question failed (the name did
// not pass its syntax check, or the request failed and its error was shown).
enum class NskExistence { Exists, Absent, Failed };

// 6032 for the name qualified with the home node, after its syntax check for the level.
NskExistence NskNameExistsEx(NskEngine& engine, std::string_view name, NskLevel level);
// True only when the name exists.
bool NskNameExists(NskEngine& engine, std::string_view name, NskLevel level);

// Whether a typed dotted path (system, volume, subvolume, file) can be walked; `createSubvolume`
// is set when its subvolume does not exist but may be made.
bool CheckNskPath(NskEngine& engine, std::string_view path, bool& createSubvolume);

// 10: the node's default location (empty: the home node), empty on failure.
std::string GetDefaultLocation(NskEngine& engine, std::string_view node);

inline constexpr std::string_view kOwnerErrorCaption = "Owner ID Error";
// The box for an owner the host does not know as a user or alias (%s: the text as typed).
std::string OwnerErrorText(std::string_view owner);

} // namespace vek::nsk
