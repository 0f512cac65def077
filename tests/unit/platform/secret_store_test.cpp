// The secret store: wiped secret texts, the desktop backend without a secret service, and (inside
// a private D-Bus session with gnome-keyring, see tests/support/with_secret_service) with one.
#include "platform/secrets/secret_store.h"
#include "support/temp_home.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using namespace vek::platform;

TEST(SecretString, HoldsMovesAndClears)
{
    // The secret is built from a literal and read back through View.
    SecretString a("hunter2");
    EXPECT_EQ(a.View(), "hunter2");
    // A moved-from secret is left empty.
    SecretString b(std::move(a));
    EXPECT_EQ(b.View(), "hunter2");
    EXPECT_TRUE(a.empty());
    // Assigning an empty text also empties it.
    b.Assign("");
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.View(), "");
    // Built from a view with an explicit length of 3, the secret keeps the embedded NUL.
    a = SecretString(std::string_view("x\0y", 3));
    EXPECT_EQ(a.size(), 3u);
}

TEST(DesktopSecretStore, WithoutASessionBusNothingIsRemembered)
{
    // TempHome supplies a runtime folder with no bus socket, and the bus address is unset below.
    // This leaves the desktop backend no bus to reach.
    vek::test::TempHome home; // a runtime folder without a bus socket
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // The value is copied into keep before unsetenv, because the pointer getenv returned need not
    // stay valid once the environment changes.
    const std::string keep = saved ? saved : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");

    auto store = MakeDesktopSecretStore();
    const SecretKey key{"Orvalent Inc.", "Korvane", "2.3.0", "Default"};
    // Availability says Unavailable with a reason that names the session bus. Store and Lookup
    // then give the same outcome.
    const auto available = store->Availability();
    EXPECT_EQ(available.outcome, SecretOutcome::Unavailable);
    EXPECT_NE(available.reason.find("session bus"), std::string::npos) << available.reason;
    EXPECT_EQ(store->Store(key, "pw").outcome, SecretOutcome::Unavailable);
    SecretString out("stale");
    EXPECT_EQ(store->Lookup(key, out).outcome, SecretOutcome::Unavailable);
    EXPECT_TRUE(out.empty());

    // The address is restored only if it was set before; otherwise it stays unset.
    if (saved)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
}

// The fixture skips each test unless VEK_SECRET_SERVICE_TEST is set.
class DesktopSecretStoreReal : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("VEK_SECRET_SERVICE_TEST"))
            GTEST_SKIP() << "runs only inside tests/support/with_secret_service";
    }
};

TEST_F(DesktopSecretStoreReal, StoresLooksUpAndErasesPerSession)
{
    auto store = MakeDesktopSecretStore();
    ASSERT_TRUE(store->Availability().Ok()) << store->Availability().reason;
    // These keys differ only in session or in version, so each names a separate entry.
    const SecretKey prod{"Orvalent Inc.", "Korvane", "2.3.0", "Prod"};
    const SecretKey test{"Orvalent Inc.", "Korvane", "2.3.0", "Test"};
    const SecretKey older{"Orvalent Inc.", "Korvane", "2.2.0", "Prod"};

    ASSERT_TRUE(store->Store(prod, "first secret").Ok());
    ASSERT_TRUE(store->Store(prod, "p\xc3\xa4ss w\xc3\xb6rd, longer than eight").Ok());
    ASSERT_TRUE(store->Store(test, "other").Ok());

    SecretString got;
    ASSERT_TRUE(store->Lookup(prod, got).Ok());
    EXPECT_EQ(got.View(), "p\xc3\xa4ss w\xc3\xb6rd, longer than eight");
    // Session and application compare without case, as in the settings store.
    ASSERT_TRUE(store->Lookup({"Orvalent Inc.", "KORVANE", "2.3.0", "prod"}, got).Ok());
    EXPECT_EQ(got.View(), "p\xc3\xa4ss w\xc3\xb6rd, longer than eight");
    // A key that differs only in its version field finds nothing.
    EXPECT_EQ(store->Lookup(older, got).outcome, SecretOutcome::NotFound);

    // Erasing prod leaves test untouched. The failed lookup that follows empties got.
    ASSERT_TRUE(store->Erase(prod).Ok());
    EXPECT_EQ(store->Lookup(prod, got).outcome, SecretOutcome::NotFound);
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(store->Lookup(test, got).Ok());
    EXPECT_EQ(got.View(), "other");
    // Erasing an entry that is not there still reports Ok.
    EXPECT_TRUE(store->Erase(older).Ok()); // nothing there: still done
}

} // namespace
