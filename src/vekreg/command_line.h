// vekreg's command line: the options and commands it takes, parsed into one Command, and the
// text of --help.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vek::vekreg {

enum class Verb {
    Help,        // the usage text
    Version,     // the program's version
    List,        // list [KEY]: subkeys and values of a key
    Get,         // get KEY NAME: the data of one value
    Set,         // set KEY NAME TYPE DATA: write one value, creating the key when missing
    DeleteValue, // delete-value KEY NAME
    DeleteKey,   // delete-key KEY: the key with everything below it
    Export,      // export KEY [FILE]: the key and everything below it as REGEDIT4 text
    Import,      // import FILE: the keys and values of a REGEDIT4 file
};

enum class StoreChoice {
    User,    // the per-user store where the store itself looks for it
    Machine, // the machine-wide store, read only
    File,    // the store in Command::storeFile
};

struct Command {
    Verb verb = Verb::Help;
    StoreChoice store = StoreChoice::User;
    std::filesystem::path storeFile;
    std::string key;       // as given; the store checks it
    std::string valueName; // as given; empty is the key's default value
    // Set: the type code and the data in the form of that type.
    std::uint32_t type = 0;
    std::string text;
    std::uint32_t number = 0;
    std::vector<std::uint8_t> bytes;
    // Export and Import: the file; empty (or "-") is standard output for an export.
    std::filesystem::path file;
};

// A command line that cannot be carried out as given; the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program's name. Options come before the command; "--" ends them.
// Throws UsageError.
Command ParseCommandLine(std::span<const std::string> args);

std::string_view UsageText();

} // namespace vek::vekreg
