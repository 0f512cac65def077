// The trace file writer.
#include "comm/trace/trace_writer.h"

#include "comm/util/cat.h"
#include "comm/util/text.h"
#include "platform/files/private_folder.h"
#include "platform/files/xdg_folders.h"
#include "platform/text/text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vek::comm {
namespace {

constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

std::string Date(const LocalStamp& t)
{
    return Cat(t.month, '/', t.day, '/', t.year);
}

std::string Time(const LocalStamp& t)
{
    return Cat(TwoDigits(t.hour), ':', TwoDigits(t.minute), ':', TwoDigits(t.second), '.',
               t.millisecond / 10);
}

// The user's own data folder, and the library's trace folder inside it.
std::filesystem::path DataHome()
{
    // Without a home folder there is no folder of the user's own to trace into.
    return platform::XdgDataHome();
}

std::filesystem::path DataFolder()
{
    const std::filesystem::path data = DataHome();
    return data.empty() ? data : data / "orvalent";
}

// True when `path` (absolute, without "." or "..") lies below `folder`, links resolved as far
// as they exist.
bool Inside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
    if (ec)
        return false;
    std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
    if (ec)
        return false;
    const auto [end, at] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    return end == base.end() && at != real.end();
}

bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Traced texts come from outside too (a gateway's error text, a caller's message): a line end
// or an escape in them must not forge lines or reach a terminal that shows the file.
std::string Printable(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (platform::IsControl(c))
            c = '?';
    return out;
}

} // namespace

std::string FormatTraceLines(const LocalStamp& t, std::string_view raw, int type)
{
    const std::string message = Printable(raw);
    switch (type) {
    case 0:
        return Cat("Win=", kTaskValue, ',', message, "\r\n");
    case 1:
        return Cat("WinH=", kTaskValue, ',', Date(t), ' ', Time(t), "\r\n", message, "\r\n");
    case 2:
        return Cat("WinH=", kTaskValue, " Date: ", kWeekdays[t.weekday % 7], ", ", Date(t),
                   " Time: ", Time(t), "\r\n", message, "\r\n");
    default:
        return Cat(message, "\r\n");
    }
}

std::filesystem::path ResolveTracePath(std::string_view fileName)
{
    const std::filesystem::path name{std::string(fileName)};
    if (fileName.empty() || fileName.find('\0') != std::string_view::npos || DataHome().empty())
        return {};
    for (const auto& part : name)
        if (part == "..")
            return {}; // never out of the folder it is placed in
    std::filesystem::path path = name.is_absolute() ? name : DataFolder() / name;
    if (!Inside(path.lexically_normal(), DataHome()))
        return {};
    return path;
}

bool WriteTrace(std::string_view fileName, std::string_view message, int type)
{
    const std::filesystem::path path = ResolveTracePath(fileName);
    if (path.empty())
        return false;
    // The trace folder is private to the user: made 0700 when it does not exist yet.
    if (!std::filesystem::path(std::string(fileName)).is_absolute())
        platform::MakeFolders(path.parent_path(), 0700);
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written =
        WriteAll(fd, FormatTraceLines(platform::CurrentClock().Local(), message, type));
    return ::close(fd) == 0 && written;
}

} // namespace vek::comm
