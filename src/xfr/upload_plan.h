// The uploads of one OK: the selected setup files sorted into text and binary uploads with their
// Guardian names, in list order, and the files that must not be sent.
#pragma once

#include "xfr/setup_file_naming.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vek::xfr {

struct PlannedUpload {
    std::filesystem::path localPath; // folder + name
    std::string guardianName;        // BASE or BASE,CODE
    std::string guardianBase;        // BASE, the target of DELE
};

struct RefusedFile {
    std::string name;   // the local name, printable
    std::string reason; // why it has no Guardian name (GuardianFilePartProblem)
};

struct UploadPlan {
    std::vector<PlannedUpload> ascii;
    std::vector<PlannedUpload> binary;
    // Files whose base is not a Guardian file name. When this is not empty nothing may be sent:
    // the host would refuse them, after the other files had been replaced.
    std::vector<RefusedFile> refused;
    // Local names of files that would land on one Guardian file (same base, any case or code).
    // When this is not empty nothing at all may be sent, or one upload would destroy another.
    std::vector<std::string> clashing;

    std::size_t UploadCount() const { return ascii.size() + binary.size(); }
};

UploadPlan BuildUploadPlan(const std::filesystem::path& folder,
                           const std::vector<std::string>& selectedNames);

} // namespace vek::xfr
