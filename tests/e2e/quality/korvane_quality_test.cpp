// Options > Password Quality in korvane itself, offscreen, driven by its script against the
// simulator: the window opens on the home node, another system is selected, Update stores that
// system's sample mask in the running session, and the wizard's next generated password follows
// that mask.
#include "common/password/password_mask.h"
#include "e2e/korvane/korvane_process.h"
#include "platform/registry/registry_store.h"
#include "support/korvane_session.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using vek::test::EventsOf;
using vek::test::HookEvent;

// Both systems have quality checking on but different minimums, so the mask read on \HOME differs
// from the one read after selecting \SYS2.
constexpr const char* kFixture = R"({"gateway": {"descriptor": "\\HOME.$KV01"}, "servers": ["$KV"],
  "host": {"nodes": ["\\SYS2"],
           "users": [{"name": "SUPER.OPER", "password": "homepw", "group": 255, "user": 255,
                      "admin_level": 2}],
           "quality": {"\\HOME": {"on": true, "min_numeric": 1, "min_alpha": 1},
                       "\\SYS2": {"on": true, "min_numeric": 4, "min_alpha": 2,
                                  "min_special": 2}}}})";

// The value events of one control, in order.
std::vector<std::string> Values(const std::vector<HookEvent>& events, const std::string& name)
{
    // Keeps only "value" events that have at least a name and a value and whose name matches;
    // script order is preserved, so the first entry comes before the select and the second after
    // it.
    std::vector<std::string> out;
    for (const HookEvent& e : EventsOf(events, "value"))
        if (e.size() > 1 && e[0] == name)
            out.push_back(e[1]);
    return out;
}

TEST(KorvaneQuality, UpdateSetsTheMaskTheWizardGeneratesFromNext)
{
    vek::test::KorvaneHarness korvane(kFixture);
    // The Yes answer is queued before the menu is opened; the step list reads the mask on \HOME,
    // selects \SYS2, reads it again, updates, closes, and then steps the wizard on to its
    // confirmation page; "homepw" is the input the run is given.
    const auto run = korvane.Run("logon SUPER.OPER\n"
                                 "answer Yes Confirm\n"
                                 "menu mnuOptPwdQuality\n"
                                 "wait window frmVekPwdQuality\n"
                                 "values txtPwdQuality txtMask\n"
                                 "select tvSystems \\SYS2\n"
                                 "values txtPwdQuality txtMask\n"
                                 "select pgcQuality Numerical Constraints\n"
                                 "click btnUpdateMask\n"
                                 "click btnClose\n"
                                 "click cmdNext\n"
                                 "wait page wipgPwd\n"
                                 "click cmdNext\n"
                                 "wait page wipgConfirm\n"
                                 "values rheConfirmation\n",
                                 {"homepw"});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(EventsOf(run.events, "step-failed").empty())
        << testing::PrintToString(EventsOf(run.events, "step-failed"));
    EXPECT_EQ(Values(run.events, "txtPwdQuality"), (std::vector<std::string>{"On", "On"}));
    EXPECT_EQ(Values(run.events, "txtMask"), (std::vector<std::string>{"VNCNvNcN", "vNScNSNN"}));
    EXPECT_EQ(EventsOf(run.events, "message"),
              (std::vector<HookEvent>{{"Confirm",
                                       "Update session configuration mask with this sample mask?",
                                       "question", "yes-no", "Yes", "scripted"}}));

    // The running session keeps the mask.
    const auto session = vek::platform::RegistryStore::OpenUser().OpenKey(
        std::string(vek::test::kKorvaneVersionKey) + "\\Sessions\\Demo");
    ASSERT_TRUE(session.has_value());
    const auto mask = session->Value("PasswordMask");
    ASSERT_TRUE(mask.has_value());
    // The stored value is raw bytes, compared as text with the \SYS2 mask that Update took.
    EXPECT_EQ(std::string(mask->data.begin(), mask->data.end()), "vNScNSNN");

    // The summary's generated password follows it, character by character.
    const std::vector<std::string> summary = Values(run.events, "rheConfirmation");
    ASSERT_EQ(summary.size(), 1u);
    const std::string marker = "Generated password: ";
    const std::size_t at = summary[0].find(marker);
    ASSERT_NE(at, std::string::npos) << summary[0];
    // Takes exactly 8 characters after the marker, the mask's length; a shorter summary fails the
    // size check below.
    const std::string password = summary[0].substr(at + marker.size(), 8);
    ASSERT_EQ(password.size(), 8u);
    const std::string expected = "vNScNSNN";
    for (std::size_t k = 0; k < expected.size(); ++k) {
        std::string taken;
        // Each password character must be one that the mask character at the same position
        // accepts.
        EXPECT_TRUE(vek::common::MaskCharAccepts(expected[k], password[k], taken))
            << password << " at " << k;
    }

    std::vector<std::string> quality;
    // The quality requests in order: \HOME when the window opens and \SYS2 on the select, with
    // none sent again by Update or by the wizard.
    for (const vek::test::HostRequest& r : korvane.Requests())
        if (r.code == 7010)
            quality.push_back(r.node);
    EXPECT_EQ(quality, (std::vector<std::string>{"\\HOME", "\\SYS2"}));
}

} // namespace
