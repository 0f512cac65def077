// Remembered passwords: only in the secret store, only when asked for, and a legacy scrambled
// value moved there once and erased.
#include "client/session/settings/session_password.h"
#include "common/password/password_scrambler.h"
#include "support/fake_secret_store.h"
#include "unit/client/session/settings/settings_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace vek::common;
using namespace vek::session;
using vek::platform::SecretOutcome;
using vek::platform::SecretString;

class SessionPassword : public vek::test::SettingsTest {
protected:
    // The Prod session key exists from the start, and the secret key is made from the record and
    // the session name.
    vek::platform::RegKey session = store.CreateKey(std::string(vek::test::kSessions) + "\\Prod");
    vek::platform::SecretKey key =
        SessionSecretKey(vek::test::Record("vekKorvane", "2.3.0.9"), "Prod");
    vek::test::FakeSecretStore secrets;

    // Legacy writes a password in the scrambled form of an older release into the Password value,
    // along with the PasswordStored switch given.
    void Legacy(const std::string& password, const char* stored)
    {
        std::string s = password;
        ASSERT_TRUE(ScramblePassword(s));
        session.WriteText("Password", s);
        session.WriteText("PasswordStored", stored);
    }
};

TEST_F(SessionPassword, KeyNamesMakerApplicationVersionAndSession)
{
    EXPECT_EQ(key.maker, "Orvalent Inc.");
    EXPECT_EQ(key.application, "Korvane");
    EXPECT_EQ(key.version, "2.3.0");
    EXPECT_EQ(key.session, "Prod");
}

TEST_F(SessionPassword, RememberedOnlyInTheSecretStore)
{
    const std::string longPassword = "longer than eight, caf\xc3\xa9";
    // A long password with a multi-byte UTF-8 character is kept whole in the secret store. Only
    // the switch "1" is written to the session, and no Password value.
    ASSERT_TRUE(RememberPassword(session, secrets, key, longPassword, true).Ok());
    EXPECT_EQ(Stored(session.Path(), "PasswordStored"), "1");
    EXPECT_FALSE(session.HasValue("Password"));
    SecretString got;
    ASSERT_TRUE(RecallPassword(session, secrets, key, got).Ok());
    EXPECT_EQ(got.View(), longPassword);

    // Typed with "remember" off: nothing is kept anywhere.
    ASSERT_TRUE(RememberPassword(session, secrets, key, "typed", false).Ok());
    EXPECT_EQ(Stored(session.Path(), "PasswordStored"), "0");
    EXPECT_EQ(secrets.size(), 0u);
    EXPECT_EQ(RecallPassword(session, secrets, key, got).outcome, SecretOutcome::NotFound);
    EXPECT_TRUE(got.empty());
}

TEST_F(SessionPassword, WithoutASecretServiceTheCallerLearnsWhy)
{
    secrets.unavailableReason = "No desktop secret service is available: test";
    // With the service down, Remember returns Unavailable with the store's own reason and sets the
    // switch to "0". Forgetting still succeeds.
    const auto r = RememberPassword(session, secrets, key, "pw", true);
    EXPECT_EQ(r.outcome, SecretOutcome::Unavailable);
    EXPECT_EQ(r.reason, secrets.unavailableReason);
    EXPECT_EQ(Stored(session.Path(), "PasswordStored"), "0");
    EXPECT_TRUE(RememberPassword(session, secrets, key, "pw", false).Ok());

    // A remembered password asked for while the service is down: the switch stays as it was
    // read, so the password is there again once the service is.
    secrets.unavailableReason.clear();
    ASSERT_TRUE(RememberPassword(session, secrets, key, "kept", true).Ok());
    secrets.unavailableReason = "No desktop secret service is available: test";
    SecretString got;
    // A recall during an outage returns Unavailable and an empty result but leaves the switch at
    // "1", so the same recall works once the service is back.
    EXPECT_EQ(RecallPassword(session, secrets, key, got).outcome, SecretOutcome::Unavailable);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(Stored(session.Path(), "PasswordStored"), "1");
    secrets.unavailableReason.clear();
    ASSERT_TRUE(RecallPassword(session, secrets, key, got).Ok());
    EXPECT_EQ(got.View(), "kept");
}

TEST_F(SessionPassword, LegacyValueMovesOnceAndIsErased)
{
    Legacy("oldpw", "1");
    SecretString got;
    // The first recall unscrambles the legacy value, moves it into the secret store and erases it
    // from the session, with the switch still "1"; the second recall reads it from the store.
    ASSERT_TRUE(RecallPassword(session, secrets, key, got).Ok());
    EXPECT_EQ(got.View(), "oldpw");
    EXPECT_FALSE(session.HasValue("Password"));
    EXPECT_EQ(Stored(session.Path(), "PasswordStored"), "1");
    ASSERT_TRUE(RecallPassword(session, secrets, key, got).Ok()); // now from the store alone
    EXPECT_EQ(got.View(), "oldpw");
}

TEST_F(SessionPassword, LegacyValueWithoutTheSwitchOrTheServiceIsErasedUnused)
{
    Legacy("typed", "0"); // written although "remember" was off
    SecretString got;
    // With the switch at "0" the legacy value is erased without being moved, and the recall
    // reports NotFound.
    EXPECT_EQ(RecallPassword(session, secrets, key, got).outcome, SecretOutcome::NotFound);
    EXPECT_FALSE(session.HasValue("Password"));
    EXPECT_EQ(secrets.size(), 0u);

    Legacy("oldpw", "1");
    secrets.unavailableReason = "No desktop secret service is available: test";
    // With the service down the legacy value cannot be moved: it is erased anyway and the switch
    // drops to "0".
    EXPECT_EQ(RecallPassword(session, secrets, key, got).outcome, SecretOutcome::Unavailable);
    EXPECT_FALSE(session.HasValue("Password"));
    EXPECT_EQ(Stored(session.Path(), "PasswordStored"), "0");

    // A value that does not unscramble is erased and the recall reports NotFound.
    session.WriteText("Password", "not scrambled");
    session.WriteText("PasswordStored", "1");
    secrets.unavailableReason.clear();
    EXPECT_EQ(RecallPassword(session, secrets, key, got).outcome, SecretOutcome::NotFound);
    EXPECT_FALSE(session.HasValue("Password"));
}

} // namespace
