// The trace file writer.
#include "comm/trace/trace_writer.h"

#include "comm/util/cat.h"
#include "comm/util/text.h"
#include "platform/text.h"
#include "platform/xdg_folders.h"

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

std::filesystem::path DataFolder()
{
    // Without a home folder there is no folder of the user's own to trace into.
    const std::filesystem::path data = platform::XdgDataHome();
    return data.empty() ? data : data / "orvalent";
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
    std::filesystem::path name{std::string(fileName)};
    if (name.is_absolute())
        return name;
    const std::filesystem::path data = DataFolder();
    return data.empty() ? data : data / name;
}

bool WriteTrace(std::string_view fileName, std::string_view message, int type)
{
    if (fileName.empty())
        return false;
    const std::filesystem::path path = ResolveTracePath(fileName);
    if (path.empty())
        return false;
    if (!std::filesystem::path(std::string(fileName)).is_absolute()) {
        // The data folder is private to the user: made 0700 when it does not exist yet.
        std::error_code ec;
        const std::filesystem::path data = DataFolder();
        if (!std::filesystem::exists(data, ec)) {
            std::filesystem::create_directories(data.parent_path(), ec);
            ::mkdir(data.c_str(), 0700);
        }
        if (path.parent_path() != data)
            std::filesystem::create_directories(path.parent_path(), ec);
    }
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written =
        WriteAll(fd, FormatTraceLines(platform::CurrentClock().Local(), message, type));
    return ::close(fd) == 0 && written;
}

} // namespace vek::comm
