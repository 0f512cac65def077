// The process-wide list of NonStop systems learnt from the host, with the last request sent to
// each and the status of its reply.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vek::common {

// One known system.
struct tSystemData {
    std::string name;    // with its backslash, upper case, at most 8 characters
    int lastRequest = 0; // message code of the last request sent to the system
    int lastStatus = 0;  // status word of that request's reply (0 until it arrives)
};

// Systems in the order they were added, each name once.
class tSystems {
public:
    static constexpr std::size_t kMaxNameLength = 8;

    // The entry whose trimmed name equals the trimmed `name` without regard to case, or null.
    tSystemData* FindSystem(std::string_view name);
    const tSystemData* FindSystem(std::string_view name) const;

    // Adds `name` upper-cased, trimmed and cut to 8 characters, unless FindSystem finds it.
    void AddSystem(std::string_view name);

    std::size_t Count() const { return entries_.size(); }
    const tSystemData& operator[](std::size_t i) const { return *entries_[i]; }
    tSystemData& operator[](std::size_t i) { return *entries_[i]; }
    void Clear() { entries_.clear(); }

private:
    // Entries are held by pointer so that a found entry stays valid while others are added.
    std::vector<std::unique_ptr<tSystemData>> entries_;
};

// The global list, created on first use and kept for the life of the process.
tSystems& SystemList();

} // namespace vek::common
