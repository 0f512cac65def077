// Private attachment copies for the mail composer; see mail_attachments.h.
#include "common/mail/mail_attachments.h"

#include "common/text/text_utils.h"
#include "platform/files/safe_path.h"
#include "platform/files/unique_fd.h"
#include "platform/files/xdg_folders.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace vek::common {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderPrefix = "att-";

std::mutex gMutex;
std::vector<fs::path> gFolders; // made by this run, removed at its end
std::once_flag gSwept;

// The root exists as a folder of ours that nobody else can enter; a symbolic link or a folder
// of another user in its place is refused rather than followed.
bool EnsurePrivateRoot(const fs::path& root)
{
    std::error_code ec;
    fs::create_directories(root.parent_path(), ec);
    if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    return (st.st_mode & 077) == 0 || ::chmod(root.c_str(), 0700) == 0;
}

std::string UsableFileName(std::string_view name)
{
    return platform::SafeChildNameOf(name, "attachment");
}

// 0 when `from` was copied to `to`, else the mail error code.
int CopyFile(const std::string& from, const fs::path& to)
{
    platform::UniqueFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? 11 : 12;
    struct stat st {};
    if (::fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return 12;
    platform::UniqueFd out(
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.Get() < 0)
        return 13;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(in.Get(), buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return 12;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.Get(), buf + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return 13;
            done += w;
        }
    }
    return out.Close() ? 0 : 13;
}

} // namespace

fs::path MailAttachmentRoot()
{
    if (auto runtime = platform::XdgRuntimeDir(); !runtime.empty())
        return runtime / "vek-mail";
    if (auto cache = platform::XdgCacheHome(); !cache.empty())
        return cache / "vek-mail";
    return {};
}

namespace {

// A new private folder for one file, under the private root; empty when none can be made.
fs::path MakeAttachmentFolder()
{
    std::call_once(gSwept, [] { RemoveStaleMailAttachments(); });
    const fs::path root = MailAttachmentRoot();
    if (root.empty() || !EnsurePrivateRoot(root))
        return {};
    std::string pattern = (root / (std::string(kFolderPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern;
}

// Keeps the folder of `file` for removal at exit when `code` is 0, else removes it now.
MailAttachmentCopy Finish(int code, const fs::path& file)
{
    const fs::path folder = file.parent_path();
    if (code != 0) {
        std::error_code ec;
        fs::remove_all(folder, ec);
        return {code, {}};
    }
    const std::lock_guard lock(gMutex);
    gFolders.push_back(folder);
    return {0, file};
}

int WriteFile(std::string_view bytes, const fs::path& to)
{
    platform::UniqueFd out(
        ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.Get() < 0)
        return 13;
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t w = ::write(out.Get(), bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return 13;
        done += static_cast<std::size_t>(w);
    }
    return out.Close() ? 0 : 13;
}

} // namespace

namespace {

// The file `fileName` in a new private folder, filled by `fill` (0 or a mail error code).
template <class Fill>
MailAttachmentCopy MakeAttachment(const std::string& fileName, Fill fill)
{
    if (fileName.empty())
        return {11, {}};
    const fs::path folder = MakeAttachmentFolder();
    if (folder.empty())
        return {2, {}};
    const fs::path file = folder / UsableFileName(fileName);
    return Finish(fill(file), file);
}

} // namespace

MailAttachmentCopy CopyMailAttachment(std::string_view sourcePath, std::string_view name)
{
    // Blank means no file; otherwise the path is taken as it stands.
    const std::string source = Trim(sourcePath).empty() ? std::string() : std::string(sourcePath);
    if (source.empty())
        return {11, {}};
    std::string fileName = Trim(name);
    if (fileName.empty())
        fileName = fs::path(source).filename().string();
    return MakeAttachment(fileName, [&](const fs::path& file) { return CopyFile(source, file); });
}

MailAttachmentCopy WriteMailAttachment(std::string_view bytes, std::string_view name)
{
    return MakeAttachment(Trim(name), [&](const fs::path& file) { return WriteFile(bytes, file); });
}

void DiscardMailAttachment(const fs::path& file)
{
    const fs::path folder = file.parent_path();
    const std::lock_guard lock(gMutex);
    for (auto it = gFolders.begin(); it != gFolders.end(); ++it) {
        if (*it == folder) {
            std::error_code ec;
            fs::remove_all(folder, ec);
            gFolders.erase(it);
            return;
        }
    }
}

void CleanUpMailAttachmentsAtExit()
{
    const std::lock_guard lock(gMutex);
    for (const auto& folder : gFolders) {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    gFolders.clear();
}

void RemoveStaleMailAttachments(std::chrono::seconds maxAge)
{
    const fs::path root = MailAttachmentRoot();
    std::error_code ec;
    if (root.empty() || !fs::is_directory(fs::symlink_status(root, ec)))
        return;
    const auto limit = fs::file_time_type::clock::now() - maxAge;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& entry = *it;
        std::error_code entryEc;
        if (!entry.path().filename().string().starts_with(kFolderPrefix) ||
            !entry.is_directory(entryEc) || entry.is_symlink(entryEc))
            continue;
        const auto stamp = fs::last_write_time(entry.path(), entryEc);
        if (!entryEc && stamp < limit)
            fs::remove_all(entry.path(), entryEc);
    }
}

} // namespace vek::common
