// Fuzzes the file side's loaders and transfers end to end over a host that answers from the
// input: the list of systems, the paged lists of volumes, subvolumes and files, a file's
// attribute record, and a file's contents read page by page and written chunk by chunk. The
// first byte picks the exchange, the second the answer to the conflict question and the size of
// what is written; then come the replies, each as two bytes of length (big-endian), one byte
// whose lowest bit says whether the request succeeded, and what arrived. When the replies run
// out every request fails. No loader may take more than arrived, nor ask for ever.
#include "client/nsk/file_list_messages.h"
#include "client/nsk/file_transfer.h"
#include "client/nsk/nsk_engine.h"
#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/transfer_messages.h"
#include "common/window/ui/vek_app.h"
#include "platform/text/byte_order.h"

#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace vek;
using namespace vek::nsk;

constexpr std::size_t kReplyEntry = 3; // length (2) and the success flag (1)

class Answers final : public common::MessageService {
public:
    explicit Answers(bool yes) : yes_(yes) {}
    common::MessageAnswer Ask(std::string_view, std::string_view, common::MessageIcon,
                              common::MessageButtons buttons) override
    {
        // A question (the conflict) apart from a box that only tells (a cut reply).
        ++(buttons == common::MessageButtons::Ok ? told : asked);
        return yes_ ? common::MessageAnswer::Yes : common::MessageAnswer::No;
    }
    int asked = 0;
    int told = 0;

private:
    bool yes_;
};

// A host that answers each request with the input's next reply.
class InputHost final : public NskEngine {
public:
    InputHost(std::span<const std::uint8_t> replies, bool yes) : answers(yes), replies_(replies) {}

    NskReply Send(std::span<std::uint8_t> buffer, std::uint16_t, std::string_view, bool,
                  std::size_t replySize, std::size_t requestSize) override
    {
        if (requestSize > buffer.size() || requestSize < kHostHeaderSize)
            std::abort(); // the request must fit the buffer it is sent from
        ++sent;
        const std::size_t room = std::min(replySize, buffer.size());
        std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(room),
                  std::uint8_t{0});
        if (replies_.size() < kReplyEntry)
            return {};
        const std::size_t length = platform::GetBe16(replies_, 0);
        const bool ok = (replies_[2] & 1) != 0;
        replies_ = replies_.subspan(kReplyEntry);
        const std::size_t n = std::min({length, replies_.size(), room});
        std::copy_n(replies_.begin(), n, buffer.begin());
        replies_ = replies_.subspan(n);
        if (!ok)
            return {};
        ++answered;
        received += n;
        return {true, n};
    }
    common::BusyControl& Busy() override { return busy; }
    common::MessageService& Messages() override { return answers; }
    std::string HomeNode() const override { return "\\HOME"; }
    std::filesystem::path DataPath() const override { return {}; } // no path cache
    bool MailAvailable() override { return false; }
    int MailAttachment(const std::filesystem::path&, std::string_view) override { return 1; }
    void SetClipboard(std::unique_ptr<QMimeData>) override {}

    int sent = 0;
    int answered = 0;
    std::size_t received = 0;
    vek::common::TVekApp busy;
    Answers answers;

private:
    std::span<const std::uint8_t> replies_;
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A paged list: at most a page's worth of children per answered page, each named by at most
// `longest` characters and under its parent.
void CheckChildren(const TVekNsk& node, const InputHost& host, std::size_t longest)
{
    Check(node.Children.Count() <= host.answered * static_cast<int>(kPageEntries));
    for (const auto& item : node.Children.Items()) {
        const TVekNsk& child = *item->Node();
        Check(child.Caption.size() <= longest);
        Check(child.FullName == node.FullName + "." + child.Caption);
        Check(child.Level == node.Level + 1);
    }
}

template <class Node>
void CheckPages(InputHost& host, const char* fullName, const char* caption, std::size_t longest)
{
    Node node(&host);
    node.FullName = fullName;
    node.Caption = caption;
    node.LoadChildren();
    CheckChildren(node, host, longest);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // Exactly the replies' bytes on the heap, so a read past them is caught.
    const std::vector<std::uint8_t> replies(data + 2, data + size);
    InputHost host(replies, (data[1] & 1) != 0);
    switch (data[0] % 7) {
    case 0: {
        TVekNskMyFiles root(&host);
        root.LoadChildren();
        Check(host.sent == 1);
        Check(static_cast<std::size_t>(root.Children.Count()) <= host.received);
        for (const auto& item : root.Children.Items())
            Check(item->Node()->Caption.size() < host.received);
        break;
    }
    case 1:
        CheckPages<TVekNskSystem>(host, "\\N1", "\\N1", 9);
        break;
    case 2:
        CheckPages<TVekNskVolume>(host, "\\N1.$DATA", "$DATA", 9);
        break;
    case 3: {
        TVekNskSubvolume sub(&host);
        sub.FullName = "\\N1.$DATA.SUB";
        sub.Caption = "SUB";
        sub.FileCodeFilter = -1;
        sub.LoadChildren();
        CheckChildren(sub, host, 10);
        for (const auto& item : sub.Children.Items())
            Check(item->Node()->Attributes.size() == kFileAttributesSize);
        break;
    }
    case 4: {
        TVekNskFile file(&host);
        file.FullName = "\\N1.$DATA.SUB.FILE";
        const bool fetched = file.FetchAttributes();
        Check(host.sent == 1);
        Check(fetched == (file.Attributes.size() == kFileAttributesSize));
        Check(file.Attributes.empty() || fetched);
        break;
    }
    case 5: {
        QByteArray contents;
        QBuffer out(&contents);
        out.open(QIODevice::WriteOnly);
        TVekNskFileDetail detail;
        bool text = (data[1] & 2) != 0;
        const bool ok = DownloadNskFile(host, "\\N1.$DATA.SUB.FILE", detail, out, text);
        // Never more than the pages' data that arrived.
        const std::size_t pages = static_cast<std::size_t>(host.answered);
        Check(static_cast<std::size_t>(contents.size()) <= host.received);
        Check(static_cast<std::size_t>(contents.size()) <= pages * kReadPageData);
        if (!ok)
            Check(std::all_of(detail.HostStamp.begin(), detail.HostStamp.end(),
                              [](std::uint8_t b) { return b == 0; }));
        break;
    }
    default: {
        // Lines of text, up to a few chunks long.
        const std::size_t length = (data[1] >> 1) * 331u;
        QByteArray contents;
        for (std::size_t line = 0; static_cast<std::size_t>(contents.size()) < length; ++line)
            contents +=
                QByteArray::number(static_cast<qulonglong>(line)).leftJustified(78, 'x') + "\r\n";
        contents.truncate(static_cast<qsizetype>(length));
        QBuffer in(&contents);
        in.open(QIODevice::ReadOnly);
        TVekNskFileDetail detail;
        detail.HostStamp = {1, 2, 3, 4, 5, 6, 7, 8};
        std::copy_n("\\N1.$DATA.SUB.FILE", 18, detail.NskName.begin());
        UploadNskFile(host, "\\N1.$DATA.SUB.FILE", detail, in);
        // The conflict is asked about once, and the file is sent again at most once; a reply
        // cut on its way ends the upload with one box. A chunk ends after a whole line, so it
        // carries at least a line less than it could.
        const std::size_t chunks = length / (kWriteChunkData - 80) + 1;
        Check(host.answers.asked <= 1);
        Check(host.answers.told <= 1);
        Check(static_cast<std::size_t>(host.sent) <= 2 * (chunks + 1));
        break;
    }
    }
    Check(host.busy.Depth() == 0);
    return 0;
}
