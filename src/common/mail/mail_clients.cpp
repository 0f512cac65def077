// The desktop's mail programs from its desktop entries and xdg-mime; see mail_clients.h.
#include "common/mail/mail_clients.h"

#include "common/text/text_utils.h"
#include "platform/files/safe_path.h"
#include "platform/files/xdg_folders.h"
#include "platform/process/child_process.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace vek::common {

namespace fs = std::filesystem;

namespace {

// The MimeType item that marks an entry as a mail program, and also the type whose default
// DefaultMailClient reads and sets.
constexpr const char* kMailtoType = "x-scheme-handler/mailto";
constexpr std::uintmax_t kMaxEntrySize = 64 * 1024;
constexpr int kMaxEntryDepth = 4; // applications/vendor/sub/...: deeper trees are not entries

// Every flag stays false unless its key says otherwise, so an entry without Type=Application is
// never listed.
struct DesktopEntry {
    std::string name;
    bool hidden = false;
    bool handlesMailto = false;
    bool application = false;
};

// The [Desktop Entry] group's Type, Name, Hidden and MimeType keys; other groups and keys,
// localised names included, are skipped.
std::optional<DesktopEntry> ReadDesktopEntry(const fs::path& file)
{
    // A file over 64 KiB, or one whose size cannot be read, is not parsed at all.
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size > kMaxEntrySize)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    DesktopEntry entry;
    bool inMainGroup = false;
    std::size_t total = 0;
    // The running byte count also stops the read if the file has grown past the limit since its
    // size was taken.
    for (std::string line; total <= kMaxEntrySize && std::getline(in, line);) {
        total += line.size() + 1;
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        if (text[0] == '[') {
            // Any later group header ends the main group, so keys in groups such as [Desktop
            // Action ...] are ignored.
            inMainGroup = text == "[Desktop Entry]";
            continue;
        }
        const auto eq = text.find('=');
        if (!inMainGroup || eq == std::string::npos)
            continue;
        // Only exact keys match: Name[de] is a different key and falls through every branch.
        const std::string key = Trim(std::string_view(text).substr(0, eq));
        const std::string value = Trim(std::string_view(text).substr(eq + 1));
        if (key == "Name") {
            entry.name = value;
        } else if (key == "Type") {
            entry.application = value == "Application";
        } else if (key == "Hidden") {
            entry.hidden = value == "true";
        } else if (key == "MimeType") {
            std::size_t start = 0;
            // Splits on ';' and trims each item. The loop runs once past the last separator, so
            // "a;b" and "a;b;" both test "b", the second also testing an empty item.
            while (start <= value.size()) {
                const auto end = std::min(value.find(';', start), value.size());
                if (Trim(std::string_view(value).substr(start, end - start)) == kMailtoType)
                    entry.handlesMailto = true;
                start = end + 1;
            }
        }
    }
    return entry;
}

std::vector<fs::path> ApplicationFolders()
{
    std::vector<fs::path> folders;
    if (const fs::path dataHome = platform::XdgDataHome(); !dataHome.empty())
        folders.push_back(dataHome / "applications");
    for (const fs::path& dir : platform::XdgDataDirs())
        folders.push_back(dir / "applications");
    return folders;
}

// The desktop id of a file below an applications folder: its relative path, '/' made '-'.
std::string DesktopId(const fs::path& folder, const fs::path& file)
{
    // For example, folder/kde/mail.desktop gives "kde-mail.desktop".
    std::string id = file.lexically_relative(folder).generic_string();
    std::replace(id.begin(), id.end(), '/', '-');
    return id;
}

bool IsPlainDesktopId(const std::string& id)
{
    // Requires at least one character before ".desktop" (8 characters), no blank and no leading
    // '-', so the id reaches xdg-mime as one argument that cannot look like an option.
    return platform::IsSafeChildName(id) && id.size() > 8 && id.ends_with(".desktop") &&
           id[0] != '-' && id.find_first_of(" \t") == std::string::npos;
}

// Hands each listed mail program to `take`, folder by folder, until it returns false.
void VisitMailClients(const std::function<bool(MailClient)>& take)
{
    // An id is marked seen before its entry is read, so a hidden, unreadable or non-mail entry
    // still hides the same id in later folders.
    std::set<std::string> seen; // ids decided by an earlier folder, listed or not
    for (const auto& folder : ApplicationFolders()) {
        std::error_code ec;
        std::map<std::string, fs::path> files; // this folder's entries, in id order
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            // Depth 0 is the folder's own children. Anything at depth 4 or more is skipped and not
            // descended into.
            if (it.depth() >= kMaxEntryDepth) {
                it.disable_recursion_pending();
                continue;
            }
            std::error_code typeEc;
            if (it->path().extension() == ".desktop" && it->is_regular_file(typeEc))
                files.emplace(DesktopId(folder, it->path()), it->path());
        }
        for (const auto& [id, file] : files) {
            if (!seen.insert(id).second)
                continue;
            const auto entry = ReadDesktopEntry(file);
            // take gets the Name, or the id when Name is empty. A false return ends the whole
            // visit, not just this folder.
            if (entry && entry->application && entry->handlesMailto && !entry->hidden &&
                !take({id, entry->name.empty() ? id : entry->name}))
                return;
        }
    }
}

} // namespace

std::vector<MailClient> ListMailClients()
{
    std::vector<MailClient> clients;
    VisitMailClients([&](MailClient client) {
        clients.push_back(std::move(client));
        return true;
    });
    // Ties in name are ordered by id, so two entries that are both named "Mail" always come out in
    // the same order.
    std::sort(clients.begin(), clients.end(), [](const MailClient& a, const MailClient& b) {
        return a.name != b.name ? a.name < b.name : a.id < b.id;
    });
    return clients;
}

bool HasMailClient()
{
    bool found = false;
    // Returning false stops the visit at the first listed client, so no further entries are read.
    VisitMailClients([&](const MailClient&) {
        found = true;
        return false;
    });
    return found;
}

bool DefaultMailClient(std::string& id, bool write)
{
    if (write) {
        if (!IsPlainDesktopId(id))
            return false;
        // On this path id is left as given; the result is whether xdg-mime's run Succeeded().
        return platform::RunChild({"xdg-mime", "default", id, kMailtoType}).Succeeded();
    }
    platform::ChildOptions options;
    options.captureOutput = true;
    // Output is capped at 4096 bytes. Only its first line is kept, trimmed, so a blank reply
    // leaves id empty.
    options.maxOutput = 4096;
    const platform::ChildResult run =
        platform::RunChild({"xdg-mime", "query", "default", kMailtoType}, options);
    if (!run.Succeeded())
        return false;
    const std::string firstLine = run.output.substr(0, run.output.find('\n'));
    id = Trim(firstLine);
    return true;
}

std::string MailClientName(const std::vector<MailClient>& clients, const std::string& id)
{
    // A linear search by id. An id that is not in clients, an empty one included, is returned as
    // its own name.
    for (const auto& client : clients) {
        if (client.id == id)
            return client.name;
    }
    return id;
}

} // namespace vek::common
