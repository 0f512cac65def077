// A test peer of tests/peer as a child process of one test. Every peer keeps one contract: it
// writes its listening port to --portfile, appends what it receives to --transcript as one JSON
// object a line, and ends after --limit seconds; this class starts it in a private folder,
// waits for the port, and kills it when the object goes (or when the test process dies).
#pragma once

#include "support/json_line.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace vek::test {

struct PeerOptions {
    // The peer's own options; relative paths in them are inside the peer's folder, its working
    // folder.
    std::vector<std::string> args;
    // Files written into the folder before the start: name and content.
    std::vector<std::pair<std::string, std::string>> files;
    // The hard time limit (--limit), a back-stop behind the kill in the destructor.
    double limitSeconds = 60;
    // Where the folder is made; empty: the system's temporary folder.
    std::filesystem::path parent;
};

class PeerProcess {
public:
    // Starts /usr/bin/python3 with the script of tests/peer and waits until it listens; throws
    // std::runtime_error when it ends or gives no port within 20 seconds.
    PeerProcess(std::string_view script, PeerOptions options);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    std::uint16_t port() const { return port_; }
    // The peer's private folder (removed with the object).
    const std::filesystem::path& folder() const { return folder_; }

    // The whole lines of the transcript so far, as written.
    std::vector<std::string> transcript() const;
    // The same lines read as JSON; throws std::runtime_error at a line that is not one object.
    std::vector<JsonLine> records() const;
    // Waits until a transcript line satisfies `wanted`; false at the deadline or when the peer
    // has ended. Wakes on every write to the transcript, so it never sleeps longer than needed.
    bool waitFor(const std::function<bool(const JsonLine&)>& wanted,
                 std::chrono::milliseconds deadline = std::chrono::seconds(20)) const;

private:
    // What the transcript held at the last look. The peer only appends to it, so a look reads and
    // parses only the whole lines that came since: a long run's transcript holds tens of thousands
    // of packets, which a test reads many times over.
    struct Read {
        std::uintmax_t upTo = 0; // bytes of whole lines taken
        std::vector<std::string> lines;
        std::vector<JsonLine> records; // of the first records.size() lines
    };

    void stop();
    std::filesystem::path transcriptFile() const { return folder_ / "transcript.jsonl"; }
    // Takes the whole lines written since the last look into read_; under readLock_.
    void readOn() const;

    std::filesystem::path folder_;
    pid_t pid_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex readLock_;
    mutable Read read_;
};

// The folder of the peers' scripts.
std::filesystem::path PeerDirectory();

} // namespace vek::test
