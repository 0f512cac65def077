// The host simulator as a child process for one test: started with a fixture, listening on a
// loopback port, stopped (and waited for) when the object goes.
#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vek::test {

class PeerProcess {
public:
    // Starts the simulator with the fixture text (JSON) and waits until it listens.
    explicit PeerProcess(const std::string& fixtureJson = "{}", double timeLimitSeconds = 60);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    int port() const { return port_; }
    // The lines of the transcript so far (one JSON object each).
    std::vector<std::string> transcript() const;
    const std::filesystem::path& folder() const { return folder_; }

private:
    void Stop();

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// The folder of the simulator's script.
std::filesystem::path PeerDirectory();

} // namespace vek::test
