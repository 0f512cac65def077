// Component.ctx on disk: read once when opened, written back whole by save() through a temporary
// file, so a crash never leaves half a file and a planted link is replaced, not followed.
#pragma once

#include "xfr/ini_store.h"
#include "platform/ini_file.h"

#include <filesystem>

namespace vek::xfr {

inline constexpr const char* kComponentCtxFile = "Component.ctx";

class IniFileStore final : public IniStore {
public:
    // A missing or unreadable file reads as empty.
    explicit IniFileStore(std::filesystem::path path);

    std::optional<std::string> read(std::string_view section, std::string_view key) const override;
    // A value the file cannot hold (a line break in a control name) is not kept.
    void write(std::string_view section, std::string_view key, std::string_view value) override;
    // False when the file could not be written; the state is then simply not kept.
    bool save() const;

private:
    std::filesystem::path path_;
    platform::IniDocument doc_;
};

} // namespace vek::xfr
