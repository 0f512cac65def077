// Composing an Internet message and handing it to sendmail; see mail_message.h.
#include "common/mail/mail_message.h"

#include "common/mail/mail_attachments.h"
#include "common/mail/mailto.h"
#include "common/text/text_utils.h"
#include "platform/files/read_to_end.h"
#include "platform/files/unique_fd.h"
#include "platform/process/child_process.h"
#include "platform/secrets/secure_random.h"
#include "platform/secrets/wipe.h"
#include "platform/text/utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <filesystem>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vek::common {

namespace {

constexpr std::size_t kFoldAt = 78;     // recommended line length of a header
constexpr std::size_t kMaxLine = 998;   // longest line a message may hold
// With "=?UTF-8?B?" and "?=", an encoded word is 64 characters, or 65 with its leading blank,
// which stays within kFoldAt.
constexpr std::size_t kWordBytes = 39;  // UTF-8 bytes per encoded word: 52 base64 characters
constexpr std::size_t kBase64Line = 76; // characters per base64 body line

// Produces standard padded base64. A lineLength of 0 gives one unbroken line; otherwise a '\n'
// follows every lineLength characters (76 characters carry 57 bytes), except after the last group,
// so the result never ends in a newline.
std::string Base64(std::string_view data, std::size_t lineLength)
{
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4 + data.size() / 57 + 2);
    std::size_t column = 0;
    for (std::size_t i = 0; i < data.size(); i += 3) {
        // n is 1 to 3 bytes for this group. Missing bytes are read as zero and their digits
        // replaced by '=', so "ab" gives three digits and one '='.
        const std::size_t n = std::min<std::size_t>(3, data.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<unsigned char>(data[i + k]) : 0u);
        const char quad[4] = {kDigits[(v >> 18) & 63], kDigits[(v >> 12) & 63],
                              n > 1 ? kDigits[(v >> 6) & 63] : '=', n > 2 ? kDigits[v & 63] : '='};
        out.append(quad, 4);
        column += 4;
        if (lineLength && column >= lineLength && i + 3 < data.size()) {
            out.push_back('\n');
            column = 0;
        }
    }
    return out;
}

std::string RandomHex(std::size_t bytes)
{
    std::array<std::byte, 32> buf{};
    // At most 32 random bytes are drawn, whatever `bytes` asks for; each is appended through
    // IntToHexN(b, 2).
    const auto part = std::span(buf).first(std::min(bytes, buf.size()));
    platform::FillSecureRandom(part);
    std::string out;
    for (const auto b : part)
        out += IntToHexN(static_cast<std::uint8_t>(b), 2);
    return out;
}

// An address shown inside an error text: control characters made visible as '?'.
std::string Shown(std::string_view text)
{
    // The text is also cut to its first 100 bytes, so a long address cannot swell the error text.
    std::string out(text.substr(0, 100));
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F)
            c = '?';
    }
    return out;
}

// The date is always in UTC, with a "+0000" zone and two-digit day and time fields. For example, a
// time of 0 gives "Thu, 01 Jan 1970 00:00:00 +0000".
std::string RfcDate(std::time_t when)
{
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    ::gmtime_r(&when, &tm);
    const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::string(kDays[tm.tm_wday]) + ", " + two(tm.tm_mday) + " " + kMonths[tm.tm_mon] +
           " " + std::to_string(tm.tm_year + 1900) + " " + two(tm.tm_hour) + ":" + two(tm.tm_min) +
           ":" + two(tm.tm_sec) + " +0000";
}

// True only when every byte is in 0x20..0x7E, so a tab or any non-ASCII byte sends a subject or
// parameter to the encoded form. An empty text counts as plain.
bool IsPlainAsciiLine(std::string_view text)
{
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u > 0x7E)
            return false;
    }
    return true;
}

// "Subject: ..." folded at blanks, or as UTF-8 encoded words when it is not printable ASCII or
// holds a word too long for a line.
std::string SubjectHeader(const std::string& subject)
{
    std::string header = "Subject:";
    if (subject.empty())
        return header;
    // The length test keeps even an unfolded subject within the 998-byte message line.
    if (IsPlainAsciiLine(subject) && header.size() + 1 + subject.size() <= kMaxLine) {
        // Each piece is a blank and the word after it; a fold goes in front of the blank.
        const std::string text = " " + subject;
        std::string out = header;
        std::size_t lineLength = out.size();
        bool lineHasWord = false;
        // "Subject:" is 8 long, so pieces are appended until the next one would push the line past
        // 78. That piece then starts a new line, and its blank serves as the fold's leading
        // whitespace.
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t end = std::min(text.find(' ', i + 1), text.size());
            const std::string_view piece = std::string_view(text).substr(i, end - i);
            if (lineHasWord && lineLength + piece.size() > kFoldAt) {
                out += "\n";
                lineLength = 0;
                lineHasWord = false;
            }
            out += piece;
            lineLength += piece.size();
            // A piece of length 1 is a lone blank from a run of spaces. It does not count as a
            // word, so a line is never folded before it holds one.
            lineHasWord = lineHasWord || piece.size() > 1;
            i = end;
        }
        return out;
    }
    std::string out = header;
    for (std::size_t i = 0; i < subject.size();) {
        const std::string_view rest = std::string_view(subject).substr(i);
        // Never split a UTF-8 sequence between two words.
        const std::size_t n = std::max<std::size_t>(platform::Utf8CutPoint(rest, kWordBytes), 1);
        // The first word follows "Subject:" after a blank, and every later word goes on its own
        // folded line.
        out += (i == 0 ? " " : "\n ");
        out += "=?UTF-8?B?" + Base64(rest.substr(0, n), 0) + "?=";
        i += n;
    }
    return out;
}

// Every address but the last carries its comma. A fold goes before an address that would take its
// line past 78 characters, never before the first address, so one very long address stays on the
// field's line.
std::string AddressHeader(const char* field, const std::vector<std::string>& addresses)
{
    std::string out = field;
    std::size_t lineLength = out.size();
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const bool last = i + 1 == addresses.size();
        const std::string item = addresses[i] + (last ? "" : ",");
        if (i > 0 && lineLength + 1 + item.size() > kFoldAt) {
            out += "\n";
            lineLength = 0;
        }
        out += " " + item;
        lineLength += 1 + item.size();
    }
    return out;
}

// Short-lined ASCII text without control characters other than tab and form feed goes as it
// stands; anything else in base64.
bool Is7BitText(std::string_view text)
{
    // Counts bytes per line, not counting the '\n'. A 999-byte line forces base64, as does any
    // byte above 0x7E.
    std::size_t lineLength = 0;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            lineLength = 0;
            continue;
        }
        if (u > 0x7E || (u < 0x20 && c != '\t' && c != '\f') || ++lineLength > kMaxLine)
            return false;
    }
    return true;
}

std::string TextPart(const std::string& body, const std::string& boundary)
{
    // CR, LF and CRLF all become '\n', and a missing final newline is added. An empty body stays
    // empty and goes as 7bit.
    std::string text = LineBreaksAs(body, "\n");
    if (!text.empty() && text.back() != '\n')
        text.push_back('\n');
    // Text that holds "--" followed by the boundary goes in base64, so no body line can be read as
    // a part delimiter.
    const bool plain =
        Is7BitText(text) && (boundary.empty() || text.find("--" + boundary) == std::string::npos);
    std::string out = "Content-Type: text/plain; charset=UTF-8\n";
    if (plain)
        return out + "Content-Transfer-Encoding: 7bit\n\n" + text;
    return out + "Content-Transfer-Encoding: base64\n\n" + Base64(text, kBase64Line) + "\n";
}

// A MIME parameter: quoted when the value is plain ASCII, else in the RFC 2231 form.
std::string Parameter(const char* key, const std::string& value)
{
    // For example, a plain value gives name="report.pdf". A value with a quote, a backslash, a tab
    // or a non-ASCII byte becomes name*=UTF-8'' followed by its percent-encoding.
    if (IsPlainAsciiLine(value) && value.find_first_of("\"\\") == std::string::npos)
        return std::string(key) + "=\"" + value + "\"";
    return std::string(key) + "*=UTF-8''" + PercentEncode(value);
}

bool ReadWholeFile(const std::string& path, std::string& data, std::string& error,
                   const std::string& shownName)
{
    platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "The attachment \"" + shownName + "\" cannot be read.";
        return false;
    }
    // The size is checked before reading and again after, since the file may grow between fstat
    // and the read.
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxMailAttachmentSize) {
        error = AttachmentTooLargeText(shownName);
        return false;
    }
    // data is the caller's buffer, reused for every attachment, so it is emptied first. A nonzero
    // ReadToEnd result counts as a failed read.
    data.clear();
    if (platform::ReadToEnd(fd.Get(), kMaxMailAttachmentSize, data) != 0 ||
        data.size() > kMaxMailAttachmentSize) {
        error = "The attachment \"" + shownName + "\" cannot be read.";
        return false;
    }
    return true;
}

std::string HostName()
{
    // Reading at most 255 bytes into a zeroed 256-byte buffer leaves a terminating NUL. Only
    // letters, digits, '-' and '.' are kept, and an empty result becomes "localhost".
    char name[256] = {};
    std::string host;
    if (::gethostname(name, sizeof name - 1) == 0) {
        for (const char* p = name; *p; ++p) {
            const char c = *p;
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '-' || c == '.')
                host.push_back(c);
        }
    }
    return host.empty() ? "localhost" : host;
}

} // namespace

// Each run of CR and LF becomes one blank, so "a\r\n\nb" gives "a b". All other characters are
// kept.
std::string OneLineHeaderText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool inBreak = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            if (!inBreak)
                out.push_back(' ');
            inBreak = true;
        } else {
            out.push_back(c);
            inBreak = false;
        }
    }
    return out;
}

// CR, LF and CRLF each become one lineBreak: "a\r\nb\rc" gives "a\nb\nc", while "\n\r" counts as
// two breaks.
std::string LineBreaksAs(std::string_view text, std::string_view lineBreak)
{
    std::string out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += lineBreak;
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool IsPlainMailAddress(std::string_view address)
{
    if (address.empty() || address.size() > 254)
        return false;
    for (const char c : address) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F ||
            std::string_view("<>()[],;:\"\\").find(c) != std::string_view::npos)
            return false;
    }
    const auto at = address.find('@');
    return at != std::string_view::npos && at > 0 && at + 1 < address.size() &&
           address.find('@', at + 1) == std::string_view::npos;
}

MailResult ComposeMailMessage(const MailMessage& message, const MailStamp& stamp)
{
    // Every check runs before anything is built: a recipient is required, every To and Cc address
    // must be plain, and the subject may not hold a NUL.
    if (message.to.empty())
        return {false, "The mail has no recipient."};
    for (const auto* list : {&message.to, &message.cc}) {
        for (const auto& address : *list) {
            if (!IsPlainMailAddress(address))
                return {false, "The mail address \"" + Shown(address) + "\" is not valid."};
        }
    }
    if (message.subject.find('\0') != std::string::npos)
        return {false, "The mail subject holds a NUL character."};

    std::string out = "Date: " + RfcDate(stamp.date) + "\n";
    out += AddressHeader("To:", message.to) + "\n";
    if (!message.cc.empty())
        out += AddressHeader("Cc:", message.cc) + "\n";
    // Line breaks in the subject become blanks first, so SubjectHeader sees one line and only its
    // own folds add newlines.
    out += SubjectHeader(OneLineHeaderText(message.subject)) + "\n";
    out += "Message-ID: <" + stamp.messageId + ">\n";
    out += "MIME-Version: 1.0\n";
    // Without attachments, the text part's Content-Type and transfer-encoding lines join the
    // message header directly, with no multipart wrapper.
    if (message.attachments.empty())
        return {true, out + TextPart(message.body, {})};

    const std::string& b = stamp.boundary;
    out += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\n\n";
    // The text part is given the boundary so that it falls back to base64 when the body holds the
    // delimiter.
    out += "--" + b + "\n" + TextPart(message.body, b);
    std::string data, error;
    for (const auto& file : message.attachments) {
        // A blank name falls back to the path's last component. The name is then made one line,
        // shortened for errors, and written into both the name and the filename parameters.
        std::string name = Trim(file.name);
        if (name.empty())
            name = std::filesystem::path(file.path).filename().string();
        name = OneLineHeaderText(name);
        // The first attachment that cannot be read, or that is over the size limit, fails the
        // whole message with its error.
        if (!ReadWholeFile(file.path, data, error, Shown(name)))
            return {false, error};
        out += "--" + b + "\n";
        out += "Content-Type: application/octet-stream; " + Parameter("name", name) + "\n";
        out += "Content-Disposition: attachment; " + Parameter("filename", name) + "\n";
        out += "Content-Transfer-Encoding: base64\n\n";
        out += Base64(data, kBase64Line) + "\n";
    }
    out += "--" + b + "--\n";
    return {true, out};
}

MailResult SendMail(const MailMessage& message)
{
    MailStamp stamp;
    stamp.date = std::time(nullptr);
    // The Message-ID is random hex from 16 bytes, then "@" and the filtered host name. The
    // boundary adds hex from 12 bytes after "=_vek_".
    stamp.messageId = RandomHex(16) + "@" + HostName();
    // "=_" occurs neither in base64 nor, as checked, in a text part sent as it stands.
    stamp.boundary = "=_vek_" + RandomHex(12);
    MailResult composed = ComposeMailMessage(message, stamp);
    if (!composed.ok)
        return composed;

    // Outside PATH too: ordinary users' PATH often lacks the sbin folders where it lives.
    std::string program = "sendmail";
    // When "sendmail" is not on PATH, the two fixed locations are tried in order. If neither is
    // found, the plain name is still passed to RunChild.
    if (!platform::IsOnPath(program)) {
        for (const char* place : {"/usr/sbin/sendmail", "/usr/lib/sendmail"}) {
            if (platform::IsOnPath(place)) {
                program = place;
                break;
            }
        }
    }
    platform::ChildOptions options;
    options.input = composed.text;
    // -t takes the recipients from the To and Cc headers, and -i keeps a line holding only '.'
    // from ending the input.
    const platform::ChildResult run = platform::RunChild({program, "-t", "-i"}, options);
    // The composed text, attachment contents included, is wiped after sendmail has run, whatever
    // the outcome.
    platform::WipeSecret(composed.text.data(), composed.text.size());

    switch (run.status) {
    case platform::ChildResult::Status::Exited:
        if (run.code == 0)
            return {true, {}};
        return {false, "The mail could not be sent: sendmail ended with exit status " +
                           std::to_string(run.code) + "."};
    case platform::ChildResult::Status::Signalled:
        return {false, "The mail could not be sent: sendmail was ended by signal " +
                           std::to_string(run.code) + "."};
    case platform::ChildResult::Status::NotFound:
        return {false, "The mail could not be sent: sendmail was not found."};
    // NotStarted leaves the switch for the final return, which reports run.code through strerror.
    case platform::ChildResult::Status::NotStarted:
        break;
    }
    return {false, "The mail could not be sent: sendmail could not be started (" +
                       std::string(::strerror(run.code)) + ")."};
}

} // namespace vek::common
