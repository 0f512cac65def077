// The FTP peer (tests/peer/ftp_peer.py) for one test: the common peer launcher with the FTP
// peer's folder of subvolumes and readers of its transcript.
#pragma once

#include "support/peer_process.h"
#include "support/recording_messages.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace vek::xfr::test {

class FtpPeer : public vek::test::PeerProcess {
public:
    // Starts the peer in a folder inside `workDir`; `args` are its options besides the common
    // ones and --root.
    FtpPeer(const std::filesystem::path& workDir, std::vector<std::string> args = {});

    // The folder that holds the subvolumes.
    std::filesystem::path root() const { return folder() / "root"; }

    // The received command lines so far, in order (the password masked).
    std::vector<std::string> commands() const;
    // The events so far, each its name and then its values in the order the peer wrote them:
    // "stored $DATA.SUB LOADER 101 A 32", "dropped data connection", "stalling SETUP,700".
    std::vector<std::string> events() const;
    // Waits until the peer records the event `name`; false at the deadline or when it ended.
    bool waitForEvent(const std::string& name,
                      std::chrono::milliseconds deadline = std::chrono::seconds(20)) const;
    // Bytes of a stored Guardian file.
    std::string stored(const std::string& subvol, const std::string& base) const;
};

// "caption: text" of the boxes shown but the questions: the peer offers no TLS unless told to, so
// a logon asks first whether to go on unencrypted.
std::vector<std::string> ShownButQuestions(const vek::test::RecordingMessages& boxes);

} // namespace vek::xfr::test
