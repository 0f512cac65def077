// Mail through the desktop portal on a private session bus (a dbus-daemon of the test's own):
// with no portal there is no portal mail; with one, subject and body reach its Email interface
// in the D-Bus message, the body's line ends as CR LF, and a refused call shows its error.
#include "common/mail/mapi_mail.h"
#include "common/mail/portal_mail.h"
#include "support/recording_messages.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QProcess>
#include <QVariantMap>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The portal's Email interface, answering on the test's own connection.
class FakeEmailPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Email")
    Q_PROPERTY(uint version READ version)

public:
    uint version() const { return 4; }
    QVariantMap options;
    int calls = 0;

public Q_SLOTS:
    QDBusObjectPath ComposeEmail(const QString& /*parentWindow*/, const QVariantMap& given)
    {
        ++calls;
        options = given;
        return QDBusObjectPath("/org/freedesktop/portal/desktop/request/1/t");
    }
};

class PortalMail : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One private bus for the whole executable: Qt reads the address once.
        bus = new QProcess; // ended with the suite
        bus->start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!bus->waitForStarted(10000) || !bus->waitForReadyRead(10000))
            return;
        const QByteArray address = bus->readLine().trimmed();
        setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
    }

    static void TearDownTestSuite()
    {
        bus->kill();
        bus->waitForFinished(10000);
        delete bus;
        bus = nullptr;
    }

    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no dbus-daemon for a private session bus";
    }

    static inline QProcess* bus = nullptr;
    vek::test::RecordingMessages messages;
};

TEST_F(PortalMail, NoPortalOnTheBusMeansNoPortalMail)
{
    EXPECT_FALSE(vek::common::PortalMailAvailable());
    EXPECT_EQ(vek::common::PortalSendMail(messages, "S", "B"), vek::common::kMapiFailure);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text.rfind("MAPI Error 2: Mapi error", 0), 0u);
}

TEST_F(PortalMail, SubjectAndBodyTravelInTheDBusMessage)
{
    FakeEmailPortal portal;
    QDBusConnection session = QDBusConnection::sessionBus();
    ASSERT_TRUE(session.registerService("org.freedesktop.portal.Desktop"));
    ASSERT_TRUE(session.registerObject("/org/freedesktop/portal/desktop", &portal,
                                       QDBusConnection::ExportAllSlots |
                                           QDBusConnection::ExportAllProperties));
    EXPECT_TRUE(vek::common::PortalMailAvailable());
    EXPECT_EQ(vek::common::PortalSendMail(messages, "New\npassword", "Line 1\nS3cr3t pw\n"),
              vek::common::kMapiSuccess);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(portal.calls, 1);
    EXPECT_EQ(portal.options.value("subject").toString().toStdString(), "New password");
    EXPECT_EQ(portal.options.value("body").toString().toStdString(), "Line 1\r\nS3cr3t pw\r\n");
    EXPECT_FALSE(portal.options.contains("addresses")); // the user addresses it
    session.unregisterObject("/org/freedesktop/portal/desktop");
    session.unregisterService("org.freedesktop.portal.Desktop");
}

} // namespace

#include "portal_mail_test.moc"
