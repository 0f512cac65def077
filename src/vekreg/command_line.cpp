// vekreg's command line; see command_line.h.
#include "vekreg/command_line.h"

#include "client/session/export/regedit_text.h"
#include "client/session/export/windows_1252.h"
#include "platform/registry/registry_store.h"
#include "vekreg/value_text.h"

namespace vek::vekreg {
namespace {

// UsageText returns this, and Run prints it as it is for -h, --help or the help command. Its type
// words and ranges must stay in step with ParseSetData and ParseDword.
constexpr std::string_view kUsage = R"(Usage: vekreg [--store FILE | --machine] COMMAND [ARGUMENTS]

Reads and changes the settings store of the suite's programs.

Commands:
  list [KEY]               the subkeys of KEY (each ending in a backslash), then its values
                           with their type and data; without KEY, the root
  get KEY NAME             the data of one value: a text as it is, a dword in decimal and
                           hexadecimal, any other type as hexadecimal bytes
  set KEY NAME TYPE DATA   write a value, creating KEY when it is missing; TYPE is one of
                             text     DATA as it is
                             dword    a number 0 to 4294967295, or 0x0 to 0xFFFFFFFF
                                      ("number" is the same)
                             binary   hexadecimal byte pairs: "01 a0 ff", 01a0ff or 01:a0:ff
                           a value of that name already there takes the new type and data;
                           KEY, NAME and text DATA must be UTF-8
  delete-value KEY NAME    delete one value
  delete-key KEY           delete KEY with all its subkeys and values
  export KEY [FILE]        KEY and every key below it as REGEDIT4 text in Windows-1252, as
                           registry editors read it, to FILE or standard output; binary and
                           other values as hex:, hex(N):; a name or text holding a control
                           character, or a character Windows-1252 cannot hold, is left out,
                           with a notice; a KEY whose own path cannot be written is refused
  import FILE              write the keys and values of a REGEDIT4 file (such as an exported
                           session) read as Windows-1252, or as UTF-8 after a byte-order mark,
                           creating keys as needed; nothing changes when any line of the file
                           does not read

KEY is a path of key names separated by backslashes, such as
'Software\Orvalent Inc.\VEKXFR\Default' (quoted for the shell). Key and value names compare
without letter case. An empty NAME ('') is the key's default value, listed as (default).
A listing shows control characters in names and texts as \n, \t, \r or \xNN, and the first 16
bytes of longer binary data.

Options:
  --store FILE   the settings store in FILE
  --machine      the machine-wide store ($VEK_REGISTRY_MACHINE, else
                 /etc/xdg/orvalent/registry.sqlite), for reading only
  -h, --help     this text
  --version      the program's version

Without --store or --machine, the per-user store: $VEK_REGISTRY, else
$XDG_CONFIG_HOME/orvalent/registry.sqlite (~/.config/orvalent/registry.sqlite).
Reading never creates a key or the store file.

Exit status: 0 done; 1 the key or value named is missing, or the store refused the request;
2 the command line is wrong.
)";

// One row per command word. ParseCommandLine looks the word up here and checks the count of
// arguments after it against minArgs and maxArgs. A wrong count shows the synopsis.
struct VerbSpec {
    std::string_view word;
    Verb verb;
    std::size_t minArgs;
    std::size_t maxArgs;
    std::string_view synopsis;
};

// help takes no arguments and maps to Verb::Help, which Run answers with the usage text, just as
// it answers --help.
constexpr VerbSpec kVerbs[] = {
    {"list", Verb::List, 0, 1, "list [KEY]"},
    {"get", Verb::Get, 2, 2, "get KEY NAME"},
    {"set", Verb::Set, 4, 4, "set KEY NAME TYPE DATA"},
    {"delete-value", Verb::DeleteValue, 2, 2, "delete-value KEY NAME"},
    {"delete-key", Verb::DeleteKey, 1, 1, "delete-key KEY"},
    {"export", Verb::Export, 1, 2, "export KEY [FILE]"},
    {"import", Verb::Import, 1, 1, "import FILE"},
    {"help", Verb::Help, 0, 0, "help"},
};

// The store holds names and texts in UTF-8, and every export and listing reads them so: bytes
// from a terminal in another character set (Latin-1, say) are refused rather than stored.
void RequireUtf8(std::string_view text, std::string_view what)
{
    // This runs before anything is stored, so a set never reaches the store with bytes that are
    // not UTF-8.
    if (!session::IsUtf8(text))
        throw UsageError(std::string(what) + " \"" + session::NoticeName(text) +
                         "\" is not UTF-8: give names and texts in UTF-8");
}

// Fills the type and data of a set command from its TYPE and DATA arguments.
void ParseSetData(Command& command, const std::string& type, const std::string& data)
{
    // Types are matched exactly, letter case included: "Text" or "DWORD" is an unknown type.
    if (type == "text") {
        RequireUtf8(data, "text");
        command.type = platform::kRegText;
        command.text = data;
    } else if (type == "dword" || type == "number") {
        // Decimal, or hexadecimal after 0x, only. "4294967296" is too large, and "-1" or " 1" does
        // not read; each gives the error below.
        const auto number = ParseDword(data);
        if (!number)
            throw UsageError("\"" + Printable(data) +
                             "\" is not a dword: give 0 to 4294967295, or 0x0 to 0xFFFFFFFF");
        command.type = platform::kRegDword;
        command.number = *number;
    } else if (type == "binary") {
        // An empty DATA, or one of separators only, reads as no bytes, so a binary value of length
        // zero can be set.
        auto bytes = ParseHexBytes(data);
        if (!bytes)
            throw UsageError("\"" + Printable(data) +
                             "\" is not binary data: give hexadecimal byte pairs such as "
                             "\"01 a0 ff\"");
        command.type = platform::kRegBinary;
        command.bytes = std::move(*bytes);
    } else {
        throw UsageError("unknown value type \"" + Printable(type) +
                         "\": give text, dword (or number) or binary");
    }
}

} // namespace

Command ParseCommandLine(std::span<const std::string> args)
{
    Command command;
    std::size_t i = 0;
    bool storeGiven = false;
    // The lambda lets --store and --machine share one check: a second store option of either kind
    // throws.
    const auto chooseStore = [&](StoreChoice choice, std::filesystem::path file) {
        if (storeGiven)
            throw UsageError("give --store or --machine once at the most");
        storeGiven = true;
        command.store = choice;
        command.storeFile = std::move(file);
    };
    // Options are read only while arguments begin with '-'. The first argument that does not is
    // the command word, so anything after the command word reaches the command as an argument, not
    // as an option.
    for (; i < args.size() && args[i].starts_with('-'); ++i) {
        const std::string& arg = args[i];
        // After "--" the next argument is taken as the command word even when it begins with '-'.
        // It then fails as an unknown command unless it matches a word in kVerbs.
        if (arg == "--") {
            ++i;
            break;
        }
        // Help and version return at once, so the rest of the line is never checked: "--help
        // bogus" still shows the usage text.
        if (arg == "-h" || arg == "--help") {
            command.verb = Verb::Help;
            return command;
        }
        if (arg == "--version") {
            command.verb = Verb::Version;
            return command;
        }
        if (arg == "--machine") {
            chooseStore(StoreChoice::Machine, {});
        } else if (arg == "--store" || arg.starts_with("--store=")) {
            std::string file;
            if (arg == "--store") {
                // The increment moves onto the file name, so the loop's own ++i then lands on the
                // argument after it.
                if (++i == args.size())
                    throw UsageError("--store needs a file name");
                file = args[i];
            } else {
                file = arg.substr(std::string_view("--store=").size());
            }
            if (file.empty())
                throw UsageError("--store needs a file name");
            chooseStore(StoreChoice::File, file);
        } else {
            throw UsageError("unknown option \"" + Printable(arg) + "\"");
        }
    }
    if (i == args.size())
        throw UsageError("no command given");

    const std::string& word = args[i++];
    const VerbSpec* spec = nullptr;
    // The words in kVerbs are distinct, so at most one matches, even though the loop never stops
    // early.
    for (const auto& candidate : kVerbs)
        if (candidate.word == word)
            spec = &candidate;
    if (!spec)
        throw UsageError("unknown command \"" + Printable(word) + "\"");
    const std::span<const std::string> rest = args.subspan(i);
    // Take export as an example: "export K" and "export K F" pass, while "export" and "export K F
    // X" fail with its synopsis.
    if (rest.size() < spec->minArgs || rest.size() > spec->maxArgs)
        throw UsageError("wrong number of arguments: " + std::string(spec->synopsis));

    command.verb = spec->verb;
    // Import takes a file and nothing else, so no key or name is set and its argument gets no
    // UTF-8 check.
    if (command.verb == Verb::Import) {
        command.file = rest[0];
        return command;
    }
    if (!rest.empty())
        command.key = rest[0];
    if (command.verb == Verb::Export) {
        // "-" as FILE leaves file empty, which Export takes to mean standard output.
        if (rest.size() > 1 && rest[1] != "-")
            command.file = rest[1];
        return command;
    }
    if (rest.size() > 1)
        command.valueName = rest[1];
    // Only set checks its key and name for UTF-8 here. list, get, delete-value, delete-key and
    // export pass theirs on as given.
    if (command.verb == Verb::Set) {
        RequireUtf8(command.key, "key path");
        RequireUtf8(command.valueName, "value name");
        ParseSetData(command, rest[2], rest[3]);
    }
    return command;
}

std::string_view UsageText()
{
    return kUsage;
}

} // namespace vek::vekreg
