// A stand-in for a starting copy of korvane: opens the cache database of a data folder,
// registers a session and reports on standard output ("registered <id>" or "refused", each box
// as "box <caption>|<text>"), then keeps answering probes until its standard input ends.
#include "client/session/cache/cache_database.h"
#include "client/session/cache/session_semaphore.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

namespace {

class PrintedMessages final : public vek::common::MessageService {
public:
    vek::common::MessageAnswer Ask(std::string_view caption, std::string_view text,
                                   vek::common::MessageIcon, vek::common::MessageButtons) override
    {
        std::printf("box %.*s|%.*s\n", static_cast<int>(caption.size()), caption.data(),
                    static_cast<int>(text.size()), text.data());
        std::fflush(stdout);
        return vek::common::MessageAnswer::Ok;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: session_copy <data folder> <session>\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    const std::filesystem::path folder = argv[1];
    const std::string session = argv[2];

    PrintedMessages messages;
    vek::session::TdmVekCache cache([&] { return folder; }, "korvane", messages);
    cache.OpenCacheDatabase();
    cache.EnsureCacheTables();

    vek::session::TfrmVekSemaphore::Options options;
    options.programName = "korvane";
    options.programTitle = "VEK Korvane";
    options.sessionName = [&] { return session; };
    vek::session::TfrmVekSemaphore semaphore(cache, messages, options);
    if (semaphore.RegisterAppSession()) {
        std::printf("refused\n");
        return 3;
    }
    std::printf("registered %d\n", static_cast<int>(semaphore.GetAppSessionId()));
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    return app.exec();
}
