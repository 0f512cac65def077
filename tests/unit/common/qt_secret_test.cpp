// Secrets out of QString: the bytes Qt's own conversions give, and no copy of the secret left in
// a freed block, where the conversions of qt_text.h leave theirs.
#include "common/bridge/qt_secret.h"
#include "common/bridge/qt_text.h"
#include "platform/secrets/wipe.h"
#include "support/freed_secret_watch.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

using vek::common::SecretHostText;
using vek::common::SecretUtf8;
using vek::test::FreedSecretWatch;

// Long enough that no small-string buffer holds them, as a long password is kept.
const struct {
    const char* what;
    QString text;
} kSecrets[] = {
    {"ASCII", QStringLiteral("Tiger7-correct-horse-battery-staple")},
    {"Latin-1", QString::fromUtf8("Passw\xC3\xB6rter-sind-gr\xC3\xBC\xC3\x9F-und-lang")},
    {"beyond Latin-1", QString::fromUtf8("\xE2\x82\xAC-Euro-\xF0\x9F\x94\x91-key-and-more-text")},
    {"lone surrogates", QStringLiteral("high-") + QChar(0xD800) + QStringLiteral("-then-low-") +
                            QChar(0xDC00) + QStringLiteral("-at-the-end-of-it")},
    {"empty", QString()},
};

TEST(QtSecret, GivesTheBytesOfQtsOwnConversions)
{
    for (const auto& row : kSecrets) {
        SCOPED_TRACE(row.what);
        const QByteArray utf8 = row.text.toUtf8();
        const QByteArray latin1 = row.text.toLatin1();
        EXPECT_EQ(SecretUtf8(row.text).View(),
                  std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
        EXPECT_EQ(SecretHostText(row.text).View(),
                  std::string_view(latin1.constData(), static_cast<std::size_t>(latin1.size())));
    }
}

TEST(QtSecret, LeavesNoCopyInAFreedBlock)
{
    for (const auto& row : kSecrets) {
        if (row.text.isEmpty())
            continue;
        SCOPED_TRACE(row.what);
        for (const bool host : {false, true}) {
            const QByteArray form = host ? row.text.toLatin1() : row.text.toUtf8();
            const std::string_view secret(form.constData(), static_cast<std::size_t>(form.size()));
            {
                // The watch sees what the plain conversion leaves behind ...
                FreedSecretWatch watch(secret);
                std::string plain =
                    host ? vek::common::ToHostText(row.text) : row.text.toStdString();
                vek::platform::WipeSecret(plain.data(), plain.size());
                EXPECT_GT(watch.Found(), 0);
            }
            // ... and the secret conversion leaves nothing, its result gone too.
            FreedSecretWatch watch(secret);
            {
                const vek::platform::SecretString kept =
                    host ? SecretHostText(row.text) : SecretUtf8(row.text);
                EXPECT_EQ(kept.View(), secret);
            }
            EXPECT_EQ(watch.Found(), 0);
        }
    }
}

} // namespace
