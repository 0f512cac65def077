// Each method calls the library's export of the same name.
#include "client/session/road/davuvavx_library.h"

namespace vek::session {

// This returns the library's version number unchanged, like every method here, which passes each
// result back as the export gave it.
int DavUvavXLibrary::Version()
{
    return VC_Version();
}
// The configuration name and connection type go through as given. The library writes the new
// handle through the caller's pointer, and the caller passes that handle to every later call.
bool DavUvavXLibrary::Connect(const char* configName, std::uint8_t comType, VC_HANDLE* handle)
{
    return VC_Connect(configName, comType, handle);
}
bool DavUvavXLibrary::Complete(VC_HANDLE handle)
{
    return VC_Complete(handle);
}
bool DavUvavXLibrary::Disconnect(VC_HANDLE handle, std::uint8_t force)
{
    return VC_Disconnect(handle, force);
}
// This fills the caller's status record. Its text has a length and no terminator, so it is read
// with StatusRecordText.
bool DavUvavXLibrary::Error(VC_HANDLE handle, TCommStatus* status)
{
    return VC_Error(handle, status);
}
bool DavUvavXLibrary::ServerList(VC_HANDLE handle)
{
    return VC_ServerList(handle);
}
bool DavUvavXLibrary::CountLServers(VC_HANDLE handle, std::int32_t* count)
{
    return VC_CountLServers(handle, count);
}
// The index and room pass through unchanged, so `dest` must hold at least `room` bytes.
bool DavUvavXLibrary::GetLServer(VC_HANDLE handle, std::int32_t index, char* dest,
                                 std::uint16_t room)
{
    return VC_GetLServer(handle, index, dest, room);
}
bool DavUvavXLibrary::NewProcess(VC_HANDLE handle, const char* startupText)
{
    return VC_NewProcess(handle, startupText);
}
// `room` bounds the description as it does for GetLServer, and `dest` must hold that many bytes.
bool DavUvavXLibrary::NewProcessDescr(VC_HANDLE handle, char* dest, std::uint16_t room)
{
    return VC_NewProcessDescr(handle, dest, room);
}
bool DavUvavXLibrary::OpenSvr(VC_HANDLE handle, const char* processName)
{
    return VC_OpenSvr(handle, processName);
}
bool DavUvavXLibrary::Close(VC_HANDLE handle)
{
    return VC_Close(handle);
}
// The 16-bit length limits one message to 65535 bytes.
bool DavUvavXLibrary::Write(VC_HANDLE handle, const void* message, std::uint16_t length)
{
    return VC_Write(handle, message, length);
}
// Both offset and length are 16-bit, so a read cannot reach past byte 65535 of a reply.
bool DavUvavXLibrary::Read(VC_HANDLE handle, void* dest, std::uint16_t offset, std::uint16_t length)
{
    return VC_Read(handle, dest, offset, length);
}
bool DavUvavXLibrary::GetText(VC_HANDLE handle, std::uint16_t offset, char* dest,
                              std::uint16_t room)
{
    return VC_GetText(handle, offset, dest, room);
}
// The received count comes back through `length`, a 16-bit value like the offsets of Read.
bool DavUvavXLibrary::ByteReceived(VC_HANDLE handle, std::uint16_t* length)
{
    return VC_ByteReceived(handle, length);
}
bool DavUvavXLibrary::EncryptionNext(VC_HANDLE handle)
{
    return VC_EncryptionNext(handle);
}
bool DavUvavXLibrary::InitEncryption(VC_HANDLE handle, const TCryptParams* params)
{
    return VC_InitEncryption(handle, params);
}
// The library's pointer comes back as returned, with no change of ownership here.
TKeyRef* DavUvavXLibrary::GetPublicKey(VC_HANDLE handle, TKeyRef* keyRef)
{
    return VC_GetPublicKey(handle, keyRef);
}
bool DavUvavXLibrary::SetPublicKey(VC_HANDLE handle, const TKeyRef* keyRef)
{
    return VC_SetPublicKey(handle, keyRef);
}
bool DavUvavXLibrary::GenLocalKey(VC_HANDLE handle, std::uint16_t bitOffset)
{
    return VC_GenLocalKey(handle, bitOffset);
}
bool DavUvavXLibrary::SetLocalKey(VC_HANDLE handle, const std::uint8_t* key)
{
    return VC_SetLocalKey(handle, key);
}
// This and the two timer calls take no handle and return nothing, so they report no failure.
void DavUvavXLibrary::ReSetEncryption()
{
    VC_ReSetEncryption();
}

void DavUvavXLibrary::ResetTimer()
{
    VC_ResetTimer();
}

void DavUvavXLibrary::ResetTimerMax()
{
    VC_ResetTimerMax();
}

// This is the one forward to a UT_ export rather than a VC_ one. The caller's seed variable is
// handed over by pointer.
std::uint16_t DavUvavXLibrary::RandomInt(std::uint16_t range, std::uint16_t* seed)
{
    return UT_RandomInt(range, seed);
}

} // namespace vek::session
