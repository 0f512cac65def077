// Helpers of the end-to-end tests of the gateway library.
#include "gateway_client.h"

#include <fstream>

namespace vek::test {

// Opening the stream truncates any file of the same name, so each call writes a fresh
// configuration; the Timeout of 10 and the loopback address follow the extra lines, so a caller
// can override either one.
std::filesystem::path WriteIniFor(const std::filesystem::path& folder, int port,
                                  const std::string& extra, const std::string& name)
{
    const auto path = folder / name;
    // The first of two equal keys counts, so the extra lines override the defaults below.
    std::ofstream(path) << "[Tcpip]\n"
                        << extra << "Host_IP_Addr=127.0.0.1\nTcpIp_Port=" << port
                        << "\nTimeout=10\n";
    return path;
}

std::filesystem::path WriteIni(const PeerProcess& peer, const std::string& extra,
                               const std::string& name)
{
    return WriteIniFor(peer.folder(), peer.port(), extra, name);
}

// Busy-polls with a one-unit UT_CsDelay between checks and has no limit of its own; it returns
// only once the library reports the step complete.
void Wait(VC_HANDLE h)
{
    while (!VC_Complete(h))
        UT_CsDelay(1);
}

// The text is built from Text and TextLength, so it does not depend on a terminating zero in the
// record.
Status StatusOf(VC_HANDLE h)
{
    TCommStatus s{};
    VC_Error(h, &s);
    Status out;
    out.ecode = s.Ecode;
    out.detail = s.Detail;
    out.readStatus = s.ReadStatus;
    out.writeStatus = s.WriteStatus;
    out.openStatus = s.OpenStatus;
    out.connStatus = s.ConnStatus;
    out.text.assign(s.Text, s.TextLength);
    return out;
}

// When VC_Connect refuses, a handle at or above VC_INVALID_COMTYPE is an error code and not a
// slot, so it becomes -1; a lower handle is returned as it is, without waiting.
int ConnectTo(const std::filesystem::path& config)
{
    VC_HANDLE h = 0;
    if (!VC_Connect(config.c_str(), VC_COMTYPE_TCP, &h))
        return h >= VC_INVALID_COMTYPE ? -1 : static_cast<int>(h);
    Wait(h);
    return h;
}

// The open is tried only for a real handle; if VC_OpenSvr refuses, nothing is waited for and the
// handle is still returned.
int OpenedTo(const std::filesystem::path& config)
{
    const int h = ConnectTo(config);
    if (h >= 0 && VC_OpenSvr(static_cast<VC_HANDLE>(h), "$SRV"))
        Wait(static_cast<VC_HANDLE>(h));
    return h;
}

// The single VC_Complete call after the disconnect does not loop the way Wait does.
void Release(VC_HANDLE h)
{
    VC_Disconnect(h, 1);
    VC_Complete(h);
}

// Keys are looked up under "header.", so Field(p, "service") reads header.service.
long Field(const JsonLine& packet, const std::string& key)
{
    return static_cast<long>(packet.number("header." + key).value_or(-1));
}

std::string Body(const JsonLine& packet)
{
    return packet.text("body").value_or("");
}

// Only records whose dir is "in" are kept, that is, packets the simulator received from the
// client.
std::vector<JsonLine> Sent(const PeerProcess& peer)
{
    std::vector<JsonLine> out;
    for (JsonLine& record : peer.records())
        if (record.text("dir") == "in")
            out.push_back(std::move(record));
    return out;
}

} // namespace vek::test
