// The program's values in the per-user registry store (the ContextStore the window logic uses).
#pragma once

#include "xfr/context_store.h"
#include "platform/registry_store.h"

namespace vek::xfr {

class RegistryContextStore final : public ContextStore {
public:
    explicit RegistryContextStore(platform::RegistryStore store) : store_(std::move(store)) {}

    bool keyExists(std::string_view key) const override;
    std::optional<std::string> readText(std::string_view key, std::string_view name) const override;
    // A value that cannot be written (a store that is busy or read-only) is not kept; the
    // recent lists are a convenience and never stop an upload.
    void writeText(std::string_view key, std::string_view name, std::string_view value) override;

private:
    static std::string PathOf(std::string_view key);
    platform::RegistryStore store_;
};

} // namespace vek::xfr
