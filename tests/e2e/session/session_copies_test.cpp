// Two and more real copies of a program on one data folder: the same session runs once, other
// sessions run beside it, and a crashed copy's session can be started again.
#include "support/child_program.h"
#include "support/temp_home.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace vek::test {
namespace {

constexpr int kWaitMs = 30000; // sanitizer builds start slowly

class SessionCopies : public testing::Test {
protected:
    SessionCopies() { std::filesystem::create_directories(folder); }
    ~SessionCopies() override
    {
        for (auto& copy : copies_) {
            copy->closeWriteChannel();
            if (!copy->waitForFinished(kWaitMs))
                copy->kill();
        }
    }

    // Starts a copy and returns it with its first line ("registered 1", "box ...").
    QProcess& Start(const char* session)
    {
        copies_.push_back(std::make_unique<QProcess>());
        QProcess& copy = *copies_.back();
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.start(QString::fromStdString(BuiltProgram("session_copy").string()),
                   {QString::fromStdString(folder.string()), session});
        EXPECT_TRUE(copy.waitForStarted(kWaitMs));
        return copy;
    }

    static QString Line(QProcess& copy)
    {
        while (!copy.canReadLine())
            if (!copy.waitForReadyRead(kWaitMs))
                return "(no line; exit " + QString::number(copy.exitCode()) + ")";
        return QString::fromUtf8(copy.readLine()).trimmed();
    }

    TempHome home;
    std::filesystem::path folder = home.dataHome() / "vek" / "korvane 2.3";

private:
    std::vector<std::unique_ptr<QProcess>> copies_;
};

TEST_F(SessionCopies, TheSameSessionRunsOnceOthersRunBeside)
{
    QProcess& first = Start("Default");
    ASSERT_EQ(Line(first), "registered 1");

    QProcess& second = Start(" default ");
    EXPECT_EQ(Line(second),
              "box VEK Korvane Session Error|You cannot run more than one VEK Korvane session "
              "concurrently on this machine. Please select another session that is not already "
              "running.");
    EXPECT_EQ(Line(second), "refused");
    ASSERT_TRUE(second.waitForFinished(kWaitMs));
    EXPECT_EQ(second.exitCode(), 3);
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy goes on";

    QProcess& other = Start("Other");
    EXPECT_EQ(Line(other), "registered 2");
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(other.state(), QProcess::Running);

    // The first copy ends normally; its session may run again, under its own number.
    first.closeWriteChannel();
    ASSERT_TRUE(first.waitForFinished(kWaitMs));
    EXPECT_EQ(first.exitCode(), 0);
    QProcess& again = Start("DEFAULT");
    EXPECT_EQ(Line(again), "registered 1");
}

TEST_F(SessionCopies, ACrashedCopysSessionIsTakenOverWithItsNumber)
{
    QProcess& other = Start("Other");
    ASSERT_EQ(Line(other), "registered 1");
    QProcess& crashing = Start("Default");
    ASSERT_EQ(Line(crashing), "registered 2");
    crashing.kill(); // SIGKILL: its row and its socket file stay behind
    ASSERT_TRUE(crashing.waitForFinished(kWaitMs));

    QProcess& next = Start("Default");
    EXPECT_EQ(Line(next), "registered 2");
    EXPECT_EQ(other.state(), QProcess::Running);
}

} // namespace
} // namespace vek::test
