// The product window's logic; see catalog_product.h.
#include "client/catalog/catalog_product.h"

#include "common/bridge/qt_text.h"
#include "common/text/html_format.h"
#include "common/window/message_service.h"
#include "platform/text/byte_order.h"

#include <algorithm>
#include <cstring>

namespace vek::catalog {

namespace {

// Help contexts of the General and Global pages, used only when the mode is Global; in Entry mode
// PageHelpContext returns its own numbers for the General and Configuration pages.
constexpr int kGlobalGeneralHelp = 5559;
constexpr int kGlobalEditHelp = 5560;
// PrintPages cuts the exported text into pages of this many lines; for example, 120 lines make
// pages of 55, 55 and 10 lines.
constexpr int kPrintLinesPerPage = 55;
// ReadCatalogGlobals cuts this many characters off the front of each global name, and
// WriteGlobalSettings adds the prefix back, so the grid shows names without it.
constexpr std::string_view kGlobalPrefix = "VEKGLOBAL_";
// AsText joins lines with this line end and PrintPages splits on the same one, so the two must
// stay the same string.
const QString kProductTextLineEnd = QStringLiteral("\r\n");

using common::FromHostText;
using common::ToHostText;

// Goes through std::string because HtmlEscape works on standard strings; AsHtml and GridAsHtml
// escape each caption, name, data and memo line this way.
std::string Html(const QString& text)
{
    return common::HtmlEscape(text.toStdString());
}

// A comment line of a configuration file: its first character after leading blanks.
bool IsCommentLine(std::string_view line)
{
    // An empty or all-blank line finds no character and is not a comment; "  # x" is one, because
    // its first non-blank character is '#'.
    const std::size_t at = line.find_first_not_of(" \t");
    return at != std::string_view::npos &&
           std::string_view("#=*!").find(line[at]) != std::string_view::npos;
}

bool HostCanKeep(const QString& text)
{
    // Passes only if every character code is at most 0xFF; an empty text passes.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

} // namespace

// The length checks run on the untrimmed name and data before anything else, so an over-long name
// of blanks is refused for length, not for being empty; the refusal's flag is true only for the
// two data-value refusals.
std::optional<EntryRefusal> CheckCatalogEntry(const QString& name, const QString& data)
{
    if (name.size() > kMaxEntryName)
        return EntryRefusal{"Name value is too long.  Please shorten it to " +
                                std::to_string(kMaxEntryName) + " characters or less.",
                            false};
    if (data.size() > kMaxEntryData)
        return EntryRefusal{"Data value is too long.  Please shorten it to " +
                                std::to_string(kMaxEntryData) + " characters or less.",
                            true};
    // Only the empty, "=" and comment checks use the trimmed name.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return EntryRefusal{"Name value is empty.  Please enter a name.", false};
    if (trimmed.contains(QLatin1Char('=')))
        return EntryRefusal{"Name value contains \"=\".  Please remove it from the name.", false};
    // By now the trimmed name has no leading blank and no '=', so only '#', '*' or '!' can reach
    // here, and trimmed[0] is that character.
    if (IsCommentLine(ToHostText(trimmed)))
        return EntryRefusal{"Name value starts with \"" + std::string(1, trimmed[0].toLatin1()) +
                                "\", which marks a comment.  Please begin it with another "
                                "character.",
                            false};
    if (!HostCanKeep(name))
        return EntryRefusal{"Name value holds characters the host cannot store.  Please "
                            "remove them.",
                            false};
    if (!HostCanKeep(data))
        return EntryRefusal{"Data value holds characters the host cannot store.  Please "
                            "remove them.",
                            true};
    return std::nullopt;
}

CatalogProduct::CatalogProduct(nsk::NskEngine& engine, common::window::PropertySheet& sheet)
    : engine_(engine), sheet_(sheet)
{
    // The sheet's Apply and Ok run Write through this callback, so a failed write also makes the
    // sheet's Apply or Ok fail.
    sheet_.OnApply = [this] { return Write(); };
}

void CatalogProduct::LoadProductProperties(ProductMode mode, const CatalogRecords* records,
                                           const QString& file, const QString& system)
{
    mode_ = mode;
    system_ = system;
    // Both grids, the memo, the comment lines, the stamp and the modified flag are cleared, so a
    // reused object keeps nothing from the previous entry or file.
    general_.ResetGrid();
    config_.ResetGrid();
    memo_.clear();
    comments_.clear();
    stamp_ = {};
    sheet_.SetModified(false);
    // Entry mode starts read-only and stays so unless a _CONFIG record names a file that reads
    // back with a non-zero stamp; the Config page is then hidden.
    if (mode == ProductMode::Entry) {
        readOnly_ = true;
        gatewayVisible_ = false;
        for (const std::string& record : records ? *records : CatalogRecords{}) {
            QString name;
            QString data;
            // The first 10 bytes of each record are skipped before the name=value split; the min
            // keeps a record shorter than 10 bytes from going out of range.
            SplitNameValue(FromHostText(std::string_view(record).substr(
                               std::min<std::size_t>(10, record.size()))),
                           name, data);
            if (name.contains(QStringLiteral("POLICY")))
                continue;
            general_.AddGridRow(name, data);
            // A _CONFIG record's value names the configuration file, which is read into the config
            // grid with errors shown; its stamp is kept for the later write.
            if (record.find("_CONFIG=") != std::string::npos) {
                configFile_ = data;
                stamp_ = ReadHostFilePages(HostFileTarget::ConfigGrid, system, true, 0, data);
                readOnly_ = IsZeroStamp(stamp_);
            } else if (record.find("_SUBVOLUME=") != std::string::npos) {
                // For example, a value "X" gives the gateway file "X.GWCONF", read into the memo
                // quietly in read mode 1; the Gateway page shows only if that read returns a
                // non-zero stamp.
                gatewayFile_ = data + QStringLiteral(".GWCONF");
                gatewayVisible_ = !IsZeroStamp(
                    ReadHostFilePages(HostFileTarget::Memo, system, false, 1, gatewayFile_));
            }
        }
        general_.SetCurrent(0);
        return;
    }
    readOnly_ = false;
    gatewayVisible_ = false;
    // Global mode is editable, and the file written is "system.file", e.g. "S.F" for system "S"
    // and file "F".
    configFile_ = system + QLatin1Char('.') + file;
    const QString currentId = ReadCatalogGlobals(file);
    general_.AddGridRow(QStringLiteral("CATALOG"), configFile_);
    for (const std::string& record : records ? *records : CatalogRecords{})
        if (const std::size_t at = record.find("CREATION="); at != std::string::npos)
            general_.AddGridRow(QStringLiteral("CREATION"), FromHostText(record.substr(at + 9)));
    general_.AddGridRow(QStringLiteral("CURRENT PRODUCT ID"), currentId);
    general_.SetCurrent(0);
}

bool CatalogProduct::PageVisible(ProductPage page) const
{
    switch (page) {
    case ProductPage::General:
        return true;
    case ProductPage::Config:
        // Config is hidden only when read-only, which never holds in Global mode.
        return !readOnly_;
    case ProductPage::Gateway:
        return mode_ == ProductMode::Entry && gatewayVisible_;
    }
    // Reached only for a value outside the enum.
    return false;
}

QString CatalogProduct::PageCaption(ProductPage page) const
{
    switch (page) {
    case ProductPage::General:
        return QStringLiteral("General");
    case ProductPage::Config:
        return mode_ == ProductMode::Global ? QStringLiteral("Global")
                                            : QStringLiteral("Configuration");
    case ProductPage::Gateway:
        return QStringLiteral("Gateway");
    }
    return {};
}

int CatalogProduct::PageHelpContext(ProductPage page) const
{
    const bool global = mode_ == ProductMode::Global;
    switch (page) {
    case ProductPage::General:
        return global ? kGlobalGeneralHelp : 5551;
    case ProductPage::Config:
        return global ? kGlobalEditHelp : 5552;
    case ProductPage::Gateway:
        return 5554;
    }
    return kProductHelpContext;
}

void CatalogProduct::Add(const QString& name, const QString& data)
{
    config_.AddGridRow(name, data);
    sheet_.SetModified(true);
}

void CatalogProduct::Modify(int row, const QString& data)
{
    // Hidden rows can be neither changed nor deleted, and neither attempt marks the sheet
    // modified.
    if (config_.IsHidden(row))
        return;
    config_.SetData(row, data);
    sheet_.SetModified(true);
}

void CatalogProduct::Delete(int row)
{
    if (config_.IsHidden(row))
        return;
    config_.DeleteGridRow(row);
    sheet_.SetModified(true);
}

bool CatalogProduct::Write()
{
    // A read-only product writes nothing and reports success, so Apply and Ok on a read-only entry
    // never reach the host.
    return readOnly_ ||
           (mode_ == ProductMode::Global ? WriteGlobalSettings() : WriteConfiguration());
}

bool CatalogProduct::Apply()
{
    return sheet_.Apply();
}

bool CatalogProduct::Ok()
{
    // With the Config page hidden, Ok succeeds without the sheet, so nothing is written.
    return !PageVisible(ProductPage::Config) || sheet_.Ok();
}

// Reads up to kMaxPages pages, each request carrying the continuation bytes of the previous reply;
// the stamp comes from the first page, and a cut reply or an unusable line count returns a zero
// stamp, while another failed request keeps the stamp of the pages already read.
HostStamp CatalogProduct::ReadHostFilePages(HostFileTarget target, const QString& node,
                                            bool showErrors, int readMode, const QString& fileName)
{
    using Request = THostFileReadRequest;
    using Reply = THostFileReadReply;
    const common::BusyPeriod busy(engine_.Busy());
    HostStamp stamp{};
    // The reply is read back from this same buffer, so it is sized for the larger of request and
    // reply.
    std::vector<std::uint8_t> buffer(std::max(sizeof(Request), sizeof(Reply)), 0);
    std::array<std::uint8_t, 2> continuation{};
    const std::string host = ToHostText(node);
    for (std::size_t page = 0; page < kMaxPages; ++page) {
        // Zeroed on each page so no bytes of the last reply end up in the next request's fields.
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
        platform::PutBe16(buffer, offsetof(Request, linesWanted), kHostFilePageLines);
        platform::PutBe16(buffer, offsetof(Request, readMode),
                          static_cast<std::uint16_t>(readMode));
        std::copy(continuation.begin(), continuation.end(),
                  buffer.begin() + offsetof(Request, continuation));
        PutText(buffer, offsetof(Request, fileName), sizeof(Request::fileName),
                ToHostText(fileName));
        // A page comes at its full size, whatever its count.
        const nsk::NskReply reply =
            nsk::Request(engine_, buffer, kMsgHostFileRead, host, showErrors, sizeof(Reply),
                         sizeof(Request), sizeof(Reply));
        if (!reply.ok) {
            if (reply.cut)
                stamp = {}; // a part of the file is no ground for writing it back
            break;
        }
        // No value from PageLines is handled as a cut page: the message shows only when errors are
        // wanted, and the zero stamp keeps the partial file from being written back.
        const std::optional<std::size_t> lines = PageLines(
            buffer, reply, offsetof(Reply, lineCount), kHostFilePageLines, offsetof(Reply, lines));
        if (!lines) {
            if (showErrors)
                nsk::ShowCutPage(engine_.Messages());
            stamp = {};
            break;
        }
        if (page == 0)
            std::copy_n(buffer.begin() + offsetof(Reply, stamp), stamp.size(), stamp.begin());
        std::copy_n(buffer.begin() + offsetof(Reply, continuation), continuation.size(),
                    continuation.begin());
        const std::size_t count = *lines;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string line = LineText(buffer, offsetof(Reply, lines) + i * kLineSize);
            // The memo keeps every line as it comes, comment lines included; the config grid sends
            // comment lines to comments_ as host text for the write-back and drops lines whose
            // name and data are both empty.
            if (target == HostFileTarget::Memo) {
                memo_.push_back(FromHostText(line));
                continue;
            }
            if (IsCommentLine(line)) {
                comments_.push_back(line);
                continue;
            }
            QString name;
            QString data;
            SplitNameValue(FromHostText(line), name, data);
            if (!name.isEmpty() || !data.isEmpty())
                config_.AddGridRow(name, data);
        }
        // A page of nothing that says more would come back the same for ever.
        if (platform::GetBe16(buffer, offsetof(Reply, morePages)) == 0 || count == 0)
            break;
    }
    // Set even when the target is the memo.
    config_.SetCurrent(0);
    return stamp;
}

bool CatalogProduct::AskOverwrite()
{
    const auto answer =
        engine_.Messages().Show("Warning", kOverwriteQuestion, common::MessageIcon::Warning,
                                common::MessageButtons::YesNoDefaultNo);
    return answer == common::MessageAnswer::Yes;
}

// Sends the lines in pages of kHostFilePageLines; for example, 2P+3 lines with P lines per page go
// as P, P and 3. An empty list still sends one page of zero lines. moreFollows is 0 only on the
// last page of the final pass, so two calls that share the continuation and overwrite flag make
// one file.
bool CatalogProduct::WriteHostFilePages(const std::vector<std::string>& lines, bool finalPass,
                                        std::array<std::uint8_t, 2>& continuation, bool& overwrite)
{
    using Request = THostFileWriteRequest;
    using Reply = THostFileWriteReply;
    std::vector<std::uint8_t> buffer(std::max(sizeof(Request), sizeof(Reply)), 0);
    const std::string host = ToHostText(system_);
    std::size_t next = 0;
    bool last = false;
    while (!last) {
        const std::size_t left = lines.size() - next;
        const std::size_t take = left > kHostFilePageLines ? kHostFilePageLines : left;
        last = left <= kHostFilePageLines;
        bool sent = false;
        while (!sent) {
            std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
            platform::PutBe16(buffer, offsetof(Request, moreFollows), last && finalPass ? 0 : 1);
            std::copy(continuation.begin(), continuation.end(),
                      buffer.begin() + offsetof(Request, continuation));
            platform::PutBe16(buffer, offsetof(Request, lineCount),
                              static_cast<std::uint16_t>(take));
            // The no-check marker is the byte pair 01 00, not a big-endian 1.
            if (overwrite)
                buffer[offsetof(Request, checkMarker)] = 1;
            else
                std::copy(stamp_.begin(), stamp_.end(), buffer.begin() + offsetof(Request, stamp));
            PutText(buffer, offsetof(Request, fileName), sizeof(Request::fileName),
                    ToHostText(configFile_));
            for (std::size_t i = 0; i < take; ++i)
                PutText(buffer, offsetof(Request, lines) + i * kLineSize, kLineSize,
                        lines[next + i]);
            if (!nsk::Request(engine_, buffer, kMsgHostFileWrite, host, true, sizeof(Reply),
                              sizeof(Request), sizeof(Reply))
                     .ok)
                return false;
            // A changed file is asked about; Yes resends the same page with the marker and without
            // the stamp, and No ends the write with failure.
            if (buffer[offsetof(Reply, changed)] != 0) {
                if (!AskOverwrite())
                    return false;
                overwrite = true;
                continue;
            }
            sent = true;
        }
        if (last)
            std::copy_n(buffer.begin() + offsetof(Reply, stamp), stamp_.size(), stamp_.begin());
        std::copy_n(buffer.begin() + offsetof(Reply, continuation), continuation.size(),
                    continuation.begin());
        next += take;
    }
    return true;
}

bool CatalogProduct::WriteConfiguration()
{
    const common::BusyPeriod busy(engine_.Busy());
    std::array<std::uint8_t, 2> continuation{};
    bool overwrite = false;
    // Comment lines go first and name=data lines after, so the rewritten file has all its comments
    // ahead of the data, wherever they stood when read; with no rows the data pass sends one empty
    // final page.
    if (!WriteHostFilePages(comments_, false, continuation, overwrite))
        return false;
    std::vector<std::string> lines;
    for (const GridRow& row : config_.DataRows())
        lines.push_back(ToHostText(row.name + QLatin1Char('=') + row.data));
    return WriteHostFilePages(lines, true, continuation, overwrite);
}

QString CatalogProduct::ReadCatalogGlobals(const QString& file)
{
    // The config grid holds the globals in Global mode, so it is emptied before they are read.
    config_.ResetGrid();
    const CatalogPages pages = ReadCatalogGlobalPages(
        engine_, ToHostText(system_), ToHostText(system_ + QLatin1Char('.') + file));
    for (const std::string& line : pages.lines) {
        QString name;
        QString data;
        SplitNameValue(FromHostText(line), name, data);
        // For example, "VEKGLOBAL_PATH" shows as "PATH"; the cut is by length, whatever the name
        // starts with.
        config_.AddGridRow(name.mid(static_cast<qsizetype>(kGlobalPrefix.size())), data);
    }
    config_.SetCurrent(0);
    return FromHostText(pages.defaultId);
}

// Globals go without a stamp check; laterPage is 0 only on the first page and morePages 0 only on
// the last, so an empty grid sends one page that is both.
bool CatalogProduct::WriteGlobalSettings()
{
    using Request = TCatalogGlobalWrite;
    const common::BusyPeriod busy(engine_.Busy());
    std::vector<std::string> lines;
    for (const GridRow& row : config_.DataRows())
        lines.push_back(std::string(kGlobalPrefix) +
                        ToHostText(row.name + QLatin1Char('=') + row.data));
    std::vector<std::uint8_t> buffer(sizeof(Request), 0);
    const std::string host = ToHostText(system_);
    std::size_t next = 0;
    for (bool first = true, last = false; !last; first = false) {
        const std::size_t left = lines.size() - next;
        last = left <= kCatalogPageLines;
        const std::size_t take = last ? left : kCatalogPageLines;
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
        platform::PutBe16(buffer, offsetof(Request, morePages), last ? 0 : 1);
        platform::PutBe16(buffer, offsetof(Request, laterPage), first ? 0 : 1);
        platform::PutBe16(buffer, offsetof(Request, lineCount), static_cast<std::uint16_t>(take));
        PutText(buffer, offsetof(Request, fileName), sizeof(Request::fileName),
                ToHostText(configFile_));
        for (std::size_t i = 0; i < take; ++i)
            PutText(buffer, offsetof(Request, lines) + i * kLineSize, kLineSize, lines[next + i]);
        const nsk::NskReply reply = engine_.Send(buffer, kMsgCatalogGlobalWrite, host, true,
                                                 session::kHostHeaderSize, sizeof(Request));
        if (!reply.ok) {
            // Whether the host took the globals is unknown: never a quiet failure.
            if (reply.wrongReply)
                common::ShowMessage(engine_.Messages(), common::MessageIcon::Error,
                                    session::kWrongReplyText);
            return false;
        }
        next += take;
    }
    return true;
}

const ProductGrid& CatalogProduct::GridOf(ProductPage page) const
{
    // Any page but General gets the config grid; AsText and AsHtml show the Gateway page from the
    // memo, not from here.
    return page == ProductPage::General ? general_ : config_;
}

QString CatalogProduct::GridAsText(ProductPage page) const
{
    // For example, the General page starts with three line ends, "GENERAL" and two more line ends
    // before its name=data lines.
    QString text = kProductTextLineEnd + kProductTextLineEnd + kProductTextLineEnd +
                   PageCaption(page).toUpper() + kProductTextLineEnd + kProductTextLineEnd;
    for (const GridRow& row : GridOf(page).DataRows())
        text += row.name + QLatin1Char('=') + row.data + kProductTextLineEnd;
    return text;
}

QString CatalogProduct::AsText() const
{
    // Starts with the public caption; pages that PageVisible hides are left out.
    QString text = caption;
    for (ProductPage page : {ProductPage::General, ProductPage::Config})
        if (PageVisible(page))
            text += GridAsText(page);
    if (PageVisible(ProductPage::Gateway)) {
        text += kProductTextLineEnd + kProductTextLineEnd + kProductTextLineEnd +
                PageCaption(ProductPage::Gateway).toUpper() + kProductTextLineEnd +
                kProductTextLineEnd;
        for (const QString& line : memo_)
            text += line + kProductTextLineEnd;
    }
    return text;
}

QString CatalogProduct::GridAsHtml(ProductPage page) const
{
    std::string html = "<table border=\"1\" width=\"100%\" cellpadding=\"3\">\r\n";
    html += "<tr>\r\n<th width=\"100%\" colspan=\"2\" bgcolor=\"#C0C0C0\">\r\n" +
            Html(PageCaption(page).toUpper()) + "\r\n</th>\r\n</tr>\r\n";
    int n = 0;
    for (const GridRow& row : GridOf(page).DataRows()) {
        // n becomes 1 on the first row, so rows alternate cyan, white, cyan…, and both cells of a
        // row share the colour.
        const std::string start = std::string("<th nowrap ") +
                                  (++n % 2 == 1 ? "bgcolor=\"#00FFFF\"" : "bgcolor=\"#FFFFFF\"") +
                                  " width=\"50%\" align=\"left\">\r\n";
        html += "<tr>\r\n";
        html += start;
        html += Html(row.name);
        html += "\r\n</th>\r\n";
        html += start;
        html += Html(row.data);
        html += "\r\n</th>\r\n</tr>\r\n";
    }
    html += "</table><br>\r\n";
    return QString::fromStdString(html);
}

QString CatalogProduct::AsHtml() const
{
    std::string html = "<h3>\r\n" + Html(caption) + "\r\n</h3>\r\n";
    QString out = QString::fromStdString(html);
    for (ProductPage page : {ProductPage::General, ProductPage::Config})
        if (PageVisible(page))
            out += GridAsHtml(page);
    if (PageVisible(ProductPage::Gateway)) {
        // The gateway table has one column, one row per memo line.
        html = "<table border=\"1\" width=\"100%\" cellpadding=\"3\">\r\n"
               "<tr>\r\n<th width=\"100%\" bgcolor=\"#C0C0C0\">\r\n" +
               Html(PageCaption(ProductPage::Gateway).toUpper()) + "\r\n</th>\r\n</tr>\r\n";
        for (const QString& line : memo_)
            html += "<tr>\r\n<th nowrap width=\"50%\" align=\"left\">\r\n" + Html(line) +
                    "\r\n</th>\r\n</tr>\r\n";
        html += "</table><br>\r\n";
        out += QString::fromStdString(html);
    }
    return out;
}

std::vector<QString> CatalogProduct::PrintPages() const
{
    QStringList lines = AsText().split(kProductTextLineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the text's last line end starts no line of its own
    std::vector<QString> pages;
    // The "|| pages.empty()" makes an empty text still give one empty page: split gives a single
    // empty line, which the step above removes.
    for (qsizetype at = 0; at < lines.size() || pages.empty(); at += kPrintLinesPerPage)
        pages.push_back(lines.mid(at, kPrintLinesPerPage).join(kProductTextLineEnd));
    return pages;
}

} // namespace vek::catalog
