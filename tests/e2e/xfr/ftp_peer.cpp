// Running the FTP peer for a test; see ftp_peer.h.
#include "ftp_peer.h"

#include <fstream>
#include <sstream>

namespace vek::xfr::test {
namespace {

// The common "--root root" comes first, then the caller's own options; the peer runs with
// `workDir` as its parent folder.
vek::test::PeerOptions Options(const std::filesystem::path& workDir, std::vector<std::string> args)
{
    vek::test::PeerOptions options;
    options.args = {"--root", "root"};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.parent = workDir;
    return options;
}

} // namespace

FtpPeer::FtpPeer(const std::filesystem::path& workDir, std::vector<std::string> args)
    : PeerProcess("ftp_peer.py", Options(workDir, std::move(args)))
{}

// Only records whose dir is "in". A record with no command member still adds an empty string, so
// the positions match the received lines.
std::vector<std::string> FtpPeer::commands() const
{
    std::vector<std::string> out;
    for (const auto& record : records())
        if (record.text("dir") == "in")
            out.push_back(record.text("command").value_or(""));
    return out;
}

// Only records that carry an event. Every member's value is joined with single spaces in the order
// the peer wrote them, starting with the event name itself.
std::vector<std::string> FtpPeer::events() const
{
    std::vector<std::string> out;
    for (const auto& record : records()) {
        if (!record.text("event"))
            continue;
        std::string line;
        for (const auto& member : record.members())
            line += (line.empty() ? "" : " ") + member.value;
        out.push_back(line);
    }
    return out;
}

bool FtpPeer::waitForEvent(const std::string& name, std::chrono::milliseconds deadline) const
{
    // Matches on the event name alone; the deadline and the peer's end are left to waitFor.
    return waitFor([&](const vek::test::JsonLine& record) { return record.text("event") == name; },
                   deadline);
}

std::string FtpPeer::stored(const std::string& subvol, const std::string& base) const
{
    // Reads the whole file in binary; a file that is missing gives an empty string.
    std::ifstream in(root() / subvol / base, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps every box whose icon is not Question, as "caption: text", in the order they were shown.
std::vector<std::string> ShownButQuestions(const vek::test::RecordingMessages& boxes)
{
    std::vector<std::string> out;
    for (const auto& box : boxes.boxes)
        if (box.icon != common::MessageIcon::Question)
            out.push_back(box.caption + ": " + box.text);
    return out;
}

} // namespace vek::xfr::test
