// The library's own settings object: five display options that the library keeps for the
// program that loaded it, under that program's version key, and the program's current session.
// They are read when the library is loaded and written back when it is unloaded. Taking over an
// earlier version's sessions and creating `Sessions` are the program's own settings object's job.
#pragma once

#include "common/identity/app_record.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace vek::comm {

struct TLibDisplayOptions {
    bool StripLine = true;
    bool GridLine = true;
    std::int32_t StripColorOdd = 0xFFFFFF;  // white
    std::int32_t StripColorEven = 0xE5E5E5; // light grey
    bool ConfirmOnExit = true;

    friend bool operator==(const TLibDisplayOptions&, const TLibDisplayOptions&) = default;
};

class TLibIni {
public:
    // Reads the options from `<maker>\<application key>\<version key>\Window` of the store in
    // `storeFile` (opened read-only: loading creates nothing) and `CurrentSession` of the version
    // key, cut to 32 characters. A record without InternalName or ProductVersion reads nothing
    // and writes nothing; a store that cannot be read leaves the defaults. Never throws.
    TLibIni(std::filesystem::path storeFile, const common::AppRecord& record) noexcept;
    // Writes the options back (see WriteBack).
    ~TLibIni();
    TLibIni(const TLibIni&) = delete;
    TLibIni& operator=(const TLibIni&) = delete;

    // Writes the five options as text ("1"/"0", decimal) into the `Window` key, creating it when
    // missing. Errors are swallowed: unloading the library never fails.
    void WriteBack() noexcept;

    bool HasProgram() const { return !versionKeyPath_.empty(); }
    const TLibDisplayOptions& Options() const { return options_; }
    const std::string& SessionName() const { return session_; }

private:
    std::filesystem::path storeFile_;
    std::string versionKeyPath_; // empty when the program has no usable version record
    TLibDisplayOptions options_;
    std::string session_ = "Default";
};

} // namespace vek::comm
