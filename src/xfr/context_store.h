// The program's values in the per-user registry store, below its key
// Software\Orvalent Inc.\VEKXFR\Default. Keys are given relative to it ("Context\Host");
// names compare without case.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vek::xfr {

inline constexpr const char* kXfrRootKey = "Software\\Orvalent Inc.\\VEKXFR\\Default";

class ContextStore {
public:
    virtual ~ContextStore() = default;
    virtual bool keyExists(std::string_view key) const = 0;
    // The text value, nothing when the key or the value is missing.
    virtual std::optional<std::string> readText(std::string_view key,
                                                std::string_view name) const = 0;
    // Creates the key when it is missing.
    virtual void writeText(std::string_view key, std::string_view name, std::string_view value) = 0;
};

// A store held in memory: for tests, and for a run whose registry store cannot be opened.
class MemoryContextStore final : public ContextStore {
public:
    bool keyExists(std::string_view key) const override;
    std::optional<std::string> readText(std::string_view key, std::string_view name) const override;
    void writeText(std::string_view key, std::string_view name, std::string_view value) override;

private:
    static std::string Fold(std::string_view text);
    std::map<std::string, std::map<std::string, std::string>> keys_;
};

} // namespace vek::xfr
