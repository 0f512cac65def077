// The loaders, columns and permissions of the file side's nodes.
#include "client/nsk/nsk_file_tree.h"

#include "client/nsk/file_list_messages.h"
#include "client/nsk/nsk_property_windows.h"
#include "client/nsk/nsk_query.h"
#include "client/nsk/path_cache.h"
#include "client/session/road/system_list_reply.h"
#include "common/bridge/qt_text.h"
#include "common/text/text_utils.h"

#include <QLocale>
#include <QSaveFile>
#include <cstdio>
#include <vector>

namespace vek::nsk {

namespace {

std::string Decimal(long long value)
{
    return std::to_string(value);
}

// Pages through 6003 or 6004 for `node`'s children, unless its cache file names them. The cache
// file is written only when every page came, so a cut list is never served as the whole one.
void LoadNamePages(TVekNsk& node, std::uint16_t code, std::string_view volume, bool sort)
{
    // When PathCacheFile gives nothing, as when there is no cache folder, each open asks the host
    // and nothing is cached.
    const std::optional<std::filesystem::path> cacheFile =
        PathCacheFile(node.CacheFolder(), node.FullName);
    // ForceRefresh skips the cached names so the host is asked again; a cache hit adds each name
    // as a child whose full name is the parent's, a point and the name, and returns before the
    // busy state starts.
    if (cacheFile && !node.ForceRefresh) {
        if (const auto names = ReadPathCache(*cacheFile, node.FullName)) {
            for (const std::string& name : *names)
                node.AddChild(name, node.FullName + "." + name);
            return;
        }
    }
    const common::BusyPeriod busy(node.Engine->Busy());
    // An empty volume asks for the volumes with the shorter request; a volume name asks for its
    // subvolumes.
    const std::size_t requestSize = volume.empty() ? kVolumesRequestSize : kSubvolumesRequestSize;
    // The buffer holds a whole page reply, and each request is written into its front.
    std::vector<std::uint8_t> buffer(sizeof(TNamePageReply), 0);
    std::vector<std::string> names;
    Continuation sent{};
    bool complete = false;
    const std::string target = ExtractNodeName(node.FullName);
    try {
        for (;;) {
            // The buffer is zeroed before each page, so the request carries no bytes left over
            // from the previous page's reply.
            std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
            BuildNamePageRequest(buffer, sent, volume);
            // A page comes at its full size, whatever its count.
            const NskReply reply = Request(*node.Engine, buffer, code, target, true, buffer.size(),
                                           requestSize, buffer.size());
            if (!reply.ok)
                break;
            // Only the bytes that arrived are read; a page whose entries do not all fit in them
            // comes back marked cut.
            const NamePage page = ReadNamePage(std::span(buffer).first(reply.received));
            if (page.cut) {
                ShowCutPage(node.Engine->Messages());
                break;
            }
            // Children are added as each page arrives, so after a later failure the pages already
            // shown stay in the tree but are not cached.
            for (const std::string& name : page.names) {
                node.AddChild(name, node.FullName + "." + name);
                names.push_back(name);
            }
            if (!page.more) {
                complete = true;
                break;
            }
            // A page that has more ends the loop unless PageBroughtSomething accepts its count and
            // continuation against those sent; otherwise the next request starts from
            // page.continuation.
            if (!PageBroughtSomething(page.names.size(), sent, page.continuation))
                break;
            sent = page.continuation;
        }
    } catch (...) {
        // An exception counts as an incomplete list: what arrived is kept and sorted, but it is
        // not cached.
        complete = false;
    }
    // Sorting follows the last page, while the cache gets the names in the order they arrived.
    if (sort)
        SortNskChildren(node.Children, true);
    if (complete && cacheFile)
        WritePathCache(*cacheFile, names, node.FullName);
}

// Asks the host for the node's properties and shows its window with the reply; the busy
// section ends before the window opens.
void ShowHostProperties(TVekNsk& node, std::string_view window, std::uint16_t code,
                        std::string_view target, std::vector<std::uint8_t>& buffer,
                        std::size_t requestSize)
{
    // With no engine, or no window registered under `window`, no request is sent at all.
    if (node.Engine == nullptr || !HasNskPropertyWindow(window))
        return;
    NskReply reply;
    {
        // The buffer is the property record the window shows: all of it must have come.
        const common::BusyPeriod busy(node.Engine->Busy());
        // wholeAt is the buffer's size, so ok means the whole property record came; a shorter
        // reply shows the cut-page box instead of the window.
        reply = Request(*node.Engine, buffer, code, target, true, buffer.size(), requestSize,
                        buffer.size());
    }
    if (reply.ok)
        ShowNskPropertyWindow(window, node, std::span(buffer).first(reply.received));
}

// The base's part of every loader; true when the node is to load its children now.
bool StartLoading(TVekNsk& node)
{
    // The base's loader runs first; a node that has children afterwards, or has no engine, loads
    // nothing more.
    node.TVekNsk::LoadChildren();
    return node.Children.Empty() && node.Engine != nullptr;
}

} // namespace

TVekNskMyFiles::TVekNskMyFiles(NskEngine* engine) : TVekNsk(engine)
{
    Caption = "NSK Neighborhood";
    ImageIndex = kImageNeighborhood;
    ChildClass = &NskClassOf<TVekNskSystem>::Instance();
}

void TVekNskMyFiles::LoadChildren()
{
    if (!StartLoading(*this))
        return;
    const common::BusyPeriod busy(Engine->Busy());
    try {
        // A failed or cut system list gives no children; each system's name is both its caption
        // and its full name.
        if (const auto names = RequestSystemNames(*Engine))
            for (const std::string& name : *names)
                AddChild(name, name);
    } catch (...) {
    }
    // The children are sorted whatever happened, including after a swallowed exception.
    SortNskChildren(Children, true);
}

void TVekNskMyFiles::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
    columns.AddColumn("System", 162, ColumnAlignment::Left);
}

// The one-argument constructor takes the engine's cache folder; the two-argument one lets the
// caller choose the folder.
TVekNskSystem::TVekNskSystem(NskEngine* engine) : TVekNskSystem(engine, NskCacheFolder(engine)) {}

TVekNskSystem::TVekNskSystem(NskEngine* engine, NskFolder cacheFolder)
    : TVekNsk(engine, std::move(cacheFolder))
{
    ImageIndex = kImageSystem;
    ChildClass = &NskClassOf<TVekNskVolume>::Instance();
}

bool TVekNskSystem::CanShowProperties()
{
    return HasNskPropertyWindow(kSystemPropertyWindow);
}

void TVekNskSystem::ShowProperties()
{
    // The buffer is sized for the reply; the request is only the header, sent to the node named by
    // the system's full name.
    std::vector<std::uint8_t> buffer(kSystemPropertiesReplySize, 0);
    ShowHostProperties(*this, kSystemPropertyWindow, kMsgSystemProperties, FullName, buffer,
                       kHostHeaderSize);
}

void TVekNskSystem::LoadChildren()
{
    if (!StartLoading(*this))
        return;
    LoadNamePages(*this, kMsgVolumes, {}, true);
}

void TVekNskSystem::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
    columns.AddColumn("Volume", 162, ColumnAlignment::Left);
}

TVekNskVolume::TVekNskVolume(NskEngine* engine) : TVekNskVolume(engine, NskCacheFolder(engine)) {}

TVekNskVolume::TVekNskVolume(NskEngine* engine, NskFolder cacheFolder)
    : TVekNsk(engine, std::move(cacheFolder))
{
    ImageIndex = kImageVolume;
    ChildClass = &NskClassOf<TVekNskSubvolume>::Instance();
}

bool TVekNskVolume::CanShowProperties()
{
    return HasNskPropertyWindow(kVolumePropertyWindow);
}

void TVekNskVolume::ShowProperties()
{
    std::vector<std::uint8_t> buffer(kVolumePropertiesReplySize, 0);
    // The volume's caption goes into the 10 bytes after the 22-byte header, so the request is 22 +
    // 10 = 32 bytes, kVolumePropertiesRequestSize; the reply may then fill the 66-byte buffer.
    PutFixedText(buffer, kHostHeaderSize, 10, Caption);
    ShowHostProperties(*this, kVolumePropertyWindow, kMsgVolumeProperties,
                       ExtractNodeName(FullName), buffer, kVolumePropertiesRequestSize);
}

void TVekNskVolume::LoadChildren()
{
    if (!StartLoading(*this))
        return;
    // The request names the volume; an empty caption would ask for the volumes instead.
    if (Caption.empty())
        return;
    // With sort false, the subvolumes keep the order in which the host sent them.
    LoadNamePages(*this, kMsgSubvolumes, Caption, false);
}

void TVekNskVolume::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
    columns.AddColumn("Subvolume", 162, ColumnAlignment::Left);
}

TVekNskSubvolume::TVekNskSubvolume(NskEngine* engine)
    : TVekNskSubvolume(engine, NskCacheFolder(engine))
{}

TVekNskSubvolume::TVekNskSubvolume(NskEngine* engine, NskFolder cacheFolder)
    : TVekNsk(engine, std::move(cacheFolder))
{
    ImageIndex = kImageSubvolume;
    ChildClass = &NskClassOf<TVekNskFile>::Instance();
}

void TVekNskSubvolume::LoadChildren()
{
    if (!StartLoading(*this))
        return;
    const common::BusyPeriod busy(Engine->Busy());
    std::vector<std::uint8_t> buffer(sizeof(TFilePageReply), 0);
    const std::string target = ExtractNodeName(FullName);
    const std::string volume = ExtractVolumeName(FullName);
    Continuation sent{};
    // One name buffer for every child's full name, so a page does not build two strings a file.
    std::string childName = FullName + ".";
    const std::size_t stem = childName.size();
    try {
        for (;;) {
            std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
            // The request names the volume, the subvolume (this node's caption) and
            // FileCodeFilter, and continues from `sent`.
            BuildFilePageRequest(buffer, sent, FileCodeFilter, volume, Caption);
            const NskReply reply = Request(*Engine, buffer, kMsgFiles, target, true, buffer.size(),
                                           sizeof(TFilePageRequest), buffer.size());
            if (!reply.ok)
                break;
            const FilePage page = ReadFilePage(std::span(buffer).first(reply.received));
            if (page.cut) {
                ShowCutPage(Engine->Messages());
                break;
            }
            for (const FileEntry& entry : page.files) {
                // childName is cut back to `stem` before each file, so it holds the parent's full
                // name, a point and the entry's name.
                childName.resize(stem);
                childName += entry.name;
                // The attribute bytes that came with the entry are copied into the child; when
                // they make a whole record, HasRecord sends no 6008 for that file. A null child
                // from AddChild gets nothing.
                TVekNsk* child = AddChild(entry.name, childName);
                if (child != nullptr)
                    child->Attributes.assign(entry.attributes.begin(), entry.attributes.end());
            }
            // Unlike the name pages, file lists are neither cached nor sorted here, and after a
            // swallowed exception the files that arrived stay.
            if (!page.more || !PageBroughtSomething(page.files.size(), sent, page.continuation))
                break;
            sent = page.continuation;
        }
    } catch (...) {
    }
}

void TVekNskSubvolume::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
    // A Name column, then seven detail columns in the order GetColumnText numbers them 0 to 6.
    columns.AddColumn("Name", 86, ColumnAlignment::Left);
    columns.AddColumn("Code", 40, ColumnAlignment::Left);
    columns.AddColumn("EOF", 69, ColumnAlignment::Right);
    columns.AddColumn("Last Modified", 134, ColumnAlignment::Left);
    columns.AddColumn("Owner", 61, ColumnAlignment::Left);
    columns.AddColumn("RWEP", 46, ColumnAlignment::Left);
    columns.AddColumn("PExt", 40, ColumnAlignment::Left);
    columns.AddColumn("SExt", 40, ColumnAlignment::Left);
}

TVekNskFile::TVekNskFile(NskEngine* engine) : TVekNskFile(engine, NskCacheFolder(engine)) {}

TVekNskFile::TVekNskFile(NskEngine* engine, NskFolder cacheFolder)
    : TVekNsk(engine, std::move(cacheFolder))
{
    ImageIndex = kImageFile;
    // Seven detail columns, the ones GetColumnText and GetSortKey number 0 to 6.
    DetailCount = 7;
}

TVekNskFile::~TVekNskFile()
{
    // Only a file the node owns, set through DownloadToFile with owns, is removed; a failed
    // removal is ignored.
    if (FileDetail.OwnsLocalFile && !FileDetail.LocalFile.empty()) {
        std::error_code ignored;
        std::filesystem::remove(FileDetail.LocalFile, ignored);
    }
}

bool TVekNskFile::HasRecord()
{
    // A missing or wrong-sized record is fetched again on each call, so while 6008 keeps failing,
    // every column text, sort key or name asks the host once more.
    return Attributes.size() == kFileAttributesSize || FetchAttributes();
}

std::string TVekNskFile::GetColumnText(int column)
{
    if (column < 0 || column > 6 || !HasRecord())
        return {};
    const FileAttributesView record(Attributes);
    switch (column) {
    case 0:
        return Decimal(record.FileCode());
    case 1:
        // The end-of-file size, with the locale's digit grouping.
        return common::ToStdString(QLocale().toString(static_cast<qlonglong>(record.Eof())));
    case 2:
        return FormatJulianTimestamp("dd-mmm-yyyy hh:nn", record.ModifiedTime());
    case 3:
        return FormatOwnerId(record.Owner());
    case 4:
        return record.Vector();
    case 5:
        return Decimal(record.PrimaryExtent());
    default:
        return Decimal(record.SecondaryExtent());
    }
}

std::optional<std::int64_t> TVekNskFile::GetSortKey(int column)
{
    // Column 4, RWEP, is text and has no numeric key; without a record no column has a key.
    if (column < 0 || column > 6 || column == 4 || !HasRecord())
        return std::nullopt;
    const FileAttributesView record(Attributes);
    switch (column) {
    case 0:
        return record.FileCode();
    case 1:
        return record.Eof();
    case 2:
        return record.ModifiedTime();
    case 3:
        return record.Owner();
    case 5:
        return record.PrimaryExtent();
    default:
        return record.SecondaryExtent();
    }
}

bool TVekNskFile::CanDelete()
{
    return true;
}

bool TVekNskFile::CanRename()
{
    return true;
}

bool TVekNskFile::CanShowProperties()
{
    return HasNskPropertyWindow(kFilePropertyWindow);
}

bool TVekNskFile::CanOpen()
{
    return true;
}

bool TVekNskFile::CanMail()
{
    // Mail is offered only for a file whose record gives file code 101; finding the code out may
    // fetch the record.
    return Engine != nullptr && Engine->MailAvailable() && HasRecord() &&
           FileAttributesView(Attributes).FileCode() == 101;
}

bool TVekNskFile::CanCopy()
{
    return HasRecord() && FileAttributesView(Attributes).FileCode() == 101;
}

void TVekNskFile::ShowProperties()
{
    // The window gets no reply bytes; it has the node itself.
    ShowNskPropertyWindow(kFilePropertyWindow, *this, {});
}

void TVekNskFile::LoadChildren()
{
    TVekNsk::LoadChildren();
}

void TVekNskFile::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
}

bool TVekNskFile::FetchAttributes()
{
    // The record is cleared first, so a failed fetch leaves no old record behind.
    Attributes.clear();
    if (Engine == nullptr)
        return false;
    const common::BusyPeriod busy(Engine->Busy());
    try {
        // The request is the longer of the two.
        std::vector<std::uint8_t> buffer(sizeof(TFileAttributesRequest), 0);
        BuildFileAttributesRequest(buffer, FullName);
        // The host's errors are not shown, but a cut reply still shows its box through Request,
        // and ok needs the whole reply record.
        const NskReply reply =
            Request(*Engine, buffer, kMsgFileAttributes, ExtractNodeName(FullName), false,
                    sizeof(TFileAttributesReply), sizeof(TFileAttributesRequest),
                    sizeof(TFileAttributesReply));
        if (reply.ok) {
            // ReadFileAttributes may refuse the reply, and Attributes then stays empty.
            if (const auto record = ReadFileAttributes(std::span(buffer).first(reply.received)))
                Attributes.assign(record->begin(), record->end());
        }
    } catch (...) {
        Attributes.clear();
    }
    return Attributes.size() == kFileAttributesSize;
}

std::int64_t TVekNskFile::GetModifiedTime()
{
    return HasRecord() ? FileAttributesView(Attributes).ModifiedTime() : 0;
}

std::string TVekNskFile::GetWindowsFileName()
{
    // substr(1) drops the leading backslash; without a record no file code is added, so
    // "\N1.$DATA.SUB.LOGFILE" gives "N1.$DATA.SUB.LOGFILE".
    std::string name = FullName.empty() ? std::string() : FullName.substr(1);
    if (HasRecord())
        name += "." + Decimal(FileAttributesView(Attributes).FileCode());
    return name;
}

bool TVekNskFile::DownloadToFile(const std::filesystem::path& path, bool owns, std::uint64_t cap,
                                 TransferProgress* progress)
{
    if (Engine == nullptr)
        return false;
    const common::BusyPeriod busy(Engine->Busy());
    // Ownership and the local path are recorded before the read; without owns the path is cleared,
    // so the destructor removes nothing.
    FileDetail.OwnsLocalFile = owns;
    FileDetail.LocalFile = owns ? path.string() : std::string();
    try {
        // Written aside and put in place only when every page came: a failed read leaves the
        // file as it was, never a part of the contents.
        const std::uint64_t limit =
            std::min(HasRecord() ? DownloadLimit(Attributes) : kMaxDownload, cap);
        QSaveFile file(common::ToQString(path.string()));
        // QSaveFile writes beside path; cancelWriting discards that file, and commit puts it in
        // place, its result being this function's.
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (!DownloadNskFile(*Engine, FullName, FileDetail, file, TextForm, kMsgReadFile, limit,
                             progress)) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    } catch (...) {
        return false;
    }
}

TVekNskLocationRoot::TVekNskLocationRoot(NskEngine* engine, std::string caption, int image,
                                         std::string column)
    : TVekNsk(engine), column_(std::move(column))
{
    Caption = std::move(caption);
    ImageIndex = image;
}

void TVekNskLocationRoot::LoadChildren()
{
    // Only the base's loader runs, so these roots get no children of their own.
    TVekNsk::LoadChildren();
}

void TVekNskLocationRoot::SetupColumns(NskColumnSink& columns)
{
    TVekNsk::SetupColumns(columns);
    // One column, with the heading the subclass passed in.
    columns.AddColumn(column_, 162, ColumnAlignment::Left);
}

// Caption "Favourites", with one column headed "File".
TVekNskFavourites::TVekNskFavourites(NskEngine* engine)
    : TVekNskLocationRoot(engine, "Favourites", kImageFavourites, "File")
{}

// Caption "History", with one column headed "Locations".
TVekNskHistory::TVekNskHistory(NskEngine* engine)
    : TVekNskLocationRoot(engine, "History", kImageHistory, "Locations")
{}

} // namespace vek::nsk
