// A configuration held in maps, for the readers' tests: the host address is always 10.1.2.3,
// every other value missing from the maps reads as its fallback.
#pragma once

#include "comm/backend.h"

#include <map>
#include <string>
#include <string_view>

namespace vek::comm::test {

class MapConfig final : public ConfigSource {
public:
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, std::string, std::less<>> texts;
    int ReadInt(std::string_view, std::string_view, std::string_view key, int fallback) override
    {
        const auto it = ints.find(key);
        return it == ints.end() ? fallback : it->second;
    }
    std::string ReadString(std::string_view, std::string_view, std::string_view key,
                           std::string_view fallback) override
    {
        if (key == "Host_IP_Addr")
            return "10.1.2.3";
        const auto it = texts.find(key);
        return it == texts.end() ? std::string(fallback) : it->second;
    }
};

} // namespace vek::comm::test
