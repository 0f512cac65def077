// Exports that make, poll, describe and free connections.
#include "DavUvavX.h"
#include "comm/backend.h"
#include "comm/config/profile_config.h"
#include "comm/connection/comm_status.h"
#include "comm/connection/operations.h"
#include "comm/exports/guard.h"
#include "comm/handle_table.h"
#include "comm/trace/trace_writer.h"
#include "comm/util/cat.h"
#include "comm/util/text.h"

#include <cstring>
#include <new>

using namespace vek::comm;

namespace {

bool Connect(const char* configName, std::uint8_t comType, VC_HANDLE* handle)
{
    Library& lib = Lib();
    // A NULL configuration name is read as the empty name.
    const std::string_view name = configName ? configName : "";
    // Every value the connect reads comes from one opening of the settings store.
    const ConfigReadScope oneStoreOpen;
    ConfigSource& config = CurrentConfig();
    int level = config.ReadInt(name, "Tcpip", "TraceLevel", 0);
    // An out-of-range trace level is clamped to 3 rather than refused.
    if (level < 0 || level > 3)
        level = 3;
    lib.traceLevel = level;
    // The trace file name is library-wide, and LibTrace writes only while it is non-empty. Each
    // connect therefore switches tracing on or off for every connection, by its own configuration.
    if (level != 0) {
        lib.traceFile = config.ReadString(name, "Tcpip", "TraceFile", "ZZZZDUMP.TRC");
        LibTrace(1, Cat("DAVUVAVX.DLL Loaded DLL Version = ", VC_Version()));
    } else {
        lib.traceFile.clear();
    }
    FsmTable::Instance();

    const int slot = FindFreeSlot();
    // With all 16 slots taken, 9999 goes in *handle and no slot is kept.
    if (slot < 0) {
        *handle = VC_NO_MORE_HANDLES;
        LibTrace(1, "VC_Connect:No more Handle");
        return false;
    }
    *handle = static_cast<VC_HANDLE>(slot);
    auto inst = std::unique_ptr<ComInst>(new (std::nothrow) ComInst);
    if (!inst) {
        *handle = VC_NO_SLOT_MEMORY;
        LibTrace(1, "VC_Connect:New Failed for ComInstPtr");
        return false;
    }
    ComInst& c = *inst;
    // The slot now owns the record; c stays valid because the object itself does not move.
    lib.slots[static_cast<std::size_t>(slot)] = std::move(inst);
    lib.taskId[static_cast<std::size_t>(slot)] = UT_GetTask();
    LibTrace(1, Cat("VC_Connect:COMHandle=", slot, ",TaskID=", UT_GetTask()));
    c.comType = comType;
    // The slot is taken and traced before the kind is checked. An invalid kind therefore still
    // leaves a COMHandle line in the trace before the slot is released again.
    if (comType != VC_COMTYPE_TCP) {
        ReleaseSlot(slot);
        *handle = VC_INVALID_COMTYPE;
        LibTrace(1, "Invalid ComType.");
        return false;
    }
    c.port = std::unique_ptr<TcpPort>(new (std::nothrow) TcpPort);
    if (!c.port) {
        ReleaseSlot(slot);
        *handle = VC_NO_PORT_MEMORY;
        LibTrace(1, "VC_Connect:New Tcp_port_Ptr Failed");
        return false;
    }
    InitTcpPort(*c.port, name, lib.traceFile);
    lib.current = slot;
    // A connect that fails at once keeps the slot taken, with its failure in the status record,
    // until VC_Disconnect and VC_Complete.
    if (!TcpConnect(*c.port, static_cast<std::uint16_t>(slot)))
        return false;
    if (lib.traceLevel != 0)
        LibTrace(1, Cat("Tcp VC_Connect OK H=", slot, " Win Task Handle=", UT_GetTask()));
    return true;
}

bool Complete(VC_HANDLE h)
{
    ComInst* c = CheckHandle(h);
    if (!c) {
        LibTrace(1, Cat("VC_Complete Invalid Handle=", h));
        // An invalid handle answers true so that a caller's polling loop ends instead of spinning.
        return true;
    }
    if (c->disconnect) {
        // The slot is freed here rather than in Disconnect, so the handle becomes free for the
        // next VC_Connect only once this poll has run.
        ReleaseSlot(h);
        if (Lib().traceLevel != 0)
            LibTrace(1, Cat("VC_Complete dispose H=", h));
        return true;
    }
    LibTraceCat(1, "VC_Complete -> TCPComplete H=", h);
    TcpPort& p = *c->port;
    const bool done = TcpComplete(p);
    // The reply is decrypted once, by the poll that ends its step; a later true poll (a second
    // poll, or a heartbeat after the reply) leaves it as it is.
    if (done && static_cast<std::int16_t>(p.ecode) == 0 && Lib().encryptionOn && c->keyContext &&
        !p.bodyDecrypted) {
        // Only the body past the header is decrypted. A reply of header length or shorter has
        // nothing to decrypt but is still marked, so later polls leave it alone.
        if (p.receivedM > static_cast<int>(kHeaderSize))
            c->keyContext->Decrypt(std::span<std::uint8_t>(p.msgBuf).subspan(
                kHeaderSize, static_cast<std::size_t>(p.receivedM) - kHeaderSize));
        p.bodyDecrypted = true;
    }
    return done;
}

bool Disconnect(VC_HANDLE h, std::uint8_t force)
{
    ComInst* c = CheckHandle(h);
    if (!c)
        return false;
    // The mark is set before the drop, so even a failed drop leaves the slot to be freed by the
    // next VC_Complete.
    c->disconnect = true;
    ClearError(*c->port);
    if (!TcpDisconnect(*c->port)) {
        LibTrace(1, Cat("Tcp VC_Disconnect failed H=", h));
        // A failed drop gives false unless force is non-zero; either way the slot stays marked.
        return force != 0;
    }
    if (Lib().traceLevel != 0)
        LibTrace(1, Cat("Tcp ", "VC_Disconnect H=", h, " OK"));
    return true;
}

// The connection last addressed, while its slot still holds a TCP connection.
TcpPort* CurrentTcpPort()
{
    const int h = Lib().current;
    // A negative current (no slot addressed yet) gives null. HandleInUse uses the short check
    // without the process test, and it sets current to the same slot again.
    ComInst* c = h >= 0 ? HandleInUse(static_cast<std::uint16_t>(h)) : nullptr;
    return c && c->comType == VC_COMTYPE_TCP ? c->port.get() : nullptr;
}

} // namespace

extern "C" {

int VC_Version(void)
{
    return 4;
}

bool VC_Connect(const char* configName, uint8_t comType, VC_HANDLE* handle)
{
    // A NULL handle pointer gives false before the configuration is read.
    return Guard(false, [&] { return handle && Connect(configName, comType, handle); });
}

bool VC_Complete(VC_HANDLE handle)
{
    // The fallback is true, the same answer Complete gives for a bad handle, so a failure inside
    // also ends a polling loop.
    return Guard(true, [&] { return Complete(handle); });
}

bool VC_Disconnect(VC_HANDLE handle, uint8_t force)
{
    // The fallback follows force, matching what Disconnect gives when the drop fails.
    return Guard(force != 0, [&] { return Disconnect(handle, force); });
}

bool VC_Error(VC_HANDLE handle, TCommStatus* status)
{
    return Guard(false, [&] {
        // The status is read with the short check, so the process test is not applied here.
        ComInst* c = HandleInUse(handle);
        if (!c || !status)
            return false;
        if (c->comType != VC_COMTYPE_TCP) {
            LibTrace(1, Cat("VC_Error Invalid COmType H=", handle));
            return false;
        }
        FillCommStatus(*c->port, *status);
        return true;
    });
}

bool VC_Info(VC_HANDLE handle, PortInfo* info)
{
    return Guard(false, [&] {
        ComInst* c = CheckHandle(handle);
        if (!c || !info)
            return false;
        // An errored connection is reported as not alive. The flag is cleared in the stored record
        // itself, not only in the copy.
        if (c->port->state == ts_error)
            c->port->info.Alive = 0;
        // The whole fixed 126-byte PortInfo layout is copied as it stands.
        std::memcpy(info, &c->port->info, sizeof *info);
        return true;
    });
}

void VC_state(VC_HANDLE handle, char* dest, uint16_t room)
{
    GuardVoid([&] {
        const ComInst* c = HandleInUse(handle);
        CopyCut(dest, room, c ? StateName(c->port->state) : "???");
    });
}

void VC_ResetTimer(void)
{
    GuardVoid([] {
        // This acts on whichever connection a call last addressed; nothing happens when there is
        // none or it is not TCP.
        if (TcpPort* p = CurrentTcpPort())
            ResetTimer(*p);
    });
}

void VC_ResetTimerMax(void)
{
    GuardVoid([] {
        if (TcpPort* p = CurrentTcpPort())
            ResetTimerMax(*p);
    });
}

} // extern "C"
