// bin/korvane as a child process of an end-to-end test, run by a script (the program's test
// hook) against the host simulator over loopback, in a private home with one session "Demo".
#pragma once

#include "support/gateway_sim.h"
#include "support/temp_home.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vek::test {

// One line of the program's transcript, split at its tabs ("message", caption, text, ...); tabs
// and line ends inside a field are written as \t, \r and \n.
using HookEvent = std::vector<std::string>;

// A started korvane; it is killed when the object goes before it has ended.
class KorvaneProcess {
public:
    KorvaneProcess(pid_t pid, std::filesystem::path transcript);
    ~KorvaneProcess();
    KorvaneProcess(const KorvaneProcess&) = delete;
    KorvaneProcess& operator=(const KorvaneProcess&) = delete;

    // The exit status; -1 when it did not end normally within the limit (it is then killed). The
    // limit only catches a hang: a whole run under valgrind on a busy machine takes over a minute.
    int Wait(std::chrono::seconds limit = std::chrono::seconds(240));
    // The transcript so far.
    std::vector<HookEvent> Events() const;

private:
    pid_t pid_;
    std::filesystem::path transcript_;
};

// A host request as the simulator received it: the gateway connection, the code and the node.
struct HostRequest {
    long long conn = -1;
    int code = -1;
    std::string node;
};

class KorvaneHarness {
public:
    // Starts the simulator with the fixture and makes the session point at it.
    explicit KorvaneHarness(const std::string& fixtureJson);

    // Starts bin/korvane with the script; `secrets` are its standard input, one a line.
    std::unique_ptr<KorvaneProcess> Start(const std::string& script,
                                          const std::vector<std::string>& secrets,
                                          const std::string& name = "run");
    // Runs it to its end: the exit status and the transcript.
    struct Outcome {
        int status = -1;
        std::vector<HookEvent> events;
    };
    Outcome Run(const std::string& script, const std::vector<std::string>& secrets);

    std::vector<HostRequest> Requests() const;
    // The codes of all requests, in order of arrival.
    std::vector<int> Codes() const;

    TempHome home;
    std::unique_ptr<GatewaySim> sim;
};

// The events of one kind ("message", "row", ...), without the kind.
std::vector<HookEvent> EventsOf(const std::vector<HookEvent>& events, const std::string& kind);

} // namespace vek::test
