// The session data object; see session_data_object.h.
#include "client/session/ui/session_data_object.h"

#include "client/session/export/session_export.h"
#include "common/mail/mail_attachments.h"

#include <QUrl>

namespace vek::session {
namespace {

const QString kTextPlain = QStringLiteral("text/plain");
// This variant is served by Text(), the export in Text mode. Plain text/plain gets the UnicodeText
// export instead.
const QString kTextCp1252 = QStringLiteral("text/plain;charset=windows-1252");
const QString kUriList = QStringLiteral("text/uri-list");

// Copies exactly s.size() bytes, embedded NULs included.
QByteArray Bytes(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

QString SessionMimeType(const QString& formatName)
{
    // The name is trimmed and lower-cased, so " VEKKorvane" and "vekkorvane" give the same type.
    return QStringLiteral("application/x-vek-session;name=") + formatName.trimmed().toLower();
}

TVekConfigDragDataObject::TVekConfigDragDataObject(platform::RegistryStore store)
    : store_(std::move(store))
{}

void TVekConfigDragDataObject::InitDataObject(const QString& KeyPath, const QString& FormatName,
                                              bool IncludeLogon)
{
    keyPath_ = KeyPath.toStdString();
    formatName_ = FormatName;
    includeLogon_ = IncludeLogon;
    // A new key forgets the earlier .reg file, so the next uri-list request writes a file for this
    // session instead of offering the previous one.
    file_.clear();
}

QStringList TVekConfigDragDataObject::formats() const
{
    // The private type depends on formatName_, so InitDataObject must run before the object is
    // offered to a receiver.
    return {SessionMimeType(formatName_), kTextPlain, kTextCp1252, kUriList};
}

bool TVekConfigDragDataObject::hasFormat(const QString& mimeType) const
{
    // An exact string match against the four names; a type with other parameters or other letter
    // case does not match.
    return formats().contains(mimeType);
}

QByteArray TVekConfigDragDataObject::Text() const
{
    // Nothing is cached: each call reads the store again and builds a new export.
    return Bytes(
        session::BuildSessionExport(store_, includeLogon_, keyPath_, session::ExportMode::Text)
            .bytes);
}

QStringList TVekConfigDragDataObject::LeftOut() const
{
    QStringList out;
    for (const auto& item :
         session::BuildSessionExport(store_, includeLogon_, keyPath_, session::ExportMode::Text)
             .leftOut)
        out << QString::fromStdString(item.what);
    return out;
}

std::string TVekConfigDragDataObject::SessionName() const
{
    // rfind gives npos when there is no backslash, and npos + 1 wraps to 0, so the whole path is
    // the name; "Sessions\\Main" gives "Main".
    return keyPath_.substr(keyPath_.rfind('\\') + 1);
}

std::string TVekConfigDragDataObject::ExportNotice() const
{
    // A fresh Text export is built only for its left-out list, which the notice reports.
    return session::ExportNotice(
        session::BuildSessionExport(store_, includeLogon_, keyPath_, session::ExportMode::Text),
        SessionName(), includeLogon_);
}

QVariant TVekConfigDragDataObject::retrieveData(const QString& mimeType, QMetaType) const
{
    // Any std::exception thrown while building a form ends in the empty QVariant below.
    try {
        if (mimeType == SessionMimeType(formatName_))
            return Bytes(session::BuildSessionExport(store_, includeLogon_, keyPath_,
                                                     session::ExportMode::Blob)
                             .bytes);
        if (mimeType == kTextPlain)
            return QString::fromStdString(
                session::BuildSessionExport(store_, includeLogon_, keyPath_,
                                            session::ExportMode::UnicodeText)
                    .bytes);
        if (mimeType == kTextCp1252)
            return Text();
        if (mimeType == kUriList) {
            // The file is written once per InitDataObject; later requests reuse the same path.
            if (file_.empty()) {
                // Named after the session, so two dragged sessions are two files.
                const std::string session = SessionName();
                const QByteArray text = Text();
                const auto copy = common::WriteMailAttachment(
                    std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                    session + ".reg");
                // A nonzero code means the copy failed. The receiver gets nothing and file_ stays
                // empty, so the next request tries again.
                if (copy.mapiCode != 0)
                    return {};
                file_ = copy.file;
            }
            // A single URI line ending in CRLF, the line ending text/uri-list uses.
            return QUrl::fromLocalFile(QString::fromStdString(file_.string())).toEncoded() + "\r\n";
        }
    } catch (const std::exception&) {
        // A store that cannot be read offers nothing rather than half a session.
    }
    return {};
}

} // namespace vek::session
