// A scripted catalog host for the windows' tests: two systems, one with a catalog file whose
// records page 60 at a time (later pages repeating the previous page's last line), its global
// settings, and a product configuration file that writes replace.
#pragma once

#include "catalog_replies.h"

#include <map>

namespace vek::catalog::test {

// Stands in for the host behind FakeNskEngine; each test builds its own and may change its data
// before opening a window.
struct FakeCatalogHost {
    // Two global lines come first, then each product's INSTALL= line followed by its own keyed
    // lines; PA110A002 comes before KV230A001, so any id order a window shows is its own sort. XY1
    // has no lines of its own.
    std::vector<std::string> catalog = {
        "CREATION=2026-01-02 03:04",
        "VEKGLOBAL_HOME=$SYSTEM.VEK",
        "INSTALL=PA110A002",
        "PA110A002_SUBVOLUME=$DATA.PAINST",
        "PA110A002_INSTALL=2025-12-01",
        "INSTALL=KV230A001",
        "KV230A001_SUBVOLUME=$DATA.KVINST",
        "KV230A001_INSTALL=2026-02-03",
        "KV230A001_CONFIG=$DATA.KVINST.CONFIG",
        "INSTALL=XY1",
    };
    // The id sent with every catalog and globals page.
    std::string defaultId = "KV230A001";
    // Host files by name; a read of a name missing here fails.
    std::map<std::string, std::vector<std::string>> files = {
        {"$DATA.KVINST.CONFIG", {"# comment", "PORT=4000", "TRACE=OFF"}},
        {"$DATA.KVINST.GWCONF", {"GATEWAY LINE 1", "GATEWAY LINE 2"}},
    };
    // Sent with each read and incremented on every write, so each write's reply carries a new
    // value.
    std::uint64_t stamp = 0x0102030405060708;

    void Install(nsk::test::FakeNskEngine& engine)
    {
        // Captures `this`, so the host must live as long as the engine can send requests.
        engine.answer = [this](const SentRequest& r) { return Answer(r); };
    }

    ScriptedReply Answer(const SentRequest& r)
    {
        // Dispatch on the request's message code; any code not listed fails.
        switch (r.code) {
        case 6002: {
            auto bytes = Reply(6002, 24025);
            platform::PutBe16(bytes, 22, 2);
            // The systems come back as NUL-terminated names, \SYS2 before \SYS1.
            const std::string names = std::string("\\SYS2") + '\0' + "\\SYS1" + '\0';
            std::copy(names.begin(), names.end(), bytes.begin() + 24);
            return {bytes, true};
        }
        case kMsgCatalogFileName: {
            // Only \SYS1 has a catalog; any other system gets a failed reply, which leaves it
            // without a catalog entry.
            if (r.node != "\\SYS1")
                return {{}, false};
            auto bytes = Reply(kMsgCatalogFileName, sizeof(TCatalogFileNameReply));
            const std::string name = "\\SYS1.$DATA.VEKCAT.CATALOG";
            std::copy(name.begin(), name.end(), bytes.begin() + 22);
            return {bytes, true};
        }
        case kMsgCatalogPage: {
            const std::string context = Text(r, 280, 50);
            // An empty context asks for the first page; each reply carries the next page's number
            // as its context.
            const std::size_t page = context.empty() ? 0 : std::stoul(context);
            const std::size_t start = page == 0 ? 0 : 60 + (page - 1) * 59 - 1;
            const std::size_t end = std::min(catalog.size(), start + 60);
            return CatalogPage(kMsgCatalogPage,
                               {catalog.begin() + static_cast<std::ptrdiff_t>(start),
                                catalog.begin() + static_cast<std::ptrdiff_t>(end)},
                               end < catalog.size(), std::to_string(page + 1), defaultId);
        }
        case kMsgCatalogGlobals: {
            std::vector<std::string> globals;
            // Keeps only lines starting with VEKGLOBAL_, so CREATION is not among the globals.
            for (const std::string& line : catalog)
                if (line.rfind("VEKGLOBAL_", 0) == 0)
                    globals.push_back(line);
            return CatalogPage(kMsgCatalogGlobals, globals, false, {}, defaultId);
        }
        case kMsgCatalogGlobalWrite:
            // Acknowledged with a bare reply; nothing is stored.
            return {Reply(kMsgCatalogGlobalWrite, 22), true};
        case kMsgHostFileRead: {
            // The requested name is read from the request's text and looked up in `files`.
            const auto found = files.find(Text(r, 28, 50));
            if (found == files.end())
                return {{}, false};
            return FileReadPage(found->second, false, 0, stamp);
        }
        case kMsgHostFileWrite: {
            // Each write's lines are kept whole, in call order, for the tests to check.
            written.push_back(WrittenLines(r));
            return FileWriteReply(static_cast<std::uint16_t>(Word(r, 24) + 1), false, ++stamp);
        }
        default:
            return {{}, false};
        }
    }

    // One entry per host file write, in the order the writes arrive.
    std::vector<std::vector<std::string>> written;
};

} // namespace vek::catalog::test
