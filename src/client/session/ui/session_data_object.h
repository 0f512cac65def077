// A session handed over by drag or by the clipboard: one QMimeData that offers the REGEDIT4 text
// (with the DefaultACLs part) as text/plain, built from the store's own text, and, in the
// Windows-1252 bytes registry editors read, as text/plain;charset=windows-1252, the private blob
// under the suite's session MIME type, and a .reg file named after the session through
// text/uri-list for a file manager. Each form is built from the store when a receiver asks for it.
#pragma once

#include "platform/registry/registry_store.h"

#include <QMimeData>
#include <QString>
#include <QStringList>
#include <filesystem>

namespace vek::session {

// The MIME type of the session blob of the program whose clipboard format name is
// `formatName`; format names compare without letter case, so both session managers of a
// program ("vekKorvane", "VEKKorvane") name one type.
QString SessionMimeType(const QString& formatName);

class TVekConfigDragDataObject : public QMimeData {
    Q_OBJECT

public:
    explicit TVekConfigDragDataObject(platform::RegistryStore store);

    // The session key (a store path), the program's clipboard format name and whether `User`
    // goes with it.
    void InitDataObject(const QString& KeyPath, const QString& FormatName, bool IncludeLogon);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

    // What the REGEDIT4 text left out (values holding control characters or characters the code
    // page cannot hold), for a notice.
    QStringList LeftOut() const;
    // The notice File > Export gives for the same session (empty when there is nothing to
    // tell), for whoever hands this object over.
    std::string ExportNotice() const;
    // The .reg file offered through text/uri-list, once a receiver asked for it.
    const std::filesystem::path& ExportedFile() const { return file_; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QByteArray Text() const;
    std::string SessionName() const; // the last name of the key path

    platform::RegistryStore store_;
    std::string keyPath_;
    QString formatName_;
    bool includeLogon_ = false;
    mutable std::filesystem::path file_;
};

} // namespace vek::session
