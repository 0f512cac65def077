// The wizard's plain text files; see text_lines.h.
#include "client/wizard/reports/text_lines.h"

#include "platform/files/read_to_end.h"
#include "platform/files/replace_file.h"
#include "platform/files/unique_fd.h"

#include <QString>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace vek::wizard::reports {

namespace {

// UTF-8 as it stands when it is valid, else each byte as a Latin-1 character.
std::string AsUtf8(std::string_view bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text =
        decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Only the error flag of this decoding is used. Valid UTF-8 comes back byte for byte, so a
    // file already in UTF-8 is never changed.
    if (!decoder.hasError())
        return std::string(bytes);
    // Latin-1 maps each byte to the character with the same number, so no byte is lost; a lone
    // 0xE9, for example, becomes the two UTF-8 bytes C3 A9.
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()))
        .toUtf8()
        .toStdString();
}

std::string ErrnoText(int error)
{
    return std::strerror(error);
}

} // namespace

std::vector<std::string> SplitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Either break character ends the line; the code below checks whether a CR is followed by
        // an LF.
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        // A CR LF pair is one line end. For "a\r\nb", the CR at index 1 ends "a", start moves to
        // 2, finds the LF there and moves on to 3. "a\n\n" gives "a" and one empty line but no
        // third line, because the loop stops when start reaches the end.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        // The last line also gets its CR LF, so splitting the joined text gives back the same
        // lines as long as no line holds a CR or LF; no lines give an empty string.
        out += "\r\n";
    }
    return out;
}

TextFileError ReadTextLines(const std::filesystem::path& file, std::vector<std::string>& lines)
{
    const platform::UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        return {"Cannot open file \"" + file.string() + "\". " + ErrnoText(errno)};
    std::string bytes;
    // ReadToEnd is given the size limit; a non-zero result is an errno value.
    if (const int error = platform::ReadToEnd(fd.Get(), kMaxTextFileSize, bytes))
        return {"Cannot read file \"" + file.string() + "\". " + ErrnoText(error)};
    // The size is checked again after the read, and a file over the limit is refused rather than
    // cut short.
    if (bytes.size() > kMaxTextFileSize)
        return {"The file \"" + file.string() + "\" is too large for a text file."};
    // `lines` is assigned only here, so on any error the caller's vector stays as it was.
    lines = SplitTextLines(AsUtf8(bytes));
    return {};
}

TextFileError WriteTextFile(const std::filesystem::path& file, std::string_view bytes)
{
    try {
        platform::ReplacePrivateFile(file, bytes);
    } catch (const platform::ReplaceFileError& e) {
        // Only a ReplaceFileError becomes an error text; any other exception passes out of this
        // function.
        return {e.what()};
    }
    return {};
}

} // namespace vek::wizard::reports
