// Running korvane (bin/korvane_scripted) for the end-to-end tests; see korvane_process.h.
#include "e2e/korvane/korvane_process.h"

#include "support/child_program.h"
#include "support/korvane_session.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace vek::test {

namespace fs = std::filesystem;

namespace {

// The child reads the script from the file named in this variable, so only the path travels
// through the environment.
constexpr const char* kScriptVariable = "VEK_KORVANE_TEST_SCRIPT";

// Splits at every tab and keeps empty fields between adjacent tabs. A trailing tab adds no empty
// field, because getline fails at the end of input, and an empty line gives an empty event.
HookEvent Split(const std::string& line)
{
    HookEvent fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

} // namespace

KorvaneProcess::KorvaneProcess(pid_t pid, fs::path transcript)
    : pid_(pid), transcript_(std::move(transcript))
{}

KorvaneProcess::~KorvaneProcess()
{
    // Kills and reaps only a child that Wait has not already reaped, since Wait sets pid_ to -1.
    // Reaping here leaves no zombie behind.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

int KorvaneProcess::Wait(std::chrono::seconds limit)
{
    if (pid_ <= 0)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // Polls with WNOHANG every 20 ms so the deadline can be checked between polls.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "korvane did not end within " << limit.count() << " s";
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            // Marks the child as reaped so the destructor does not signal a pid that may have been
            // reused.
            pid_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    pid_ = -1;
    // A child ended by a signal also gives -1, the same as a timeout.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<HookEvent> KorvaneProcess::Events() const
{
    std::vector<HookEvent> events;
    // A transcript that does not exist yet yields an empty list rather than an error.
    std::ifstream in(transcript_);
    std::string line;
    while (std::getline(in, line))
        events.push_back(Split(line));
    return events;
}

KorvaneHarness::KorvaneHarness(const std::string& fixtureJson)
{
    home.set("QT_QPA_PLATFORM", "offscreen");
    sim = std::make_unique<GatewaySim>(fixtureJson);
    // This needs sim to exist first, because the session is pointed at the simulator's port.
    WriteKorvaneSession("Demo", sim->port(), "10");
}

std::unique_ptr<KorvaneProcess> KorvaneHarness::Start(const std::string& script,
                                                      const std::vector<std::string>& secrets,
                                                      const std::string& name)
{
    const char* bin = std::getenv("VEK_TEST_BIN");
    // EXPECT rather than ASSERT lets the function still return a value. When the variable is
    // unset, the program is looked for under the current directory.
    EXPECT_NE(bin, nullptr) << "VEK_TEST_BIN is not set";
    const std::string program = (fs::path(bin ? bin : ".") / "korvane_scripted").string();
    // Every file is named after `name`, so two processes that run at once need different names or
    // they overwrite each other's files.
    const fs::path scriptFile = home.root() / (name + ".script");
    const fs::path transcript = home.root() / (name + ".out");
    const fs::path in = home.root() / (name + ".stdin");
    // The script's first line tells the program where to write its transcript, and the caller's
    // script follows it.
    std::ofstream(scriptFile) << "transcript " << transcript.string() << "\n" << script;
    {
        // The inner scope closes the file, flushing it, before the child is started on it.
        std::ofstream stdinFile(in);
        for (const std::string& s : secrets)
            stdinFile << s << "\n";
    }
    // Only the script's name goes through the environment; the secrets are on standard input.
    const ChildStart child = StartChild(program, in, {{kScriptVariable, scriptFile.string()}});
    EXPECT_GT(child.pid, 0) << "cannot start " << program;
    // A failed start still returns an object; with a pid of 0 or below, Wait returns -1 and the
    // destructor does nothing.
    return std::make_unique<KorvaneProcess>(child.pid, transcript);
}

KorvaneHarness::Outcome KorvaneHarness::Run(const std::string& script,
                                            const std::vector<std::string>& secrets)
{
    const std::unique_ptr<KorvaneProcess> process = Start(script, secrets);
    Outcome outcome;
    outcome.status = process->Wait();
    // The transcript is read only after Wait, so it holds everything the program wrote.
    outcome.events = process->Events();
    return outcome;
}

std::vector<HostRequest> KorvaneHarness::Requests() const
{
    std::vector<HostRequest> out;
    // A record missing a field gets -1 for conn or code and an empty node.
    for (const JsonLine& line : sim->records())
        if (line.text("event") == "request")
            out.push_back({line.number("conn").value_or(-1),
                           static_cast<int>(line.number("code").value_or(-1)),
                           line.text("node").value_or("")});
    return out;
}

std::vector<int> KorvaneHarness::Codes() const
{
    std::vector<int> codes;
    for (const HostRequest& r : Requests())
        codes.push_back(r.code);
    return codes;
}

std::vector<HookEvent> EventsOf(const std::vector<HookEvent>& events, const std::string& kind)
{
    std::vector<HookEvent> out;
    for (const HookEvent& e : events)
        if (!e.empty() && e[0] == kind)
            out.emplace_back(e.begin() + 1, e.end());
    return out;
}

} // namespace vek::test
