// Mail sent directly: the exact message handed to sendmail, header injection refused, MIME parts
// that decode back to what was attached, and sendmail's failures.
#include "common/mail/mail_message.h"
#include "mail_standins.h"
#include "platform/process/child_process.h"

#include <gtest/gtest.h>

namespace vek::common {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// A fixed time, Message-ID and boundary make the composed text exact; the boundary string
// reappears in PartBody and in an attachment below.
const MailStamp kStamp{1800000000, "0123abcd@host.example", "=_vek_test"};

MailMessage Notice()
{
    MailMessage m;
    m.to = {"ops@example.org", "sec@example.org"};
    m.subject = "Password change";
    // The body has CR LF line ends, a tab, a backslash and a line holding only a dot. The expected
    // messages turn each line end into LF and leave the dot line as it is.
    m.body = "Changed on:\r\n\t- \\SYSA\r\n.\r\nBye";
    return m;
}

// Independent decoding through coreutils.
std::string Base64Decode(const std::string& text)
{
    platform::ChildOptions options;
    options.input = text;
    options.captureOutput = true;
    // Output is capped at 1 << 20 = 1,048,576 bytes, far above the 768-byte attachment.
    options.maxOutput = 1 << 20;
    return platform::RunChild({"/usr/bin/base64", "-d"}, options).output;
}

// The base64 text of the part that follows `header` up to the next boundary line.
std::string PartBody(const std::string& message, const std::string& header)
{
    // Skips to the blank line ending the part headers; + 2 steps over both newlines. The body ends
    // before the newline that precedes the next boundary.
    const auto start = message.find("\n\n", message.find(header)) + 2;
    return message.substr(start, message.find("\n--=_vek_test", start) - start);
}

TEST(MailMessage, PlainMessageExactly)
{
    MailMessage m = Notice();
    m.cc = {"boss@example.org"};
    const auto r = ComposeMailMessage(m, kStamp);
    ASSERT_TRUE(r.ok) << r.text;
    // Headers come in a fixed order with Cc after To, and a final newline is added after Bye.
    EXPECT_EQ(r.text, "Date: Fri, 15 Jan 2027 08:00:00 +0000\n"
                      "To: ops@example.org, sec@example.org\n"
                      "Cc: boss@example.org\n"
                      "Subject: Password change\n"
                      "Message-ID: <0123abcd@host.example>\n"
                      "MIME-Version: 1.0\n"
                      "Content-Type: text/plain; charset=UTF-8\n"
                      "Content-Transfer-Encoding: 7bit\n"
                      "\n"
                      "Changed on:\n\t- \\SYSA\n.\nBye\n");
}

TEST(MailMessage, SubjectsOnOneLogicalLine)
{
    struct Case {
        // An empty subject leaves no trailing space, and non-ASCII text becomes one UTF-8 B
        // encoded word. Any run of line breaks collapses to a single space, so "Bcc:" stays inside
        // the subject instead of starting a header.
        std::string subject, header;
    } const cases[] = {
        {"", "Subject:\n"},
        {"Kennwort geändert", "Subject: =?UTF-8?B?S2VubndvcnQgZ2XDpG5kZXJ0?=\n"},
        {"a\r\nBcc: evil@example.net", "Subject: a Bcc: evil@example.net\n"},
        {"x\n\n\ny", "Subject: x y\n"},
    };
    for (const auto& c : cases) {
        MailMessage m = Notice();
        m.subject = c.subject;
        const auto r = ComposeMailMessage(m, kStamp);
        ASSERT_TRUE(r.ok);
        const auto at = r.text.find("Subject:");
        // The span runs up to Message-ID, so it includes the subject line's own newline.
        EXPECT_EQ(r.text.substr(at, r.text.find("Message-ID:") - at), c.header) << c.subject;
        EXPECT_EQ(r.text.find("\nBcc:"), std::string::npos);
    }
}

TEST(MailMessage, LongSubjectsFoldAndUnfoldToTheOriginal)
{
    std::string ascii, utf8;
    // 30 rounds give 30 ASCII words and 120 non-ASCII characters, 270 bytes of UTF-8, both long
    // enough to need folding.
    for (int i = 0; i < 30; ++i) {
        ascii += "word" + std::to_string(i) + " ";
        utf8 += "äöü€";
    }
    ascii += "end";
    MailMessage m = Notice();
    for (const auto& subject : {ascii, utf8}) {
        m.subject = subject;
        const auto r = ComposeMailMessage(m, kStamp);
        ASSERT_TRUE(r.ok);
        const auto start = r.text.find("Subject:");
        const std::string header = r.text.substr(start, r.text.find("\nMessage-ID:") - start);
        std::string unfolded, decoded;
        std::size_t lineStart = 0;
        // Using <= lets the last line, which has no newline, be checked too; end is clamped where
        // find gives npos.
        while (lineStart <= header.size()) {
            const auto end = std::min(header.find('\n', lineStart), header.size());
            const std::string line = header.substr(lineStart, end - lineStart);
            EXPECT_LE(line.size(), 78u) << line;
            // Joining the lines without their newlines must give back the header exactly, so
            // folding only inserts newlines.
            unfolded += line;
            if (const auto w = line.find("=?UTF-8?B?"); w != std::string::npos)
                decoded += Base64Decode(line.substr(w + 10, line.rfind("?=") - w - 10));
            lineStart = end + 1;
        }
        if (subject == ascii) {
            EXPECT_EQ(unfolded, "Subject: " + ascii);
        } else {
            EXPECT_EQ(decoded, utf8); // each word holds whole characters
        }
    }
}

TEST(MailMessage, InjectionAndBadAddressesAreRefused)
{
    // The explicit length 14 keeps the bytes after the NUL, which a plain C string would cut off.
    const std::string withNul("a\0@example.org", 14);
    // Each fails on its own. The list holds a header break, a trailing newline, a NUL, two
    // addresses in one, a display name, an empty address, no at sign, two at signs, an empty local
    // part and a non-ASCII one. The error stays on one line and starts with the quoted address.
    for (const std::string& bad :
         {std::string("a@example.org\r\nBcc: evil@example.net"), std::string("a@example.org\n"),
          withNul, std::string("a@example.org, b@example.org"), std::string("Name <a@example.org>"),
          std::string(""), std::string("no-at"), std::string("a@b@c"), std::string("@example.org"),
          std::string("jöns@example.org")}) {
        MailMessage m = Notice();
        m.cc = {bad};
        const auto r = ComposeMailMessage(m, kStamp);
        EXPECT_FALSE(r.ok) << bad;
        EXPECT_EQ(r.text.find('\n'), std::string::npos);
        EXPECT_TRUE(r.text.starts_with("The mail address \"")) << r.text;
    }
    MailMessage m = Notice();
    m.to.clear();
    EXPECT_EQ(ComposeMailMessage(m, kStamp).text, "The mail has no recipient.");
    m = Notice();
    m.subject = std::string("a\0b", 3);
    EXPECT_EQ(ComposeMailMessage(m, kStamp).text, "The mail subject holds a NUL character.");
}

class MailMessageFilesTest : public test::MailStandInTest {};

TEST_F(MailMessageFilesTest, AttachmentsInMultipartDecodeBack)
{
    std::string binary;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            binary.push_back(static_cast<char>(b));
    WriteFile(home.root() / "vekX1.tmp", binary);
    // The report's content is itself a boundary line; base64 keeps it from ending the part early.
    WriteFile(home.root() / "report.txt", "--=_vek_test\n");

    MailMessage m = Notice();
    m.body = "Grüße\n";
    // The non-ASCII display name is sent percent-encoded as name*=UTF-8''...; the empty one falls
    // back to the file's own name, report.txt.
    m.attachments = {{(home.root() / "vekX1.tmp").string(), "Grüße.bin"},
                     {(home.root() / "report.txt").string(), ""}};
    const auto r = ComposeMailMessage(m, kStamp);
    ASSERT_TRUE(r.ok) << r.text;
    const auto head = r.text.find("MIME-Version: 1.0\n");
    EXPECT_EQ(r.text.substr(head, 120),
              std::string("MIME-Version: 1.0\n"
                          "Content-Type: multipart/mixed; boundary=\"=_vek_test\"\n\n"
                          "--=_vek_test\n"
                          "Content-Type: text/plain; charset=UTF-8\n")
                  .substr(0, 120));
    // The text body is not pure ASCII here, so it goes out in base64 instead of 7bit.
    EXPECT_NE(r.text.find("Content-Type: text/plain; charset=UTF-8\n"
                          "Content-Transfer-Encoding: base64\n\nR3LDvMOfZQo=\n--=_vek_test\n"),
              std::string::npos);
    EXPECT_NE(r.text.find("Content-Type: application/octet-stream; "
                          "name*=UTF-8''Gr%C3%BC%C3%9Fe.bin\n"
                          "Content-Disposition: attachment; filename*=UTF-8''Gr%C3%BC%C3%9Fe.bin\n"
                          "Content-Transfer-Encoding: base64\n\n"),
              std::string::npos);
    EXPECT_NE(r.text.find("Content-Type: application/octet-stream; name=\"report.txt\"\n"
                          "Content-Disposition: attachment; filename=\"report.txt\"\n"),
              std::string::npos);
    // The message closes with the final boundary, the one with the trailing --.
    EXPECT_TRUE(r.text.ends_with("\n--=_vek_test--\n"));

    const std::string encoded = PartBody(r.text, "Gr%C3%BC%C3%9Fe.bin\nContent-Transfer");
    // Each base64 line stays within 76 characters; the loop stops at the last line, which has no
    // newline in this span.
    for (std::size_t at = 0; at < encoded.size(); at = encoded.find('\n', at) + 1) {
        EXPECT_LE(std::min(encoded.find('\n', at), encoded.size()) - at, 76u);
        if (encoded.find('\n', at) == std::string::npos)
            break;
    }
    EXPECT_EQ(Base64Decode(encoded), binary);
    EXPECT_EQ(Base64Decode(PartBody(r.text, "filename=\"report.txt\"")), "--=_vek_test\n");
}

TEST_F(MailMessageFilesTest, UnreadableAttachmentIsAnError)
{
    MailMessage m = Notice();
    m.attachments = {{(home.root() / "gone.tmp").string(), "report.txt"}};
    EXPECT_EQ(ComposeMailMessage(m, kStamp).text, "The attachment \"report.txt\" cannot be read.");
    // A folder given as the attachment path also fails.
    m.attachments = {{home.root().string(), ""}};
    EXPECT_FALSE(ComposeMailMessage(m, kStamp).ok);
}

TEST_F(MailMessageFilesTest, SentThroughSendmailOnStandardInput)
{
    Install({"sendmail"});
    const auto r = SendMail(Notice());
    EXPECT_TRUE(r.ok) << r.text;
    // -t takes the recipients from the headers, and -i keeps a line of a single dot from ending
    // the input, which Notice's body holds.
    EXPECT_EQ(Argv("sendmail"), (Strings{"sendmail", "-t", "-i"}));
    const std::string in = Stdin("sendmail");
    EXPECT_TRUE(in.starts_with("Date: ")) << in;
    EXPECT_NE(in.find("\nTo: ops@example.org, sec@example.org\nSubject: Password change\n"
                      "Message-ID: <"),
              std::string::npos);
    // The body arrives with LF line ends and the dot line intact.
    EXPECT_TRUE(in.ends_with("\n\nChanged on:\n\t- \\SYSA\n.\nBye\n"));

    // The exit status 75 is passed on in the error text.
    SetExit("sendmail", 75);
    EXPECT_EQ(SendMail(Notice()).text,
              "The mail could not be sent: sendmail ended with exit status 75.");
}

TEST_F(MailMessageFilesTest, BadMessageOrMissingSendmail)
{
    Install({"sendmail"});
    MailMessage m = Notice();
    m.to = {"x@example.org\nBcc: y@example.org"};
    EXPECT_FALSE(SendMail(m).ok);
    // A message that fails to compose never starts sendmail.
    EXPECT_FALSE(Argv("sendmail"));

    fs::remove(bin() / "sendmail");
    // With a system sendmail at either path, the not-found text cannot be expected, so the test is
    // skipped.
    if (platform::IsOnPath("/usr/sbin/sendmail") || platform::IsOnPath("/usr/lib/sendmail"))
        GTEST_SKIP() << "this machine has a sendmail of its own";
    EXPECT_EQ(SendMail(Notice()).text, "The mail could not be sent: sendmail was not found.");
}

} // namespace
} // namespace vek::common
