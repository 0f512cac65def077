// Builds trace and error texts from pieces: numbers in decimal, texts as they are.
#pragma once

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstring>
#include <string>
#include <string_view>

namespace vek::comm {

inline void AppendPiece(std::string& out, std::string_view v)
{
    out += v;
}
inline void AppendPiece(std::string& out, const char* v)
{
    out += v;
}
inline void AppendPiece(std::string& out, char v)
{
    out += v;
}

// Text put together in a caller's fixed buffer: what does not fit is cut off.
struct BoundedText {
    char* data;
    std::size_t room;
    std::size_t used = 0;
};
inline void AppendPiece(BoundedText& out, std::string_view v)
{
    const std::size_t n = std::min(v.size(), out.room - out.used);
    std::memcpy(out.data + out.used, v.data(), n);
    out.used += n;
}
inline void AppendPiece(BoundedText& out, const char* v)
{
    AppendPiece(out, std::string_view(v));
}

template <class Out, std::integral T>
requires(!std::same_as<T, char> && !std::same_as<T, bool>) void AppendPiece(Out& out, T v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    AppendPiece(out, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

template <class Out, class... A>
void AppendPieces(Out& out, const A&... pieces)
{
    (AppendPiece(out, pieces), ...);
}

template <class... A>
std::string Cat(const A&... pieces)
{
    std::string out;
    AppendPieces(out, pieces...);
    return out;
}

} // namespace vek::comm
