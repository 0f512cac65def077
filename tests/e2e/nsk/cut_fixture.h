// The fixture of the cut-reply tests: the simulator's host with something for every message the
// programs send, one fault that cuts one reply, and the readers each test drives.
#pragma once

#include "client/catalog/catalog_messages.h"
#include "client/catalog/catalog_product.h"
#include "client/nsk/file_actions.h"
#include "client/nsk/file_transfer.h"
#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_property_windows.h"
#include "client/nsk/nsk_query.h"
#include "client/nsk/session_nsk_engine.h"
#include "client/nsk/users/user_host.h"
#include "client/nsk/users/user_list_loader.h"
#include "client/session/cache/cache_database.h"
#include "client/session/logon/logon_identity.h"
#include "client/wizard/pwd_change_messages.h"
#include "common/window/property_sheet.h"
#include "e2e/nsk/cut_host.h"
#include "road_fixture.h"

#include <QBuffer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace vek::test {

class CutReplyFixture : public RoadFixture {
public:
    void Open(int code, int nth, std::size_t bytes)
    {
        OpenWithFault(R"({"code": )" + std::to_string(code) + R"(, "nth": )" + std::to_string(nth) +
                      R"(, "short": )" + std::to_string(bytes) + "}");
    }
    // The host with one fault, given as the simulator takes it.
    void OpenWithFault(const std::string& fault)
    {
        userLoads = 0;
        Start(std::string(R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
          "host": {"faults": [)") +
              fault + "], " + kCutHost + "}}");
        Connect();
        Logon();
        std::filesystem::create_directories(home.dataHome());
        engine =
            std::make_unique<nsk::SessionNskEngine>(*session, [this] { return home.dataHome(); });
        cache = std::make_unique<session::TdmVekCache>([this] { return home.dataHome(); },
                                                       "korvane", messages);
        ASSERT_TRUE(cache->OpenCacheDatabase());
        ASSERT_TRUE(cache->EnsureCacheTables());
    }

    // The node at `path` below the neighbourhood, its children loaded on the way.
    nsk::TVekNsk* Node(nsk::TVekNskMyFiles& root, std::initializer_list<const char*> path)
    {
        nsk::TVekNsk* node = &root;
        for (const char* caption : path) {
            node->LoadChildren();
            nsk::TVekNsk* next = nullptr;
            for (auto& item : node->Children.Items())
                if (item->Node()->Caption == caption)
                    next = item->Node();
            if (next == nullptr)
                return nullptr;
            if (auto* sub = dynamic_cast<nsk::TVekNskSubvolume*>(next))
                sub->FileCodeFilter = -1;
            node = next;
        }
        return node;
    }
    std::size_t Children(std::initializer_list<const char*> path)
    {
        nsk::TVekNskMyFiles root(engine.get());
        nsk::TVekNsk* node = Node(root, path);
        if (node == nullptr)
            return 0;
        node->LoadChildren();
        return static_cast<std::size_t>(node->Children.Count());
    }
    // A file node's action on BIG (its list is read whole before the cut request).
    bool OnFile(const std::function<bool(nsk::TVekNskFile&)>& act)
    {
        nsk::TVekNskMyFiles root(engine.get());
        auto* file = dynamic_cast<nsk::TVekNskFile*>(Node(root, {"\\HOME", "$DATA", "SUB", "BIG"}));
        EXPECT_NE(file, nullptr);
        return file != nullptr && act(*file);
    }
    // Whether a property window of the node at `path` opened.
    bool PropertiesShown(std::string_view window, std::initializer_list<const char*> path)
    {
        bool shown = false;
        nsk::RegisterNskPropertyWindow(
            window, [&](nsk::TVekNsk&, std::span<const std::uint8_t>) { shown = true; });
        nsk::TVekNskMyFiles root(engine.get());
        if (nsk::TVekNsk* node = Node(root, path))
            node->ShowProperties();
        nsk::RegisterNskPropertyWindow(window, {});
        return shown;
    }
    std::size_t Sent(int code) const
    {
        const auto all = Requests();
        const std::string prefix = std::to_string(code) + " ";
        return static_cast<std::size_t>(std::count_if(
            all.begin(), all.end(), [&](const auto& r) { return r.rfind(prefix, 0) == 0; }));
    }
    std::size_t Users(nsk::TUserListClass list, std::uint32_t group = 0, std::string caption = {})
    {
        nsk::TUserListScope scope;
        scope.list = list;
        scope.appSessionId = 1;
        scope.node = "\\HOME";
        scope.group = group;
        scope.caption = std::move(caption);
        nsk::SessionUserHost host(*session);
        const nsk::TUserListLoad load =
            nsk::LoadUserList(scope, false, cache->Connection(), host, options);
        // The first load after Open meets the cut page: it is no whole list. A later one asks
        // the host again rather than serve the cut list from the table.
        if (userLoads++ == 0)
            EXPECT_FALSE(load.complete) << "the cut list was taken as whole";
        else
            EXPECT_FALSE(load.complete && load.fromCache) << "the cut list was kept as whole";
        return load.children.size();
    }
    // The bytes a read of the file's contents keeps: none unless every page was read.
    std::size_t Contents(const std::string& name)
    {
        nsk::TVekNskFileDetail detail;
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        bool text = false;
        return nsk::DownloadNskFile(*engine, name, detail, out, text)
                   ? static_cast<std::size_t>(out.data().size())
                   : 0;
    }
    std::size_t ConfigLines()
    {
        stamp = Product().ReadHostFilePages(catalog::HostFileTarget::ConfigGrid, "\\HOME", true, 0,
                                            "$DATA.KV.CONFIG");
        return product->Config().DataRows().size();
    }
    bool Upload()
    {
        nsk::TVekNskFileDetail detail;
        QBuffer in;
        in.setData("NEW LINE\r\n");
        in.open(QIODevice::ReadOnly);
        return nsk::UploadNskFile(*engine, "\\HOME.$DATA.SUB.LOG", detail, in);
    }
    // A password message for the logged-on user's own password; its text goes to `told`.
    bool PasswordMessage(std::uint16_t code)
    {
        const auto identity = session::ParseLogonIdentity(logonReply);
        const auto level = wizard::RequestAdminLevel(*session, "\\HOME");
        if (!identity || !level)
            return false;
        wizard::TPwdChangeRecord r;
        r.SetAdminLevel(level->levelBytes);
        r.SetLogonId(identity->group, identity->user);
        r.SetLogonSystem(identity->systemRaw);
        r.SetLogonName(identity->nameRaw);
        r.SetTargetName("SUPER.OPER");
        r.SetTargetId(255, 1);
        r.SetPassword("fresh22");
        const wizard::TPwdChangeReply reply =
            wizard::SendPwdChange(*session, r, code, "\\HOME", false);
        if (!reply.ok)
            told.push_back("Error: " + reply.errorText);
        return reply.ok;
    }
    session::TVekSession& Session() { return *session; }
    catalog::CatalogProduct& Product()
    {
        product = std::make_unique<catalog::CatalogProduct>(*engine, sheet);
        return *product;
    }

    std::unique_ptr<nsk::SessionNskEngine> engine;
    std::unique_ptr<session::TdmVekCache> cache;
    nsk::TNskBrowseOptions options;
    common::window::PropertySheet sheet;
    std::unique_ptr<catalog::CatalogProduct> product;
    std::vector<std::string> told; // texts handed back rather than shown
    catalog::HostStamp stamp{};    // of the last configuration read; zero leaves it read-only
    int userLoads = 0;             // user lists loaded since Open
};

} // namespace vek::test
