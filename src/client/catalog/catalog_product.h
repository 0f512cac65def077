// The logic of the catalog's product window. In entry mode it shows one installation entry: its
// records on the General page, the product's configuration file on the host as an editable
// name/data list, the gateway file as text. In global mode it shows a catalog file's global
// settings, editable on the page captioned "Global". Edits go back page by page, the
// configuration file with a check of its host stamp. The window forwards its events here and
// renders what comes back.
#pragma once

#include "client/catalog/catalog_messages.h"
#include "client/catalog/catalog_records.h"
#include "client/catalog/product_grid.h"
#include "client/nsk/nsk_engine.h"
#include "common/window/property_sheet.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace vek::catalog {

inline constexpr const char* kProductCtxLabel = "frmVekCatalogProduct";
inline constexpr int kProductHelpContext = 5551;
inline constexpr int kEntryDialogHelpContext = 5555;
inline constexpr int kMaxEntryName = 50;
inline constexpr int kMaxEntryData = 150;
inline constexpr const char* kOverwriteQuestion =
    "Server configuration has been modified.  Do you want to overwrite the current server "
    "configuration?";

enum class ProductMode { Entry, Global };
enum class ProductPage { General, Config, Gateway };
// Where ReadHostFilePages puts the lines: the Configuration grid or the Gateway page's text.
enum class HostFileTarget { ConfigGrid, Memo };

// The entry dialog's OK: a refusal (the box's text, and whether the focus goes to the data box
// rather than the name box), or nothing when the pair may be taken. Besides the lengths, a
// name that would not come back as written after the file is read again is refused: an empty
// one, one with "=", one that starts as a comment line, one with characters the host cannot
// keep.
struct EntryRefusal {
    std::string text;
    bool focusData = false;
};
std::optional<EntryRefusal> CheckCatalogEntry(const QString& name, const QString& data);

class CatalogProduct {
public:
    // The window's edits mark `sheet` modified; its write is the one Apply and OK run.
    CatalogProduct(nsk::NskEngine& engine, common::window::PropertySheet& sheet);

    // Fills the window; `records` are the entry's records (entry mode) or the catalog file's
    // global records (global mode); `file` is the catalog file's caption, `system` the node of
    // every request. The caller sets the caption and the id text.
    void LoadProductProperties(ProductMode mode, const CatalogRecords* records, const QString& file,
                               const QString& system);

    QString caption;
    QString idText;

    ProductMode Mode() const { return mode_; }
    const ProductGrid& General() const { return general_; }
    const ProductGrid& Config() const { return config_; }
    const std::vector<QString>& GatewayLines() const { return memo_; }
    const std::vector<std::string>& CommentLines() const { return comments_; }
    const HostStamp& Stamp() const { return stamp_; }
    const QString& ConfigFileName() const { return configFile_; }

    bool ReadOnly() const { return readOnly_; }
    bool PageVisible(ProductPage page) const;
    QString PageCaption(ProductPage page) const;
    int PageHelpContext(ProductPage page) const;
    // Apply and OK are hidden in a read-only window, whose Cancel says "Close".
    bool ApplyVisible() const { return !readOnly_; }
    bool ApplyEnabled() const { return sheet_.Modified() && !readOnly_; }
    QString CancelCaption() const
    {
        return readOnly_ ? QStringLiteral("Close") : QStringLiteral("Cancel");
    }
    QString AddCaption() const { return QStringLiteral("Adding: ") + idText; }
    QString ModifyCaption() const { return QStringLiteral("Modifying: ") + idText; }

    // The buttons. Add, Modify and Delete change the editable grid (the last two do nothing on
    // the hidden row); Apply writes it back and is left enabled when the write did not
    // complete; OK applies pending edits first and says whether the window may close.
    void Add(const QString& name, const QString& data);
    void Modify(int row, const QString& data);
    void Delete(int row);
    bool Apply();
    bool Ok();

    // Message 6009 into the target; the host stamp of the first page, zero when it failed.
    HostStamp ReadHostFilePages(HostFileTarget target, const QString& node, bool showErrors,
                                int readMode, const QString& fileName);
    // Message 6011: the kept comment lines, then the grid's rows as "name=data". True when the
    // whole write went through; the stamp then follows the host's.
    bool WriteConfiguration();
    // One pass of that write over `lines`, 50 a page: the last page of the final pass says
    // that no more follows, and the stamp follows the host's after a pass's last page. The
    // continuation word and the agreement to overwrite carry over from pass to pass. False
    // when a page failed or the user would not overwrite a file changed on the host.
    bool WriteHostFilePages(const std::vector<std::string>& lines, bool finalPass,
                            std::array<std::uint8_t, 2>& continuation, bool& overwrite);
    // Message 42 into the editable grid; the reply's default installation id.
    QString ReadCatalogGlobals(const QString& file);
    // Message 24: the editable grid's rows as "VEKGLOBAL_" + name + "=" + data.
    bool WriteGlobalSettings();

    // Copy and print: plain text (CR LF) and HTML with every inserted text escaped.
    QString AsText() const;
    QString AsHtml() const;
    QString GridAsText(ProductPage page) const;
    QString GridAsHtml(ProductPage page) const;
    // The print's pages: the lines of AsText, 55 a page, at least one page.
    std::vector<QString> PrintPages() const;

private:
    const ProductGrid& GridOf(ProductPage page) const;
    bool AskOverwrite();
    bool Write();

    nsk::NskEngine& engine_;
    common::window::PropertySheet& sheet_;
    ProductMode mode_ = ProductMode::Entry;
    QString system_;
    QString configFile_;
    QString gatewayFile_;
    HostStamp stamp_{};
    ProductGrid general_;
    ProductGrid config_;
    std::vector<QString> memo_;
    std::vector<std::string> comments_; // the configuration file's comment lines, as read
    bool readOnly_ = true;
    bool gatewayVisible_ = false;
};

} // namespace vek::catalog
