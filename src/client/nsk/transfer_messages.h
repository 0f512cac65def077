// The records of the content transfer: 6034 reads a page of a file, 6035 writes a chunk.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vek::nsk {

inline constexpr std::size_t kReadPageData = 8449;
inline constexpr std::size_t kWriteChunkData = 8448;

struct TReadFileRequest {
    std::uint8_t Header[22];
    std::uint8_t Zero[2];
    std::uint8_t TextForm[2];     // 1: the host's text form is wanted
    std::uint8_t Continuation[2]; // raw, from the previous reply
    char Name[50];
};
static_assert(sizeof(TReadFileRequest) == 78);
static_assert(offsetof(TReadFileRequest, TextForm) == 24);
static_assert(offsetof(TReadFileRequest, Continuation) == 26);
static_assert(offsetof(TReadFileRequest, Name) == 28);

struct TReadFileReply {
    std::uint8_t Header[22];
    std::uint8_t HostStamp[8];
    std::uint8_t More[2];     // not zero while more pages follow
    std::uint8_t TextForm[2]; // 1: the contents come in text form
    std::uint8_t Continuation[2];
    std::uint8_t Count[2];
    std::uint8_t Data[kReadPageData];
};
static_assert(sizeof(TReadFileReply) == 8487);
static_assert(offsetof(TReadFileReply, HostStamp) == 22);
static_assert(offsetof(TReadFileReply, More) == 30);
static_assert(offsetof(TReadFileReply, TextForm) == 32);
static_assert(offsetof(TReadFileReply, Continuation) == 34);
static_assert(offsetof(TReadFileReply, Count) == 36);
static_assert(offsetof(TReadFileReply, Data) == 38);

struct TWriteFileRequest {
    std::uint8_t Header[22];
    std::uint8_t MoreFollows[2];  // raw 01 00 while more chunks follow
    std::uint8_t Continuation[2]; // raw, from the previous reply
    std::uint8_t Count[2];
    std::uint8_t NoCheck[2]; // raw 00 00: check the stamp, 01 00: no check
    std::uint8_t HostStamp[8];
    char Name[50];
    std::uint8_t Data[kWriteChunkData];
};
static_assert(offsetof(TWriteFileRequest, MoreFollows) == 22);
static_assert(offsetof(TWriteFileRequest, Continuation) == 24);
static_assert(offsetof(TWriteFileRequest, Count) == 26);
static_assert(offsetof(TWriteFileRequest, NoCheck) == 28);
static_assert(offsetof(TWriteFileRequest, HostStamp) == 30);
static_assert(offsetof(TWriteFileRequest, Name) == 38);
static_assert(offsetof(TWriteFileRequest, Data) == 88);
static_assert(sizeof(TWriteFileRequest) == 8536);
// The request goes out one byte longer than its fields, as the host has always been sent it.
inline constexpr std::size_t kWriteFileRequestSize = sizeof(TWriteFileRequest) + 1;

struct TWriteFileReply {
    std::uint8_t Header[22];
    std::uint8_t Continuation[2];
    std::uint8_t Changed; // bit 0: changed by another process since the stamp sent
    std::uint8_t Reserved[9];
    std::uint8_t HostStamp[8];
};
static_assert(sizeof(TWriteFileReply) == 42);
static_assert(offsetof(TWriteFileReply, Changed) == 24);
static_assert(offsetof(TWriteFileReply, HostStamp) == 34);

} // namespace vek::nsk
