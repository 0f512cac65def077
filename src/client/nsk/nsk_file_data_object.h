// A Guardian file on the clipboard: the data object that the file node's Copy places there.
// It holds copies of what it needs (never the tree's nodes, which may be gone by the time of a
// paste) and reads the contents from the host only when a paste asks for the file, into a file
// of its own in a private folder, named after the Guardian name and dated as on the host.
#pragma once

#include "client/nsk/file_transfer.h"
#include "client/nsk/nsk_engine.h"

#include <QMimeData>
#include <QStringList>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vek::nsk {

class TVekNskFile;

// The formats a data object offers, in the order it offers them.
struct TVekStdEfe {
    QStringList formats;
};

// The base of the program's data objects: it offers its formats and renders each only when it
// is asked for.
class TVekStdDo : public QMimeData {
    Q_OBJECT

public:
    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    explicit TVekStdDo(TVekStdEfe offered) : offered_(std::move(offered)) {}

private:
    TVekStdEfe offered_;
};

inline constexpr const char* kUriListFormat = "text/uri-list";
inline constexpr const char* kGnomeCopiedFilesFormat = "x-special/gnome-copied-files";

// What the object keeps of a file node.
struct NskFileCopy {
    std::string fullName;
    std::string fileName;      // the node's GetWindowsFileName
    std::int64_t modified = 0; // Julian timestamp
    bool textForm = false;
    TVekNskFileDetail detail;
    std::uint64_t limit = kMaxDownload; // what its read may bring
};

class TVekNskFileDo final : public TVekStdDo {
    Q_OBJECT

public:
    // The engine reads the contents; it must outlive the object (the program's engine lives
    // until the program ends).
    explicit TVekNskFileDo(NskEngine& engine);
    ~TVekNskFileDo() override;

    // Takes a copy of the node's name, file name, time and transfer state.
    void AddFile(TVekNskFile& file);
    const std::vector<NskFileCopy>& Files() const { return files_; }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    // The local copy of file `index`, read from the host on first demand; nothing when the read
    // failed (the host's error has been shown).
    std::optional<std::filesystem::path> LocalCopy(std::size_t index) const;

    NskEngine& engine_;
    mutable std::vector<NskFileCopy> files_; // the reads update their transfer state
    mutable std::vector<std::optional<std::filesystem::path>> local_;
    mutable bool reading_ = false;
};

// A Guardian file name as the name of a local file: letters, digits and "$.#^_-" only, and
// never "." or ".."; nothing for any other name.
std::optional<std::string> LocalNameOfGuardianFile(std::string_view name);

// A Julian timestamp (microseconds) as microseconds since 1970-01-01 UTC.
std::int64_t JulianToUnixMicroseconds(std::int64_t julian);

} // namespace vek::nsk
