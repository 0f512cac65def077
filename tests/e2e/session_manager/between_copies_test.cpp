// Two running copies of the session manager, each over a store of its own, on a private X
// server: a session copied in one is pasted in the other through the desktop's clipboard, and a
// session dragged from one list and dropped on the other is pasted where it is dropped. Skipped
// where the X server or the pointer driver (Xvfb, xdotool) is missing.
#include "platform/registry/registry_store.h"
#include "support/child_program.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFileInfo>
#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

namespace vek::test {
namespace {

constexpr int kWaitMs = 30000; // sanitizer builds start slowly
const std::string kSessions = "Software\\Orvalent Inc.\\Korvane\\2.3.0\\Sessions";
// Values longer than a line of text: they travel whole.
const std::string kMedium(5000, 'm');
const std::string kLarge(40000, 'l');

// A private X server on the first free display from :150 on, killed with the test.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            return;
        for (int n = 150 + ::getpid() % 50; n < 260 && name_.isEmpty(); ++n) {
            if (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n)) ||
                QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n)))
                continue;
            server_ = std::make_unique<QProcess>();
            server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            server_->start(
                xvfb, {QString(":%1").arg(n), "-screen", "0", "1400x900x24", "-nolisten", "tcp"});
            server_->waitForStarted(kWaitMs);
            for (int i = 0; i < 100 && server_->state() == QProcess::Running; ++i) {
                if (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n))) {
                    name_ = QString(":%1").arg(n);
                    break;
                }
                QThread::msleep(50);
            }
            if (name_.isEmpty())
                Stop();
        }
    }
    ~PrivateDisplay() { Stop(); }
    const QString& Name() const { return name_; }

private:
    void Stop()
    {
        if (server_ && server_->state() != QProcess::NotRunning) {
            server_->terminate();
            if (!server_->waitForFinished(5000))
                server_->kill();
        }
        server_.reset();
    }
    std::unique_ptr<QProcess> server_;
    QString name_;
};

// One running copy of the session manager over its own store.
class Copy {
public:
    Copy(const QString& display, const std::filesystem::path& home, int x)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", display);
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("VEK_REGISTRY", QString::fromStdString((home / "registry.sqlite").string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "run").string()));
        env.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
        env.insert("XDG_CACHE_HOME", QString::fromStdString((home / "cache").string()));
        std::filesystem::create_directories(home / "run");
        std::filesystem::permissions(home / "run", std::filesystem::perms::owner_all);
        process_.setProcessEnvironment(env);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QString::fromStdString(BuiltProgram("session_manager_copy").string()),
                       {VEK_IMAGE_BUNDLE, QString::number(x), QString::number(40)});
    }
    ~Copy()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(kWaitMs))
            process_.kill();
    }

    QString Line()
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(kWaitMs))
                return "(no line; exit " + QString::number(process_.exitCode()) + ")";
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    QString Ask(const QString& command)
    {
        process_.write((command + "\n").toUtf8());
        return Line();
    }
    QPoint At(const QString& command)
    {
        const QStringList words = Ask(command).split(' ');
        return words.size() == 3 && words[0] == "at" ? QPoint(words[1].toInt(), words[2].toInt())
                                                     : QPoint(-1, -1);
    }

private:
    QProcess process_;
};

class BetweenCopies : public testing::Test {
protected:
    void SetUp() override
    {
        if (display.Name().isEmpty())
            GTEST_SKIP() << "no Xvfb to run two copies on";
        auto store = platform::RegistryStore::Open(first / "registry.sqlite",
                                                   platform::RegistryAccess::ReadWrite);
        const auto prod = store.CreateKey(kSessions + "\\Prod");
        prod.WriteText("Host_IP_Addr", "10.4.4.4");
        prod.WriteDword("TcpIp_Port", 2222);
        prod.WriteBinary("TZI", std::vector<std::uint8_t>(172, 7));
        prod.WriteText("User", "SUPER.OPER");
        prod.WriteText("Comment_Remarks", kMedium);
        prod.WriteText("Mail_Body", kLarge);
        prod.CreateSubKey("DefaultACLs").WriteText("$DATA", "NUNU");
        store.CreateKey("Software\\Orvalent Inc.\\Korvane\\2.3.0")
            .WriteText("CurrentSession", "Prod");
    }

    // The session named `name` in the second copy's store.
    std::optional<platform::RegKey> Pasted(const std::string& name)
    {
        return platform::RegistryStore::Open(second / "registry.sqlite",
                                             platform::RegistryAccess::ReadWrite)
            .OpenKey(kSessions + "\\" + name);
    }
    static void ExpectProd(const std::optional<platform::RegKey>& key)
    {
        ASSERT_TRUE(key);
        EXPECT_EQ(key->ReadText("Host_IP_Addr"), "10.4.4.4");
        EXPECT_EQ(key->ReadDword("TcpIp_Port"), 2222u);
        EXPECT_EQ(key->ReadBinary("TZI"), std::vector<std::uint8_t>(172, 7));
        EXPECT_FALSE(key->HasValue("User")); // the logon export is off
        EXPECT_EQ(key->ReadText("Comment_Remarks"), kMedium);
        EXPECT_EQ(key->ReadText("Mail_Body"), kLarge);
        const auto acls = key->OpenSubKey("DefaultACLs");
        ASSERT_TRUE(acls);
        EXPECT_EQ(acls->ReadText("$DATA"), "NUNU");
    }

    TempHome home;
    PrivateDisplay display;
    std::filesystem::path first = home.root() / "first";
    std::filesystem::path second = home.root() / "second";
};

TEST_F(BetweenCopies, ASessionCopiedInOneIsPastedInTheOther)
{
    // A value no pasted session takes: the other copy names it in a box.
    platform::RegistryStore::Open(first / "registry.sqlite", platform::RegistryAccess::ReadWrite)
        .OpenKey(kSessions + "\\Prod")
        ->WriteText("TraceFile", "/tmp/elsewhere.trc");
    Copy from(display.Name(), first, 0);
    Copy to(display.Name(), second, 700);
    ASSERT_EQ(from.Line(), "ready");
    ASSERT_EQ(to.Line(), "ready");
    EXPECT_EQ(to.Ask("list"), "sessions Default");

    ASSERT_EQ(from.Ask("select Prod"), "ok");
    ASSERT_EQ(from.Ask("copy"), "ok");
    // The clipboard changes hands through the X server: the other copy sees it a moment later.
    QString holds;
    for (int i = 0; i < 50 && holds != "yes"; ++i) {
        holds = to.Ask("holds");
        if (holds != "yes")
            QThread::msleep(100);
    }
    ASSERT_EQ(holds, "yes");
    EXPECT_EQ(
        to.Ask("paste"),
        "box Session Paste|These values were left out of the pasted session \"New Session #1\":");
    EXPECT_EQ(to.Line(), "TraceFile");
    ASSERT_EQ(to.Line(), "ok");
    EXPECT_EQ(to.Ask("list"), "sessions Default|New Session #1");
    ExpectProd(Pasted("New Session #1"));
}

TEST_F(BetweenCopies, ASessionDraggedFromOneListIsPastedWhereItIsDropped)
{
    const QString pointer = QStandardPaths::findExecutable("xdotool");
    if (pointer.isEmpty())
        GTEST_SKIP() << "no xdotool to drag with";
    Copy from(display.Name(), first, 0);
    Copy to(display.Name(), second, 700);
    ASSERT_EQ(from.Line(), "ready");
    ASSERT_EQ(to.Line(), "ready");
    const QPoint start = from.At("where Prod");
    const QPoint end = to.At("space");
    ASSERT_GE(start.x(), 0);
    ASSERT_GE(end.x(), 0);

    // Press on the row, move in steps to the other list (so both ends see the drag pass), let go.
    QStringList steps{"mousemove",
                      QString::number(start.x()),
                      QString::number(start.y()),
                      "mousedown",
                      "1",
                      "sleep",
                      "0.3"};
    for (int i = 1; i <= 10; ++i) {
        const QPoint p = start + (end - start) * i / 10;
        steps << "sleep"
              << "0.15"
              << "mousemove" << QString::number(p.x()) << QString::number(p.y());
    }
    steps << "sleep"
          << "0.3"
          << "mouseup"
          << "1";
    QProcess drag;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display.Name());
    drag.setProcessEnvironment(env);
    drag.start(pointer, steps);
    ASSERT_TRUE(drag.waitForFinished(kWaitMs));

    QString list;
    for (int i = 0; i < 50 && list != "sessions Default|New Session #1"; ++i) {
        list = to.Ask("list");
        QThread::msleep(100);
    }
    EXPECT_EQ(list, "sessions Default|New Session #1");
    ExpectProd(Pasted("New Session #1"));
    EXPECT_EQ(from.Ask("list"), "sessions Prod"); // the drag copies, it never moves
}

} // namespace
} // namespace vek::test
