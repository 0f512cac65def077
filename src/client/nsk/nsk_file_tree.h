// The file side of the NonStop object tree: the root "NSK Neighborhood", its systems, their
// volumes, the volumes' subvolumes and the Guardian files in them. Children load from the host
// a page at a time when a node is first opened; the volumes and subvolumes of a node opened once
// come from the path cache until the node is refreshed.
#pragma once

#include "client/nsk/file_transfer.h"
#include "client/nsk/vek_nsk.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vek::nsk {

// Pictures of the Guardian dialogs' small image list.
enum NskImage : int {
    kImageNeighborhood = 0,
    kImageSystem = 1,
    kImageVolume = 2,
    kImageSubvolume = 3,
    kImageFile = 4,
    kImageHistory = 11,
    kImageFavourites = 12,
};

// Names under which the windows register the file side's property windows.
inline constexpr std::string_view kSystemPropertyWindow = "TfrmVekNskSystemPrpty";
inline constexpr std::string_view kVolumePropertyWindow = "TfrmVekNskVolumePrpty";
inline constexpr std::string_view kFilePropertyWindow = "TfrmVekNskFilePrpty";

inline constexpr std::uint16_t kMsgSystemProperties = 6031;
inline constexpr std::uint16_t kMsgVolumeProperties = 6006;
inline constexpr std::size_t kSystemPropertiesReplySize = 142;
inline constexpr std::size_t kVolumePropertiesRequestSize = 32;
inline constexpr std::size_t kVolumePropertiesReplySize = 66;

class TVekNskMyFiles : public TVekNsk {
public:
    explicit TVekNskMyFiles(NskEngine* engine);
    void LoadChildren() override; // 6002, sorted
    void SetupColumns(NskColumnSink& columns) override;
};

class TVekNskSystem : public TVekNsk {
public:
    explicit TVekNskSystem(NskEngine* engine);
    TVekNskSystem(NskEngine* engine, NskFolder cacheFolder);
    bool CanShowProperties() override;
    void ShowProperties() override; // 6031
    void LoadChildren() override;   // the path cache, else 6003 pages, sorted
    void SetupColumns(NskColumnSink& columns) override;
};

class TVekNskVolume : public TVekNsk {
public:
    explicit TVekNskVolume(NskEngine* engine);
    TVekNskVolume(NskEngine* engine, NskFolder cacheFolder);
    bool CanShowProperties() override;
    void ShowProperties() override; // 6006
    void LoadChildren() override;   // the path cache, else 6004 pages
    void SetupColumns(NskColumnSink& columns) override;
};

class TVekNskSubvolume : public TVekNsk {
public:
    explicit TVekNskSubvolume(NskEngine* engine);
    TVekNskSubvolume(NskEngine* engine, NskFolder cacheFolder);
    void LoadChildren() override; // 6021 pages with FileCodeFilter
    void SetupColumns(NskColumnSink& columns) override;

    std::int16_t FileCodeFilter = 101; // -1: every file
};

class TVekNskFile : public TVekNsk {
public:
    explicit TVekNskFile(NskEngine* engine);
    TVekNskFile(NskEngine* engine, NskFolder cacheFolder);
    // Removes the local copy when the node owns it.
    ~TVekNskFile() override;

    // Code, EOF, Last Modified, Owner, RWEP, PExt, SExt; empty without an attribute record.
    std::string GetColumnText(int column) override;
    // Code, EOF, Last Modified, Owner, PExt and SExt by their values.
    std::optional<std::int64_t> GetSortKey(int column) override;
    bool CanDelete() override;
    bool CanRename() override;
    bool CanShowProperties() override;
    bool CanOpen() override;
    bool CanMail() override;
    bool CanCopy() override;
    bool Delete() override;                            // 6013
    bool Rename(std::string_view newCaption) override; // 6015
    void ShowProperties() override;
    void Mail() override;
    void Copy() override;
    void LoadChildren() override;
    void SetupColumns(NskColumnSink& columns) override;

    // Asks the host for the attribute record (6008, errors not shown); true when it came.
    bool FetchAttributes();
    // The record's modification time, fetched when missing; 0 without a record.
    std::int64_t GetModifiedTime();
    // The full name without its backslash, a point and the file code when the record is known
    // ("\N1.$DATA.SUB.LOGFILE" with code 101 gives "N1.$DATA.SUB.LOGFILE.101").
    std::string GetWindowsFileName();
    // Reads the contents into `path` (replaced only when the whole file arrived); with `owns`
    // the node removes the file when it goes. `cap` lowers the read's limit (a mail's room);
    // `progress` shows it and lets the user stop it.
    bool DownloadToFile(const std::filesystem::path& path, bool owns,
                        std::uint64_t cap = kMaxDownload, TransferProgress* progress = nullptr);

    // 6018: the four security codes and the vector's letters the record then takes.
    bool SetSecurity(std::uint16_t read, std::uint16_t write, std::uint16_t execute,
                     std::uint16_t purge, std::string_view vector);
    // 6019: sets or clears the program-id flag.
    bool SetProgId(bool set);
    // 34, then 6020: the owner typed as a user, alias or numbers; on success `owner` reads
    // "group,user".
    bool ChangeOwner(std::string& owner);

    TVekNskFileDetail FileDetail;
    bool TextForm = false;

private:
    bool HasRecord(); // the record, fetched when missing
};

// The roots of the Guardian dialog's favourite and recent locations. Nothing makes them yet
// (the dialog's buttons for them stay hidden), so they load no children of their own; each
// shows one column.
class TVekNskLocationRoot : public TVekNsk {
public:
    void LoadChildren() override;
    void SetupColumns(NskColumnSink& columns) override;

protected:
    TVekNskLocationRoot(NskEngine* engine, std::string caption, int image, std::string column);

private:
    std::string column_;
};

class TVekNskFavourites : public TVekNskLocationRoot {
public:
    explicit TVekNskFavourites(NskEngine* engine);
};

class TVekNskHistory : public TVekNskLocationRoot {
public:
    explicit TVekNskHistory(NskEngine* engine);
};

} // namespace vek::nsk
