// Where the machine's settings say a program is installed (its "App Paths" entry).
#pragma once

#include "platform/registry/registry_store.h"

#include <string>
#include <string_view>

namespace vek::session {

// The default value of the machine's "Software\Microsoft\Windows\CurrentVersion\App Paths\"
// key of the file name part of `fileName`, read only; empty when there is none. The first form
// reads the machine-wide store.
std::string GetAppPath(std::string_view fileName);
std::string GetAppPath(const platform::RegistryStore& machine, std::string_view fileName);

} // namespace vek::session
