// Fuzzes the readers of the file side's host replies: the first byte picks the reader (a page of
// names, a page of files, an attribute record, the path cache's lines), the rest is what arrived.
// Nothing may be read past the bytes, and no reader may take more than arrived or a page holds.
#include "client/nsk/file_list_messages.h"
#include "client/nsk/path_cache.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vek::nsk;
    if (size < 1)
        return 0;
    // Exactly the reply's bytes on the heap, so a read past them is caught.
    const std::vector<std::uint8_t> reply(data + 1, data + size);
    switch (data[0] % 4) {
    case 0: {
        const NamePage page = ReadNamePage(reply);
        const std::size_t arrived = reply.size() > 26 ? (reply.size() - 26) / 10 : 0;
        if (page.names.size() > kPageEntries || page.names.size() > arrived)
            std::abort();
        for (const std::string& name : page.names) {
            if (name.size() > 9)
                std::abort();
        }
        break;
    }
    case 1: {
        const FilePage page = ReadFilePage(reply);
        const std::size_t arrived = reply.size() > 28 ? (reply.size() - 28) / 44 : 0;
        if (page.files.size() > kPageEntries || page.files.size() > arrived)
            std::abort();
        for (const FileEntry& entry : page.files) {
            if (entry.name.size() > 10)
                std::abort();
        }
        break;
    }
    case 2: {
        const auto record = ReadFileAttributes(reply);
        if (record.has_value() != (reply.size() >= 55))
            std::abort();
        break;
    }
    default: {
        char name[] = "/tmp/vek-nsk-fuzz-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            return 0;
        ::close(fd);
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(reply.data()),
                   static_cast<std::streamsize>(reply.size()));
        if (const auto names = ReadPathCache(name, "\\N1")) {
            for (const std::string& line : *names) {
                if (!IsCacheableChildName("\\N1", line))
                    std::abort();
            }
        }
        ::unlink(name);
        break;
    }
    }
    return 0;
}
