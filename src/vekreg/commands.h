// The commands of vekreg carried out on a settings store, and the whole program run on given
// streams so that tests drive it without starting a process.
#pragma once

#include "platform/registry/registry_store.h"
#include "vekreg/command_line.h"

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace vek::vekreg {

// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // a key or value missing, or the store refused the request
inline constexpr int kExitUsage = 2;  // the command line is wrong

// Carries out a store command (not Help or Version) on `store`, writing what it shows to `out`
// and notices (what an export left out) to `err`. Throws RegistryError for what the store
// refuses and for a key or value that is missing, RegeditParseError for an import file that
// does not read, and std::runtime_error for a file that cannot be read or written.
void Execute(const Command& command, const platform::RegistryStore& store, std::ostream& out,
             std::ostream& err);

// The program: parses `args` (without the program's name), opens the store they name and carries
// out the command. Results go to `out`, messages to `err`; returns the exit status. `version` is
// what --version shows.
int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err,
        std::string_view version);

} // namespace vek::vekreg
