// A connection of the benchmarks' own through the library's exports, beside korvane's: the
// connect to $KV and the logon of SUPER.OPER, then exchanges that look at the library once per
// poll interval with plain sleeps, the floor of a client that polls as the connection object
// does.
#pragma once

#include "client/session/road/host_header.h"
#include "support/gateway_road.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace vek::bench {

struct LibraryConnection {
    explicit LibraryConnection(vek::test::GatewayRoad& road) : lib(road.lib)
    {
        char process[50] = {};
        std::vector<std::uint8_t> logon(262, 0);
        vek::session::InitRequestHeader(logon, vek::session::kProductCode, "", 0, 1);
        std::memcpy(logon.data() + 32, "SUPER.OPER", 10);
        std::memset(logon.data() + 93, ' ', 65);
        std::memcpy(logon.data() + 93, "homepw", 6);
        if (!Step(lib.Connect(road.ini.string().c_str(), VC_COMTYPE_TCP, &h)))
            failure = "connect";
        else if (!Step(lib.ServerList(h)))
            failure = "server list";
        else if (!Step(lib.NewProcess(h, "$KV")))
            failure = "new process";
        else if (!lib.NewProcessDescr(h, process, 48) || !Step(lib.OpenSvr(h, process)))
            failure = "open";
        else if (!Exchange(logon, 1))
            failure = "logon";
        if (!failure.empty()) {
            TCommStatus status{};
            lib.Error(h, &status);
            failure = "the library's own connection failed at its " + failure + ": " +
                      std::string(status.Text, status.TextLength);
        }
    }
    ~LibraryConnection()
    {
        if (lib.Close(h))
            Step(true);
        lib.Disconnect(h, 1);
        lib.Complete(h);
    }

    // Waits for the step the call started, looking every millisecond.
    bool Step(bool started)
    {
        if (!started)
            return false;
        while (!lib.Complete(h))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        TCommStatus status{};
        return lib.Error(h, &status) && status.Ecode == 0;
    }

    // Sends `message`, looks at the library once per `pollMs` as the connection object does,
    // and reads the reply into `message`; true when the host answered with status 0.
    bool Exchange(std::vector<std::uint8_t>& message, int pollMs)
    {
        if (!lib.Write(h, message.data(), static_cast<std::uint16_t>(message.size())))
            return false;
        do
            std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
        while (!lib.Complete(h));
        TCommStatus status{};
        if (!lib.Error(h, &status) || status.Ecode != 0)
            return false;
        std::uint16_t received = 0;
        lib.ByteReceived(h, &received);
        message.assign(std::max<std::size_t>(received, vek::session::kHostHeaderSize), 0);
        return lib.Read(h, message.data(), 0, received) &&
               vek::session::ParseReplyStatus(message).status == 0;
    }

    vek::session::DavUvavXLibrary& lib;
    VC_HANDLE h = 0;
    std::string failure;
};

} // namespace vek::bench
