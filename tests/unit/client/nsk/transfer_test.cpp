// Content transfer over a scripted host: how a stream is cut into chunks, what the requests
// carry, when the stamp is checked, the conflict question, and what a read takes from a page.
#include "client/nsk/file_action_messages.h"
#include "client/nsk/file_actions.h"
#include "client/nsk/file_attributes.h"
#include "client/nsk/file_transfer.h"
#include "client/nsk/nsk_query.h"
#include "client/nsk/transfer_messages.h"
#include "fake_nsk_engine.h"
#include "platform/text/byte_order.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

using namespace vek::nsk;
using test::FakeNskEngine;
using test::Reply;
using test::ScriptedReply;
using test::SentRequest;
using vek::common::MessageAnswer;
using vek::platform::GetBe16;
using vek::platform::PutBe16;

// A write reply: the chunk count as continuation, the changed bit, a new stamp.
ScriptedReply WriteReply(std::uint16_t continuation, bool changed = false, std::uint8_t stamp = 7)
{
    // The reply is sized as a TWriteFileReply, with the big-endian continuation at byte 22, the
    // changed flag at 24 and the stamp filled from 34 to the end. The true marks the exchange as
    // succeeded, where a failed chunk is scripted with false.
    auto bytes = Reply(kMsgWriteFile, sizeof(TWriteFileReply));
    PutBe16(bytes, 22, continuation);
    bytes[24] = changed ? 1 : 0;
    std::fill(bytes.begin() + 34, bytes.end(), stamp);
    return {bytes, true};
}

// The chunks' byte counts and more-follows words of the writes sent.
std::vector<std::string> Chunks(const FakeNskEngine& engine)
{
    // Reads each write request: the big-endian byte count at 26, then "+" when byte 22 is 1 and
    // "?" when byte 23 is nonzero. So {"8400+", "3200"} means a chunk with more to follow, then a
    // final one.
    std::vector<std::string> out;
    for (const SentRequest& r : engine.sent) {
        out.push_back(std::to_string(GetBe16(r.bytes, 26)) + (r.bytes[22] == 1 ? "+" : "") +
                      (r.bytes[23] != 0 ? "?" : ""));
    }
    return out;
}

// Uploads data to a host whose replies number the chunks from 1. It checks that every request is a
// write to the local node with the same 8537-byte size, whatever the chunk's data length.
std::vector<std::string> Upload(const QByteArray& data)
{
    FakeNskEngine engine;
    std::uint16_t n = 0;
    // n lives across calls, so the first reply carries 1, the second 2, and so on.
    engine.answer = [&](const SentRequest&) { return WriteReply(++n); };
    QBuffer in;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    TVekNskFileDetail detail;
    EXPECT_TRUE(UploadNskFile(engine, "\\N1.$DATA.SUB.FILE", detail, in));
    for (const SentRequest& r : engine.sent) {
        EXPECT_EQ(r.code, kMsgWriteFile);
        EXPECT_EQ(r.node, "");
        EXPECT_EQ(r.bytes.size(), 8537u);
    }
    return Chunks(engine);
}

// Builds count lines of length bytes each, the last two of every line being CR LF; Lines(200, 100)
// is 20000 bytes.
QByteArray Lines(int count, int length)
{
    QByteArray line(length - 2, 'x');
    line += "\r\n";
    return line.repeated(count);
}

// A chunk holds at most 8448 bytes and ends after the last CR LF inside it. So 200 lines of 100
// bytes give 84 whole lines (8400 bytes) twice, then 3200. Data with no line end fills whole
// chunks, so 9000 bytes give 8448 and 552.
TEST(Upload, ChunksEndAtLineEnds)
{
    // "+" marks a chunk after which more follow.
    EXPECT_EQ(Upload(Lines(200, 100)), (std::vector<std::string>{"8400+", "8400+", "3200"}));
    // Exactly 8448 bytes fill one chunk and are followed by an empty final chunk; empty input
    // sends that empty chunk alone.
    EXPECT_EQ(Upload(QByteArray(8448, 'a')), (std::vector<std::string>{"8448+", "0"}));
    EXPECT_EQ(Upload(QByteArray(9000, 'a')), (std::vector<std::string>{"8448+", "552"}));
    EXPECT_EQ(Upload(QByteArray()), (std::vector<std::string>{"0"}));
    // 8447 bytes plus CR LF is 8449. No line end lies wholly inside 8448 bytes, so the cut falls
    // between CR and LF and the LF goes alone.
    EXPECT_EQ(Upload(QByteArray(8447, 'a') + "\r\n"), (std::vector<std::string>{"8448+", "1"}));
    // 8446 bytes plus CR LF is exactly 8448 and ends on a line end, so an empty final chunk
    // follows.
    EXPECT_EQ(Upload(QByteArray(8446, 'a') + "\r\n"), (std::vector<std::string>{"8448+", "0"}));
}

// In these cases the first chunk is checked when the kept name matches the target after trimming
// and upper-casing and the stamp is nonzero. Byte 28 is 0 for a check and 1 without one, and byte
// 30 carries the stamp.
TEST(Upload, TheFirstChunkOfTheFileLastReadIsCheckedAndTheNewStampKept)
{
    const struct {
        const char* what;
        const char* kept;
        std::uint8_t stamp;
        const char* target;
        bool checked;
    } cases[] = {
        {"same file", "\\N1.$DATA.SUB.FILE", 5, "\\N1.$DATA.SUB.FILE", true},
        {"other case and blanks", " \\n1.$data.sub.file", 5, "\\N1.$DATA.SUB.FILE ", true},
        {"another file", "\\N1.$DATA.SUB.OTHER", 5, "\\N1.$DATA.SUB.FILE", false},
        {"no stamp", "\\N1.$DATA.SUB.FILE", 0, "\\N1.$DATA.SUB.FILE", false},
        {"no name", "", 5, "\\N1.$DATA.SUB.FILE", false},
    };
    for (const auto& c : cases) {
        FakeNskEngine engine;
        std::uint16_t n = 0;
        engine.answer = [&](const SentRequest&) { return WriteReply(++n); };
        TVekNskFileDetail detail;
        std::copy_n(c.kept, std::strlen(c.kept), detail.NskName.begin());
        detail.HostStamp.fill(c.stamp);
        QBuffer in;
        in.setData(Lines(100, 100));
        in.open(QIODevice::ReadOnly);
        ASSERT_TRUE(UploadNskFile(engine, c.target, detail, in)) << c.what;
        // The 10000 bytes of lines split as 8400 and 1600, so exactly two writes are sent.
        ASSERT_EQ(engine.sent.size(), 2u) << c.what;
        const auto& first = engine.sent[0].bytes;
        EXPECT_EQ(first[28], c.checked ? 0 : 1) << c.what;
        EXPECT_EQ(first[30], c.checked ? 5 : 0) << c.what;
        const auto& second = engine.sent[1].bytes;
        EXPECT_EQ(second[28], 1) << c.what;          // only the first chunk is checked
        // The second request echoes the continuation that the first reply returned.
        EXPECT_EQ(GetBe16(second, 24), 1) << c.what; // the host's continuation
        // The target is kept as given, trailing blank included, and cut to 49 characters. The
        // reply's stamp 7 replaces the old one.
        EXPECT_EQ(std::string(detail.NskName.data()), std::string(c.target).substr(0, 49))
            << c.what;
        EXPECT_EQ(detail.HostStamp[0], 7) << c.what;
    }
}

TEST(NameFields, TheWriteNameAndTheDefaultLocationHoldAtMost49Characters)
{
    // 60 characters, each place its own, so a cut at another length shows.
    std::string name = "\\N1.$DATA.SUB.";
    // Fills positions 14 to 59 with letters chosen by position modulo 26, so the characters around
    // positions 49 and 50 differ.
    while (name.size() < 60)
        name += static_cast<char>('A' + name.size() % 26);
    const std::string kept = name.substr(0, 49);

    FakeNskEngine writes;
    writes.answer = [](const SentRequest&) { return WriteReply(1); };
    TVekNskFileDetail detail;
    QBuffer in;
    in.setData("LINE\r\n");
    in.open(QIODevice::ReadOnly);
    ASSERT_TRUE(UploadNskFile(writes, name, detail, in));
    ASSERT_EQ(writes.sent.size(), 1u);
    const auto& request = writes.sent[0].bytes;
    // The name field starts at byte 38 and holds 49 characters, followed by a NUL at byte 87.
    EXPECT_EQ(std::string(request.begin() + 38, request.begin() + 38 + 49), kept);
    EXPECT_EQ(request[38 + 49], 0) << "the field keeps its NUL";
    EXPECT_EQ(std::string(detail.NskName.data()), kept);

    // The node information's default location fills its 50 bytes: its last is taken as NUL.
    FakeNskEngine node;
    node.answer = [&](const SentRequest&) {
        auto bytes = Reply(kMsgNodeInfo, kNodeInfoReplySize);
        std::copy_n(name.begin(), kDefaultLocationLength, bytes.begin() + kDefaultLocationAt);
        return ScriptedReply{bytes, true};
    };
    // All kDefaultLocationLength bytes of the name were copied into the reply, yet only the first
    // 49 come back.
    EXPECT_EQ(GetDefaultLocation(node, "\\N1"), kept);
}

// The first reply sets the changed flag, and the question box then decides between giving up and
// writing the file again from its start.
TEST(Upload, AFileChangedElsewhereIsReplacedOnlyOnYesAndFromItsStart)
{
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        FakeNskEngine engine;
        engine.messages.answers = {answer};
        std::uint16_t n = 0;
        // The first chunk finds the file changed; after a restart every chunk is taken.
        engine.answer = [&](const SentRequest&) {
            ++n;
            // Only reply 1 is flagged as changed, so after a restart every chunk is accepted.
            return WriteReply(n, n == 1);
        };
        TVekNskFileDetail detail;
        const std::string name = "\\N1.$DATA.SUB.FILE";
        std::copy(name.begin(), name.end(), detail.NskName.begin());
        detail.HostStamp.fill(5);
        QBuffer in;
        in.setData(Lines(100, 100));
        in.open(QIODevice::ReadOnly);
        // The upload returns true only when Yes was answered.
        EXPECT_EQ(UploadNskFile(engine, name, detail, in), answer == MessageAnswer::Yes);
        ASSERT_EQ(engine.messages.boxes.size(), 1u);
        EXPECT_EQ(engine.messages.boxes[0].caption, "Error");
        EXPECT_EQ(engine.messages.boxes[0].text,
                  "File (\\N1.$DATA.SUB.FILE) was modified by a different process.  Replace file "
                  "contents regardless?");
        EXPECT_EQ(engine.messages.boxes[0].buttons, vek::common::MessageButtons::YesNoDefaultNo);
        // The busy indicator is back at depth 0 whichever answer was given.
        EXPECT_EQ(engine.busy.Depth(), 0);
        if (answer == MessageAnswer::No) {
            // On No, nothing more is sent after the rejected first chunk.
            EXPECT_EQ(engine.sent.size(), 1u);
            EXPECT_EQ(std::string(detail.NskName.data()), name); // kept, the stamp sent cleared
            EXPECT_EQ(detail.HostStamp[0], 0);
            continue;
        }
        // The rejected 8400-byte chunk is followed by the whole file again, as 8400 and 1600.
        EXPECT_EQ(Chunks(engine), (std::vector<std::string>{"8400+", "8400+", "1600"}));
        EXPECT_EQ(GetBe16(engine.sent[1].bytes, 24), 0); // started again
        EXPECT_EQ(engine.sent[1].bytes[28], 1);          // without a check
        // Data begins at byte 88, after the 49-character name and its NUL, so the file's first
        // byte sits at that offset again.
        EXPECT_EQ(engine.sent[1].bytes[88], 'x');        // from the first byte
    }
}

// The second reply fails, so the upload returns false after two writes and the kept name is
// cleared.
TEST(Upload, AFailedChunkEndsTheWrite)
{
    FakeNskEngine engine;
    int n = 0;
    engine.answer = [&](const SentRequest&) {
        return ++n == 2 ? ScriptedReply{{}, false} : WriteReply(static_cast<std::uint16_t>(n));
    };
    TVekNskFileDetail detail;
    QBuffer in;
    in.setData(Lines(200, 100));
    in.open(QIODevice::ReadOnly);
    EXPECT_FALSE(UploadNskFile(engine, "\\N1.$D.S.F", detail, in));
    EXPECT_EQ(engine.sent.size(), 2u);
    EXPECT_EQ(detail.NskName[0], 0);
}

// A read page: `more`, the text-form word, the continuation and `announced` bytes, of which
// `carried` arrive.
ScriptedReply Page(bool more, bool text, std::uint16_t continuation, std::uint16_t announced,
                   std::size_t carried, std::uint8_t stamp = 9)
{
    // Lays out a page: the stamp in bytes 22 to 29, then big-endian words at 30 (more), 32 (text
    // form), 34 (continuation) and 36 (announced count), with the carried data from byte 38.
    auto bytes = Reply(kMsgReadFile, 38 + carried);
    std::fill(bytes.begin() + 22, bytes.begin() + 30, stamp);
    PutBe16(bytes, 30, more ? 1 : 0);
    PutBe16(bytes, 32, text ? 1 : 0);
    PutBe16(bytes, 34, continuation);
    PutBe16(bytes, 36, announced);
    std::fill(bytes.begin() + 38, bytes.end(), 'd');
    return {bytes, true};
}

// The first page announces 9000 bytes but carries 8449, and only those 8449 are written. The text
// flag comes from the first page alone, so later pages that say false leave it true.
TEST(Download, PagesAreTakenUpToAPageAndTheTextFormFromTheFirst)
{
    FakeNskEngine engine;
    int n = 0;
    engine.answer = [&](const SentRequest&) {
        ++n;
        if (n == 1)
            return Page(true, true, 0x0101, 9000, 8449); // announces more than a page holds
        if (n == 2)
            return Page(true, false, 0x0202, 100, 100);
        return Page(false, false, 0, 3, 3, 4);
    };
    TVekNskFileDetail detail;
    detail.HostStamp.fill(1);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    bool text = true;
    ASSERT_TRUE(DownloadNskFile(engine, std::string(60, 'N'), detail, out, text));
    EXPECT_TRUE(text);
    EXPECT_EQ(out.data().size(), 8449 + 100 + 3);
    ASSERT_EQ(engine.sent.size(), 3u);
    // A read request is 78 bytes. Byte 24 holds 1, and byte 26 holds the continuation: 0 on the
    // first request, then each page's continuation echoed back.
    EXPECT_EQ(engine.sent[0].bytes.size(), 78u);
    EXPECT_EQ(GetBe16(engine.sent[0].bytes, 24), 1);
    EXPECT_EQ(GetBe16(engine.sent[0].bytes, 26), 0);
    EXPECT_EQ(GetBe16(engine.sent[1].bytes, 26), 0x0101);
    EXPECT_EQ(GetBe16(engine.sent[2].bytes, 26), 0x0202);
    // The 50-byte name field at byte 28 holds the first 50 characters of the 60-character name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(engine.sent[0].bytes.data()) + 28, 50),
              std::string(50, 'N'));
    // The stamp is taken from the last page, which carries 4.
    EXPECT_EQ(detail.HostStamp[0], 4);
}

// A page whose count names more bytes than arrived was cut on its way: the read fails there
// with the host error's box, and no page more is asked for.
TEST(Download, APageCutOnItsWayFailsTheRead)
{
    FakeNskEngine engine;
    int n = 0;
    engine.answer = [&](const SentRequest&) {
        ++n;
        // The second page announces 500 bytes but carries only 100.
        return n == 1 ? Page(true, false, 0x0101, 100, 100) : Page(true, false, 0x0202, 500, 100);
    };
    TVekNskFileDetail detail;
    detail.HostStamp.fill(1);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    bool text = false;
    EXPECT_FALSE(DownloadNskFile(engine, "\\N1.$D.S.F", detail, out, text));
    EXPECT_EQ(engine.sent.size(), 2u);
    // Only the first page's 100 bytes are written; the cut page adds nothing.
    EXPECT_EQ(out.data().size(), 100);
    EXPECT_EQ(engine.messages.shown(),
              std::vector<std::string>{"Error: Incomplete reply received from server process."});
    // On failure the stamp is cleared to all zeros.
    EXPECT_EQ(detail.HostStamp, (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(engine.busy.Depth(), 0);
}

TEST(Download, AHostThatKeepsSayingMoreWithNothingNewIsLeftAndTheReadFails)
{
    FakeNskEngine engine;
    // Every page says more but carries no data and repeats the same continuation, so the read
    // gives up after the second request.
    engine.answer = [&](const SentRequest&) { return Page(true, false, 0x0100, 0, 0); };
    TVekNskFileDetail detail;
    detail.HostStamp.fill(1);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    bool text = false;
    EXPECT_FALSE(DownloadNskFile(engine, "\\N1.$D.S.F", detail, out, text));
    EXPECT_EQ(engine.sent.size(), 2u);
    EXPECT_EQ(detail.HostStamp, (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(engine.busy.Depth(), 0);
}

// The limit follows the file's own end-of-file, a page beyond it; a file without a sensible
// record, or a larger one, gets the ceiling.
TEST(Download, TheLimitIsTheFilesSizeAndAPageUpToTheCeiling)
{
    // Builds an attribute record with only its Eof field set, big-endian at that field's offset.
    const auto record = [](std::int32_t eof) {
        std::vector<std::uint8_t> r(kFileAttributesSize, 0);
        vek::platform::PutBe32(r, offsetof(TNskFileAttributes, Eof),
                               static_cast<std::uint32_t>(eof));
        return r;
    };
    EXPECT_EQ(DownloadLimit({}), kMaxDownload);
    // An end-of-file of 0 gives a limit of one page.
    EXPECT_EQ(DownloadLimit(record(0)), kReadPageData);
    EXPECT_EQ(DownloadLimit(record(20000)), 20000 + kReadPageData);
    // A negative end-of-file gets the ceiling, as does the very large 0x7FFFFFFF below.
    EXPECT_EQ(DownloadLimit(record(-1)), kMaxDownload);
    EXPECT_EQ(DownloadLimit(record(0x7FFFFFFF)), kMaxDownload);
    // A record one byte short of kFileAttributesSize also gets the ceiling.
    EXPECT_EQ(DownloadLimit(std::vector<std::uint8_t>(kFileAttributesSize - 1, 0)), kMaxDownload);
}

TEST(Download, APageThatWouldPassTheLimitIsNotWrittenAndTheReadFailsWithAMessage)
{
    // Two full pages of 8449 bytes each: a limit of exactly 16898 takes both, and one byte less
    // refuses the second page entirely.
    for (const std::uint64_t limit : {std::uint64_t{2 * 8449}, std::uint64_t{2 * 8449 - 1}}) {
        SCOPED_TRACE(limit);
        FakeNskEngine engine;
        int n = 0;
        engine.answer = [&](const SentRequest&) {
            ++n;
            // The first page says more and the second ends the file; both carry 8449 bytes and
            // stamp 4.
            return Page(n < 2, false, static_cast<std::uint16_t>(n), 8449, 8449, 4);
        };
        TVekNskFileDetail detail;
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        bool text = false;
        const bool whole = limit == 2 * 8449;
        EXPECT_EQ(DownloadNskFile(engine, "\\N1.$D.S.F", detail, out, text, kMsgReadFile, limit),
                  whole);
        EXPECT_EQ(out.data().size(), whole ? 2 * 8449 : 8449);
        // The refused page leaves only the first page written. It shows the oversize message
        // naming the limit and clears the stamp.
        EXPECT_EQ(engine.messages.shown(),
                  whole ? std::vector<std::string>{}
                        : std::vector<std::string>{"Error: " + OversizeText("\\N1.$D.S.F", limit)});
        EXPECT_EQ(detail.HostStamp[0], whole ? 4 : 0);
        EXPECT_EQ(engine.busy.Depth(), 0);
    }
}

} // namespace
