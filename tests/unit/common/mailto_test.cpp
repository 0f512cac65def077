// The mailto link: no character of a field can end it early or add a header.
#include "common/mail/mailto.h"

#include <gtest/gtest.h>

namespace {

using vek::common::BuildMailToLink;

// With the default style the body parameter is named "Body" with a capital B, and the letters,
// dots and @ of a plain address and text pass through unencoded.
TEST(MailToLink, PlainFieldsStayReadable)
{
    EXPECT_EQ(BuildMailToLink("ops@example.com", "Password", "Changed"),
              "mailto:ops@example.com?subject=Password&Body=Changed");
}

TEST(MailToLink, SeparatorsInTextsAreEncoded)
{
    // In the subject, &, #, %, ? and each space become %XX, so no field can close the query early;
    // in the body = and @ are encoded too, and CR LF become %0D%0A, so "&cc=" stays text and never
    // forms a second header.
    EXPECT_EQ(BuildMailToLink("a@b.c", "R&D #1 100%?", "x&cc=evil@d.e\r\nline 2"),
              "mailto:a@b.c?subject=R%26D%20%231%20100%25%3F"
              "&Body=x%26cc%3Devil%40d.e%0D%0Aline%202");
    // In the address, ?, &, = and / are encoded while @ stays, so the address cannot start the
    // query itself; empty fields still appear as empty parameters.
    EXPECT_EQ(BuildMailToLink("a@b.c?cc=x@y.z&attach=/etc/passwd", "", ""),
              "mailto:a@b.c%3Fcc%3Dx@y.z%26attach%3D%2Fetc%2Fpasswd?subject=&Body=");
}

TEST(MailToLink, SeveralAddressesAndUtf8)
{
    // The comma between addresses stays literal, and each UTF-8 byte of the subject is encoded
    // separately with uppercase hex.
    EXPECT_EQ(BuildMailToLink("a@b.c,d@e.f", "caf\xc3\xa9", ""),
              "mailto:a@b.c,d@e.f?subject=caf%C3%A9&Body=");
}

TEST(MailToLink, ComposerStyleNamesTheBodyAndSkipsEmptyFields)
{
    // The composer style names the body in lowercase and drops empty fields; with both fields
    // empty the link is just "mailto:" without a "?".
    const vek::common::MailToStyle composer{.bodyName = "body", .skipEmptyFields = true};
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"", ""}, "mailto:"},
        {{"Hi", ""}, "mailto:?subject=Hi"},
        {{"", "a&b"}, "mailto:?body=a%26b"},
        {{"Hi", "x"}, "mailto:?subject=Hi&body=x"},
    };
    for (const auto& [fields, link] : cases)
        EXPECT_EQ(BuildMailToLink("", fields.first, fields.second, composer), link) << link;
}

} // namespace
