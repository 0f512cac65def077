// The window tests' wizard: a super administrator's (7006 answers level 2, mask CVCVCN unless the
// environment brings its own) and its window, whose "Select ID" picks GRP.USR [003,007].
#pragma once

#include "client/wizard/ui/korvane_main.h"

#include <memory>

namespace vek::test {

inline std::unique_ptr<wizard::TKorvaneWizard>
SuperAdministratorsWizard(wizard::KorvaneWizardEnvironment env)
{
    env.adminLevel = [](std::string_view) {
        wizard::TAdminLevelReply r;
        r.levelBytes = {0, 2};
        return std::optional<wizard::TAdminLevelReply>(r);
    };
    if (!env.passwordMask)
        env.passwordMask = [] { return std::string("CVCVCN"); };
    return std::make_unique<wizard::TKorvaneWizard>(std::move(env));
}

inline std::unique_ptr<wizard::ui::TfrmVekKorvaneMain>
WindowPickingGrpUsr(wizard::TKorvaneWizard& w)
{
    return std::make_unique<wizard::ui::TfrmVekKorvaneMain>(
        w,
        [](const wizard::TSelectIdMode&) {
            return std::optional<wizard::ui::ChosenUser>(
                wizard::ui::ChosenUser{"GRP.USR", 3, 7, false});
        },
        nullptr);
}

} // namespace vek::test
