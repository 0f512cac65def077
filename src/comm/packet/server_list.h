// The list of server processes the gateway offers, collected from one or more replies.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vek::comm {

class ServerList {
public:
    // A list with room for the total that the first reply announced.
    explicit ServerList(std::uint16_t total) : total_(total) { names_.reserve(total); }

    std::uint16_t Total() const { return total_; }
    int Held() const { return static_cast<int>(names_.size()); }
    const std::string& Name(int index) const { return names_[static_cast<std::size_t>(index)]; }

    // Appends the 50-byte entries of one reply, never beyond the announced total; each name
    // ends at its first NUL or at the entry's last byte.
    void Append(std::span<const std::uint8_t> entries, int count);

private:
    std::uint16_t total_;
    std::vector<std::string> names_;
};

} // namespace vek::comm
