// Builds trace and error texts from pieces: numbers in decimal, texts as they are.
#pragma once

#include <charconv>
#include <concepts>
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

template <std::integral T>
requires(!std::same_as<T, char> && !std::same_as<T, bool>) void AppendPiece(std::string& out, T v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

template <class... A>
std::string Cat(const A&... pieces)
{
    std::string out;
    (AppendPiece(out, pieces), ...);
    return out;
}

} // namespace vek::comm
