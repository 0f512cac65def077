// The commands of vekreg; see commands.h.
#include "vekreg/commands.h"

#include "client/session/export/regedit_text.h"
#include "platform/files/unique_fd.h"
#include "platform/text/utf8.h"
#include "vekreg/value_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vek::vekreg {
namespace {

using platform::RegistryErrc;
using platform::RegistryError;
using platform::RegKey;

// Binary data longer than this is cut short in a listing; `get` shows all of it.
constexpr std::size_t kListedBytes = 16;

// Shown in a listing in place of the empty name, which stands for a key's default value.
constexpr std::string_view kDefaultValueName = "(default)";

// Every command except set and import gets its key through here, so reading never creates a key. A
// missing key throws NotFound, which Run turns into exit status 1.
RegKey NeedKey(const platform::RegistryStore& store, const std::string& path)
{
    if (auto key = store.OpenKey(path))
        return *key;
    throw RegistryError(RegistryErrc::NotFound, "key \"" + Printable(path) +
                                                    "\" does not exist in settings store " +
                                                    store.File().string());
}

[[noreturn]] void NoSuchValue(const RegKey& key, const std::string& name)
{
    throw RegistryError(RegistryErrc::NotFound, "value \"" + Printable(name) +
                                                    "\" does not exist in key \"" +
                                                    Printable(key.Path()) + "\"");
}

// Subkeys come first, each followed by a backslash. The values follow in padded columns, whose
// widths are found over all rows before any row is written.
void List(const RegKey& key, std::ostream& out)
{
    for (const auto& name : key.SubKeyNames())
        out << Printable(name) << "\\\n";
    struct Row {
        std::string name, type, data;
    };
    std::vector<Row> rows;
    std::size_t nameWidth = 0;
    std::size_t typeWidth = 0;
    for (const auto& value : key.Values()) {
        Row row{value.name.empty() ? std::string(kDefaultValueName) : Printable(value.name),
                TypeName(value.type), DataLine(value, kListedBytes)};
        nameWidth = std::max(nameWidth, platform::Utf8CharacterCount(row.name));
        typeWidth = std::max(typeWidth, row.type.size());
        rows.push_back(std::move(row));
    }
    // Padded by characters, not bytes, so names beyond ASCII line up with the others.
    for (const auto& row : rows) {
        // The +2 leaves two spaces after the widest name. With the names "a" and "é" (two bytes,
        // one character), the width is 1, so each name is padded by 2.
        out << row.name << std::string(nameWidth - platform::Utf8CharacterCount(row.name) + 2, ' ')
            << row.type;
        // A value with no data shown ends after its type, with no trailing spaces.
        if (!row.data.empty())
            out << std::string(typeWidth - row.type.size() + 2, ' ') << row.data;
        out << '\n';
    }
}

void Set(const Command& command, const RegKey& key)
{
    switch (command.type) {
    case platform::kRegText:
        key.WriteText(command.valueName, command.text);
        break;
    case platform::kRegDword:
        key.WriteDword(command.valueName, command.number);
        break;
    // ParseSetData sets only text, dword or binary, so the remaining case here is binary.
    default:
        key.WriteBinary(command.valueName, command.bytes);
        break;
    }
}

void Export(const Command& command, const RegKey& key, std::ostream& out, std::ostream& err)
{
    // ExportKeyTree fills both lists with what it did not write. Each entry is reported on err,
    // while the text itself goes to out or to the file.
    std::vector<session::LeftOutItem> leftOut;
    std::vector<std::string> passwords;
    const std::string text = session::ExportKeyTree(key, leftOut, passwords);
    for (const auto& item : leftOut)
        err << (item.reason == session::LeftOutReason::ControlCharacter
                    ? "vekreg: left out, as it holds a control character: "
                    : "vekreg: left out, as it holds a character Windows-1252 cannot hold: ")
            << item.what << '\n';
    for (const auto& what : passwords)
        err << "vekreg: left out, as it holds a password: " << what << '\n';
    // An empty file is standard output; that is the case with no FILE argument or with "-".
    if (command.file.empty()) {
        out << text;
        return;
    }
    // A new file only, readable by its owner alone: an export names servers and users, and an
    // existing file (or a link planted in its place) is never written through.
    platform::UniqueFd fd(
        ::open(command.file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.Get() < 0)
        throw std::runtime_error("cannot create " + command.file.string() + ": " +
                                 std::strerror(errno));
    for (std::size_t done = 0; done < text.size();) {
        // write may take only part of the text. The loop goes on from done until all of it is
        // written, and it repeats a write that a signal interrupted.
        const ssize_t n = ::write(fd.Get(), text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes while text is still left counts as a failure, so the loop cannot
        // spin.
        if (n <= 0)
            throw std::runtime_error("cannot write " + command.file.string() + ": " +
                                     std::strerror(errno));
        done += static_cast<std::size_t>(n);
    }
    // The umask may have cleared bits of the mode given to open, so fchmod sets 0600 again. Close
    // is checked too, because a write error can appear only when the file is closed.
    if (::fchmod(fd.Get(), 0600) != 0 || !fd.Close())
        throw std::runtime_error("cannot write " + command.file.string() + ": " +
                                 std::strerror(errno));
}

void Import(const Command& command, const platform::RegistryStore& store, std::ostream& out)
{
    std::error_code ec;
    // The size is taken first, so a file larger than kMaxRegeditFile is refused before any of it
    // is read.
    const auto size = std::filesystem::file_size(command.file, ec);
    if (ec)
        throw std::runtime_error("cannot read " + command.file.string() + ": " + ec.message());
    if (size > session::kMaxRegeditFile)
        throw std::runtime_error(command.file.string() + " is too large for a REGEDIT4 file");
    std::ifstream file(command.file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The read fails when the file shrank after file_size, and a peek that is not end of file
    // means it grew. Either way, the text is exactly the size that was checked.
    if (!file || file.peek() != std::char_traits<char>::eof())
        throw std::runtime_error("cannot read " + command.file.string());
    try {
        // The whole file is parsed before ImportRegeditKeys writes anything, so a file with a line
        // that does not read changes nothing.
        const auto keys = session::ParseRegeditText(text);
        const std::size_t values = session::ImportRegeditKeys(store, keys);
        // For example: "1 value in 2 keys imported".
        out << values << (values == 1 ? " value" : " values") << " in " << keys.size()
            << (keys.size() == 1 ? " key" : " keys") << " imported\n";
    } catch (const session::RegeditParseError& e) {
        // Only a parse error gets the file name put in front; an error from the import itself
        // passes through unchanged.
        throw std::runtime_error(command.file.string() + ": " + e.what());
    }
}

// Reading opens the store for reading only, so that neither a key nor the file is created;
// deleting does the same when there is no file yet, as there is nothing to delete then.
platform::RegistryStore OpenStore(const Command& command)
{
    using platform::RegistryAccess;
    using platform::RegistryStore;
    if (command.store == StoreChoice::Machine)
        return RegistryStore::OpenMachine();
    const auto file =
        command.store == StoreChoice::File ? command.storeFile : RegistryStore::UserStorePath();
    std::error_code ec;
    // exists with an error code never throws, and an error counts as no file. A delete-key with no
    // store file therefore opens read only, and NeedKey reports the key missing.
    const bool writes = command.verb == Verb::Set || command.verb == Verb::Import ||
                        ((command.verb == Verb::DeleteValue || command.verb == Verb::DeleteKey) &&
                         std::filesystem::exists(file, ec));
    return RegistryStore::Open(file, writes ? RegistryAccess::ReadWrite : RegistryAccess::ReadOnly);
}

} // namespace

void Execute(const Command& command, const platform::RegistryStore& store, std::ostream& out,
             std::ostream& err)
{
    // Run answers Help and Version before it opens a store, so here they do nothing.
    switch (command.verb) {
    case Verb::List:
        List(NeedKey(store, command.key), out);
        break;
    case Verb::Get: {
        const RegKey key = NeedKey(store, command.key);
        const auto value = key.Value(command.valueName);
        if (!value)
            NoSuchValue(key, command.valueName);
        out << DataText(*value) << '\n';
        break;
    }
    case Verb::Set:
        // CreateKey gives the key whether it is new or already there, so a set both makes a
        // missing key and overwrites a value of the same name.
        Set(command, store.CreateKey(command.key));
        break;
    case Verb::DeleteValue: {
        const RegKey key = NeedKey(store, command.key);
        // A false result means no value had that name, and that is reported as missing.
        if (!key.DeleteValue(command.valueName))
            NoSuchValue(key, command.valueName);
        break;
    }
    case Verb::DeleteKey:
        // Asked first so that a missing key is reported as such even where the store could not
        // be written (a read-only store or no file); the store refuses the root itself.
        NeedKey(store, command.key);
        store.DeleteKey(command.key);
        break;
    case Verb::Export:
        Export(command, NeedKey(store, command.key), out, err);
        break;
    case Verb::Import:
        Import(command, store, out);
        break;
    case Verb::Help:
    case Verb::Version:
        break;
    }
}

int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err,
        std::string_view version)
{
    Command command;
    try {
        command = ParseCommandLine(args);
    } catch (const UsageError& e) {
        // A usage error stops the run before any store is opened, with exit status 2.
        err << "vekreg: " << e.what() << "\nTry 'vekreg --help' for more information.\n";
        return kExitUsage;
    }
    if (command.verb == Verb::Help) {
        out << UsageText();
        return kExitOk;
    }
    if (command.verb == Verb::Version) {
        out << "vekreg " << version << '\n';
        return kExitOk;
    }
    try {
        // The store is opened inside the try, so a store that cannot be opened is reported like
        // any other failure, with exit status 1.
        Execute(command, OpenStore(command), out, err);
    } catch (const std::exception& e) {
        err << "vekreg: " << e.what() << '\n';
        return kExitFailed;
    }
    // The output is flushed and checked last, so a full disk or closed pipe on standard output
    // still fails the run even after the command succeeded.
    if (!out.flush()) {
        err << "vekreg: the output could not be written\n";
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace vek::vekreg
