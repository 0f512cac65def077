// Building the uploads of one OK; see upload_plan.h.
#include "xfr/upload_plan.h"

#include "platform/text/text.h"

#include <map>

namespace vek::xfr {

UploadPlan BuildUploadPlan(const std::filesystem::path& folder,
                           const std::vector<std::string>& selectedNames)
{
    UploadPlan plan;
    std::map<std::string, std::vector<std::string>> byBase;
    std::vector<std::string> baseOrder;
    for (const auto& name : selectedNames) {
        const SetupUpload up = ClassifySetupFile(name);
        if (!up.nameValid) {
            plan.refused.push_back({PrintableText(name), GuardianFilePartProblem(up.guardianBase)});
            continue;
        }
        // Guardian names ignore case, so LOADER.101 and loader.101 are one file on the host.
        const std::string key = platform::UpperCase(up.guardianBase);
        if (!byBase.count(key))
            baseOrder.push_back(key);
        byBase[key].push_back(name);
        PlannedUpload planned{folder / name, up.guardianName, up.guardianBase};
        (up.ascii ? plan.ascii : plan.binary).push_back(std::move(planned));
    }
    for (const auto& key : baseOrder) {
        const auto& names = byBase[key];
        if (names.size() > 1)
            plan.clashing.insert(plan.clashing.end(), names.begin(), names.end());
    }
    return plan;
}

} // namespace vek::xfr
