// The clipboard's data object of Guardian files, and the file node's Mail and Copy.
#include "client/nsk/nsk_file_data_object.h"

#include "client/nsk/file_attributes.h"
#include "client/nsk/nsk_file_tree.h"
#include "common/bridge/qt_text.h"
#include "common/mail/mail_attachments.h"
#include "platform/files/temp_file.h"

#include <QBuffer>
#include <QUrl>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vek::nsk {

namespace {

// Julian microseconds of 1970-01-01 00:00 UTC.
constexpr std::int64_t kUnixEpochJulianUs = 210'866'760'000'000'000;

// Accepts ASCII letters and digits and the six marks "$.#^_-"; every other byte, including any
// non-ASCII byte, makes LocalNameOfGuardianFile refuse the whole name.
bool IsLocalNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '$' ||
           c == '.' || c == '#' || c == '^' || c == '_' || c == '-';
}

// Dates the file as the host dated its Guardian file.
void SetModifiedTime(const std::filesystem::path& file, std::int64_t julian)
{
    // A zero timestamp leaves the file with the time it got when it was written.
    if (julian == 0)
        return;
    const std::int64_t us = JulianToUnixMicroseconds(julian);
    // utimensat takes the access time first and the modification time second; UTIME_OMIT keeps the
    // access time, so only the modification time changes, and tv_sec is ignored for that entry.
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    std::int64_t seconds = us / 1'000'000;
    std::int64_t rest = us % 1'000'000;
    // Division truncates toward zero, so a time before 1970 gives a negative remainder, which is
    // moved into 0..999999 by borrowing a second: us = -1'500'000 gives seconds -1 and rest
    // -500000, then rest 500000 and seconds -2, which is -1.5 s.
    if (rest < 0) {
        rest += 1'000'000;
        --seconds;
    }
    times[1].tv_sec = static_cast<time_t>(seconds);
    // Microseconds times 1000 gives nanoseconds, which always stay below one second; the call then
    // dates the path with AT_SYMLINK_NOFOLLOW, so a link is dated rather than its target, and its
    // result is not checked.
    times[1].tv_nsec = static_cast<long>(rest * 1000);
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

} // namespace

std::optional<std::string> LocalNameOfGuardianFile(std::string_view name)
{
    // "." and ".." are made only of allowed characters, so they are refused here explicitly; a
    // name longer than 259 bytes also gives nothing.
    if (name.empty() || name == "." || name == ".." || name.size() > 259)
        return std::nullopt;
    for (const char c : name) {
        if (!IsLocalNameCharacter(c))
            return std::nullopt;
    }
    return std::string(name);
}

std::int64_t JulianToUnixMicroseconds(std::int64_t julian)
{
    // Example: the Julian value kUnixEpochJulianUs + 1'500'000 gives 1'500'000, which is 1.5 s
    // after the Unix epoch; earlier Julian values give negative results.
    return julian - kUnixEpochJulianUs;
}

QStringList TVekStdDo::formats() const
{
    return offered_.formats;
}

bool TVekStdDo::hasFormat(const QString& mimeType) const
{
    return offered_.formats.contains(mimeType);
}

// Offers exactly two formats, the URI list first and the GNOME copied-files list second; nothing
// is read from the host until a paste asks for one of them.
TVekNskFileDo::TVekNskFileDo(NskEngine& engine)
    : TVekStdDo(TVekStdEfe{
          {QString::fromLatin1(kUriListFormat), QString::fromLatin1(kGnomeCopiedFilesFormat)}}),
      engine_(engine)
{}

TVekNskFileDo::~TVekNskFileDo() = default;

void TVekNskFileDo::AddFile(TVekNskFile& file)
{
    // The name fetches the attribute record, which the limit then follows (a braced list is
    // evaluated in order).
    files_.push_back({file.FullName, file.GetWindowsFileName(), file.GetModifiedTime(),
                      file.TextForm, file.FileDetail, DownloadLimit(file.Attributes)});
    // local_ stays index-aligned with files_: each file gets one empty slot, which LocalCopy fills
    // once that file's contents are on disk.
    local_.emplace_back();
}

std::optional<std::filesystem::path> TVekNskFileDo::LocalCopy(std::size_t index) const
{
    if (index >= files_.size())
        return std::nullopt;
    // A file already read is served from its local copy, so later pastes and the second format do
    // not read the host again.
    if (local_[index])
        return local_[index];
    if (reading_)
        return std::nullopt; // asked again while the read waits for the host
    // The name is checked before any read, so a Guardian name that cannot be a local file name
    // costs no request.
    const std::optional<std::string> name = LocalNameOfGuardianFile(files_[index].fileName);
    if (!name)
        return std::nullopt;
    reading_ = true;
    NskFileCopy& file = files_[index];
    QByteArray contents;
    QBuffer buffer(&contents);
    buffer.open(QIODevice::WriteOnly);
    // The progress may be null, which is the engine's default; it lives until this function
    // returns, so it covers only this read.
    const std::unique_ptr<TransferProgress> progress = engine_.StartTransferProgress();
    // The stored copy's detail goes to the read, which may update it; the contents collect in
    // memory in `contents`.
    const bool read = DownloadNskFile(engine_, file.fullName, file.detail, buffer, file.textForm,
                                      kMsgReadFile, file.limit, progress.get());
    reading_ = false;
    if (!read)
        return std::nullopt;
    // The contents are written out as a mail attachment copy under the checked name; a nonzero
    // mapiCode leaves the slot empty, so a later call reads the host again.
    const common::MailAttachmentCopy copy = common::WriteMailAttachment(
        std::string_view(contents.constData(), static_cast<std::size_t>(contents.size())), *name);
    if (copy.mapiCode != 0)
        return std::nullopt;
    // The file is dated after it is written, so the write does not overwrite the host's time.
    SetModifiedTime(copy.file, file.modified);
    local_[index] = copy.file;
    return copy.file;
}

QVariant TVekNskFileDo::retrieveData(const QString& mimeType, QMetaType) const
{
    // Any other format yields an empty QVariant.
    const bool uriList = mimeType == QLatin1String(kUriListFormat);
    const bool gnome = mimeType == QLatin1String(kGnomeCopiedFilesFormat);
    if (!uriList && !gnome)
        return {};
    // The GNOME list starts with "copy" and puts each URL on a new line after it, while the URI
    // list ends each URL with CRLF: files a and b give "copy\n<a>\n<b>" and "<a>\r\n<b>\r\n".
    QByteArray text = gnome ? QByteArray("copy") : QByteArray();
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const std::optional<std::filesystem::path> local = LocalCopy(i);
        if (!local)
            return {}; // nothing is handed over for a file that did not arrive whole
        const QByteArray url = QUrl::fromLocalFile(common::ToQString(local->string())).toEncoded();
        if (gnome) {
            text += "\n" + url;
        } else {
            text += url + "\r\n";
        }
    }
    return text;
}

void TVekNskFile::Copy()
{
    if (Engine == nullptr)
        return;
    // The object copies what it needs from this node in AddFile, and its ownership passes to the
    // clipboard through SetClipboard.
    auto data = std::make_unique<TVekNskFileDo>(*Engine);
    data->AddFile(*this);
    Engine->SetClipboard(std::move(data));
}

void TVekNskFile::Mail()
{
    if (Engine == nullptr)
        return;
    // A file larger than a mail may carry is refused before any of it is read.
    if (HasRecord() && FileAttributesView(Attributes).Eof() >
                           static_cast<std::int64_t>(common::kMaxMailAttachmentSize)) {
        common::ShowMessage(Engine->Messages(), common::MessageIcon::Error,
                            common::AttachmentTooLargeText(GetWindowsFileName()));
        return;
    }
    // TextForm is forced on for the mail's read and put back afterwards, also when an exception
    // was caught.
    const bool textForm = TextForm;
    std::string temp;
    // Any exception from naming, reading or mailing is swallowed, so the form is still restored
    // and the temp file is still removed below.
    try {
        temp = platform::MakeTempFileName(false);
        struct stat st {};
        // The read goes ahead only when the temp name is non-empty and lstat finds a regular file
        // there, not a link; otherwise the name is cleared, so nothing is unlinked.
        if (!temp.empty() && ::lstat(temp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            TextForm = true;
            const std::unique_ptr<TransferProgress> progress = Engine->StartTransferProgress();
            // With owns false the node does not take the temp file as its local copy; the mail's
            // size limit caps the read even without an attribute record, and the mail opens only
            // when the whole file arrived.
            if (DownloadToFile(temp, false, common::kMaxMailAttachmentSize, progress.get()))
                Engine->MailAttachment(temp, GetWindowsFileName());
        } else {
            temp.clear();
        }
    } catch (...) {
    }
    TextForm = textForm;
    // The mail program took a copy of its own, so the file can go at once.
    if (!temp.empty())
        ::unlink(temp.c_str());
}

} // namespace vek::nsk
