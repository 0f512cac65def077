// One running copy per session, inside one process: copies are semaphores with ids of their own,
// and a copy that must answer while this thread waits for it runs in a thread of its own.
#include "cache_fixture.h"
#include "client/session/cache/app_session_table.h"
#include "client/session/cache/session_semaphore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vek::test {
namespace {

using session::TfrmVekSemaphore;

constexpr std::int64_t kFirstCopy = 1000001;
constexpr std::int64_t kSecondCopy = 1000002;

const char* const kRefusal = "You cannot run more than one VEK Korvane session concurrently on "
                             "this machine. Please select another session that is not already "
                             "running.";

TfrmVekSemaphore::Options CopyOptions(std::string session, std::int64_t handle)
{
    TfrmVekSemaphore::Options o;
    o.programName = "korvane";
    o.programTitle = "VEK Korvane";
    o.sessionName = [session] { return session; };
    o.settingsSession = [] { return std::string("Fallback"); };
    o.handle = handle;
    o.probeTimeoutMs = 2000;
    return o;
}

// A running copy with its own event loop, so the copy under test can probe it and wait.
class OtherCopy {
public:
    OtherCopy(const session::TdmVekCache& cache, std::string session, std::int64_t handle)
    {
        thread_.reset(QThread::create([this, &cache, session, handle] {
            RecordingMessages messages;
            TfrmVekSemaphore copy(cache, messages, CopyOptions(session, handle));
            QEventLoop loop;
            {
                std::lock_guard lock(mutex_);
                loop_ = &loop;
                listening_ = copy.IsListening();
            }
            ready_.notify_all();
            loop.exec();
        }));
        thread_->start();
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return loop_ != nullptr; });
    }
    ~OtherCopy()
    {
        QMetaObject::invokeMethod(loop_, &QEventLoop::quit, Qt::QueuedConnection);
        thread_->wait();
    }
    bool listening() const { return listening_; }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    QEventLoop* loop_ = nullptr;
    bool listening_ = false;
    std::unique_ptr<QThread> thread_;
};

class Semaphore : public CacheFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cache.OpenCacheDatabase());
        ASSERT_TRUE(cache.EnsureCacheTables());
    }

    // The row a session name has, read through the cache's own connection.
    std::optional<session::AppSessionRow> Row(std::string_view key)
    {
        return session::FindAppSession(*cache.Connection(), key);
    }

    // A socket file left behind by a copy that crashed: it exists, nobody listens on it.
    static void LeaveStaleServer(std::int64_t handle)
    {
        const auto name = TfrmVekSemaphore::ProbeServerName("korvane", handle).toStdString();
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        ASSERT_LT(name.size(), sizeof addr.sun_path);
        name.copy(addr.sun_path, name.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
};

TEST_F(Semaphore, FirstStartRegistersTheSessionAsOne)
{
    TfrmVekSemaphore copy(cache, messages, CopyOptions("Default", kFirstCopy));
    EXPECT_TRUE(copy.IsListening());
    EXPECT_EQ(copy.GetAppSessionId(), 1) << "registers on first use";
    EXPECT_EQ(Row("DEFAULT"), (session::AppSessionRow{1, kFirstCopy}));
    EXPECT_TRUE(messages.boxes.empty());

    // A second session gets the next number; registering again keeps this run's own.
    TfrmVekSemaphore other(cache, messages, CopyOptions("Other", kSecondCopy));
    EXPECT_FALSE(other.RegisterAppSession());
    EXPECT_EQ(other.GetAppSessionId(), 2);
    EXPECT_FALSE(copy.RegisterAppSession());
    EXPECT_EQ(copy.GetAppSessionId(), 1);
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Semaphore, ANameIsTheSessionTrimmedAndUpperCased)
{
    {
        TfrmVekSemaphore first(cache, messages, CopyOptions("  default\t", kFirstCopy));
        EXPECT_FALSE(first.RegisterAppSession());
        EXPECT_EQ(first.GetAppSessionId(), 1);
    }
    // The first copy has ended; its row is the session's.
    TfrmVekSemaphore second(cache, messages, CopyOptions("DEFAULT", kSecondCopy));
    EXPECT_FALSE(second.RegisterAppSession());
    EXPECT_EQ(second.GetAppSessionId(), 1);
    EXPECT_EQ(Number("SELECT count(*) FROM tblAppSession"), 1);
    EXPECT_EQ(Row("DEFAULT")->holder, kSecondCopy);

    // Without a session name the settings object's session is registered.
    TfrmVekSemaphore unnamed(cache, messages, CopyOptions("   ", kFirstCopy));
    EXPECT_FALSE(unnamed.RegisterAppSession());
    EXPECT_EQ(Row("FALLBACK"), (session::AppSessionRow{2, kFirstCopy}));
    EXPECT_TRUE(messages.boxes.empty());
}

// Older sessions may have longer names than new ones get, and names reach SQL only as values.
TEST_F(Semaphore, LongAndQuotedNamesRegisterAsTheyAre)
{
    const std::string names[] = {
        "Session name of forty characters long xx",
        "O'Brien\"); DROP TABLE tblAppSession; --",
    };
    std::int64_t handle = kFirstCopy;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        TfrmVekSemaphore copy(cache, messages, CopyOptions(name, handle++));
        EXPECT_FALSE(copy.RegisterAppSession());
        EXPECT_NE(copy.GetAppSessionId(), 0);
        EXPECT_TRUE(Row(session::AppSessionKey(name)).has_value());
    }
    EXPECT_EQ(Number("SELECT count(*) FROM tblAppSession"), 2);
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Semaphore, ACrashedCopysRowIsTakenOverWithItsId)
{
    TfrmVekSemaphore other(cache, messages, CopyOptions("Other", kSecondCopy));
    ASSERT_FALSE(other.RegisterAppSession());
    // The crashed copy held "DEFAULT" as id 2 and left its socket file behind.
    const std::int64_t crashed = 1000099;
    cache.Connection()->Exec("INSERT INTO tblAppSession (AppSession, hWnd) VALUES "
                             "('DEFAULT', 1000099)");
    LeaveStaleServer(crashed);

    TfrmVekSemaphore next(cache, messages, CopyOptions("Default", kFirstCopy));
    EXPECT_FALSE(next.RegisterAppSession());
    EXPECT_EQ(next.GetAppSessionId(), 2);
    EXPECT_EQ(Row("DEFAULT")->holder, kFirstCopy);
    EXPECT_TRUE(messages.boxes.empty());

    // A copy that starts again under the id of a crashed one gets that server name back.
    LeaveStaleServer(kSecondCopy + 10);
    TfrmVekSemaphore reused(cache, messages, CopyOptions("Third", kSecondCopy + 10));
    EXPECT_TRUE(reused.IsListening());
}

// What the registered copy answers decides: its own session refuses, anything else takes over.
TEST_F(Semaphore, ALiveCopyIsAskedAndOnlyItsOwnSessionRefuses)
{
    struct Case {
        const char* name;
        const char* runningSession; // nullptr: a server that accepts and never answers
        bool refused;
    };
    const Case cases[] = {
        {"same session", "default ", true},
        {"reused id, another session", "Other", false},
        {"no answer", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.boxes.clear();
        cache.Connection()->Exec("DELETE FROM tblAppSession");
        cache.Connection()->Exec("INSERT INTO tblAppSession (AppSessionId, AppSession, hWnd) "
                                 "VALUES (5, 'DEFAULT', 1000001)");
        std::optional<OtherCopy> running;
        QLocalServer silent;
        if (c.runningSession) {
            running.emplace(cache, c.runningSession, kFirstCopy);
            ASSERT_TRUE(running->listening());
        } else {
            ASSERT_TRUE(silent.listen(TfrmVekSemaphore::ProbeServerName("korvane", kFirstCopy)));
        }

        auto options = CopyOptions("Default", kSecondCopy);
        options.probeTimeoutMs = 500;
        TfrmVekSemaphore later(cache, messages, options);
        EXPECT_EQ(later.RegisterAppSession(), c.refused);
        if (c.refused) {
            ASSERT_EQ(messages.boxes.size(), 1u);
            EXPECT_EQ(messages.boxes[0].caption, "VEK Korvane Session Error");
            EXPECT_EQ(messages.boxes[0].text, kRefusal);
            EXPECT_EQ(messages.boxes[0].icon, common::MessageIcon::Error);
            EXPECT_EQ(Row("DEFAULT"), (session::AppSessionRow{5, kFirstCopy})) << "unchanged";
            EXPECT_EQ(later.GetAppSessionId(), 0) << "asks again, and is refused again";
        } else {
            EXPECT_TRUE(messages.boxes.empty());
            EXPECT_EQ(Row("DEFAULT"), (session::AppSessionRow{5, kSecondCopy}));
            EXPECT_EQ(later.GetAppSessionId(), 5);
        }
    }
}

// Without a runtime folder of the session (or with one others can enter) the probe servers live
// in a private folder of the user's own, and a second copy of a session is still refused.
TEST_F(Semaphore, WithoutARuntimeFolderTheSecondCopyIsStillRefused)
{
    home.set("XDG_CACHE_HOME", (home.root() / ".cache").string());
    for (const bool unset : {true, false}) {
        SCOPED_TRACE(unset ? "no XDG_RUNTIME_DIR" : "an open XDG_RUNTIME_DIR");
        messages.boxes.clear();
        const auto open = home.root() / "open-run";
        std::filesystem::create_directories(open);
        std::filesystem::permissions(open, std::filesystem::perms::all);
        home.set("XDG_RUNTIME_DIR", unset ? std::string() : open.string());
        const auto name = TfrmVekSemaphore::ProbeServerName("korvane", kFirstCopy).toStdString();
        EXPECT_EQ(name.rfind((home.root() / ".cache" / "vek-runtime").string(), 0), 0u) << name;

        cache.Connection()->Exec("DELETE FROM tblAppSession");
        cache.Connection()->Exec("INSERT INTO tblAppSession (AppSessionId, AppSession, hWnd) "
                                 "VALUES (5, 'DEFAULT', 1000001)");
        OtherCopy running(cache, "Default", kFirstCopy);
        ASSERT_TRUE(running.listening());
        TfrmVekSemaphore later(cache, messages, CopyOptions("Default", kSecondCopy));
        EXPECT_TRUE(later.RegisterAppSession());
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].text, kRefusal);
    }
    struct stat st {};
    ASSERT_EQ(::lstat((home.root() / ".cache" / "vek-runtime").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The probe's answer on the wire: one byte, 1 for this copy's session only.
TEST_F(Semaphore, AnswersProbesForItsOwnSessionOnly)
{
    TfrmVekSemaphore copy(cache, messages, CopyOptions(" Default", kFirstCopy));
    EXPECT_EQ(copy.WMCopyData("DEFAULT"), 1);
    EXPECT_EQ(copy.WMCopyData("DEFAULTS"), 0);
    EXPECT_EQ(copy.WMCopyData(""), 0);

    const auto ask = [](const QByteArray& probe) {
        QLocalSocket socket;
        socket.connectToServer(TfrmVekSemaphore::ProbeServerName("korvane", kFirstCopy));
        socket.write(probe);
        QByteArray answer;
        QTimer::singleShot(5000, &socket, [&] { socket.abort(); });
        while (socket.state() != QLocalSocket::UnconnectedState || socket.bytesAvailable()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            answer += socket.readAll();
        }
        return answer;
    };
    EXPECT_EQ(ask(QByteArray("\x00\x07"
                             "DEFAULT",
                             9)),
              QByteArray("\x01", 1));
    EXPECT_EQ(ask(QByteArray("\x00\x05"
                             "OTHER",
                             7)),
              QByteArray("\x00", 1));
    EXPECT_EQ(ask(QByteArray("\x00\x07"
                             "DEF",
                             5)),
              QByteArray())
        << "dropped, never answered";
    EXPECT_EQ(ask(QByteArray("\xFF\xFF"
                             "DEFAULT",
                             9)),
              QByteArray("\x00", 1))
        << "an oversized probe is answered 0 unread";
}

TEST_F(Semaphore, ADatabaseErrorIsShownAndDoesNotRefuse)
{
    std::filesystem::remove(cache.CacheDatabasePath());
    TfrmVekSemaphore copy(cache, messages, CopyOptions("Default", kFirstCopy));
    EXPECT_FALSE(copy.RegisterAppSession());
    EXPECT_EQ(copy.GetAppSessionId(), 0);
    ASSERT_EQ(Captions(),
              (std::vector<std::string>{"Session In Use Error", "Session In Use Error"}));
    EXPECT_NE(messages.boxes[0].text.find("unable to open database file"), std::string::npos)
        << messages.boxes[0].text;
    EXPECT_EQ(messages.boxes[0].icon, common::MessageIcon::Error);
}

} // namespace
} // namespace vek::test
