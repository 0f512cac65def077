// The INI file behind the control-state store, as far as the store needs it: text values by
// section and key, compared without case.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vek::xfr {

class IniStore {
public:
    virtual ~IniStore() = default;
    virtual std::optional<std::string> read(std::string_view section,
                                            std::string_view key) const = 0;
    virtual void write(std::string_view section, std::string_view key, std::string_view value) = 0;
};

// Held in memory: for tests, and for a run whose per-user folder could not be created.
class MemoryIniStore final : public IniStore {
public:
    std::optional<std::string> read(std::string_view section, std::string_view key) const override;
    void write(std::string_view section, std::string_view key, std::string_view value) override;

private:
    std::map<std::string, std::map<std::string, std::string>> sections_;
};

} // namespace vek::xfr
