// The connection object over the scripted library: construction, the connect road with every
// step failing, the list-only connect, requests, closing, the completion ring.
#include "client/session/road/completion_ring.h"
#include "client/session/road/host_header.h"
#include "platform/secrets/wipe.h"
#include "unit/client/session/road/serv_fixture.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <ostream>

namespace {

using namespace vek::test;
using vek::session::TCompletionRing;
using vek::session::TVekServ;
using State = TVekServ::State;

// Copies exactly TextLength bytes from Text, so the comparison does not depend on a NUL after the
// text.
std::string Text(const TCommStatus& s)
{
    return {s.Text, s.TextLength};
}

class Serv : public ServFixture {};

TEST_F(Serv, CreationEndsWithABoxWhenTheTemplatesOrTheLibraryAreMissing)
{
    // Without the templates file Make() returns null and shows one error box whose text names the
    // file's path.
    std::filesystem::remove(templates);
    EXPECT_EQ(Make(), nullptr);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Cannot open file " + templates.string());
    EXPECT_EQ(messages.boxes[0].icon, vek::common::MessageIcon::Error);

    // A one-line templates file lets creation get past the templates check to the library check,
    // where version 3 is refused with a box captioned "Korvane" and version 4 is accepted.
    std::ofstream(templates) << "00001=x\n";
    lib.version = 3;
    EXPECT_EQ(Make(), nullptr);
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text,
              "Invalid DAVUVAVX.DLL version.  Contact VEK technical support.");
    EXPECT_EQ(messages.boxes[1].caption, "Korvane");

    lib.version = 4;
    EXPECT_NE(Make(), nullptr);
}

TEST_F(Serv, TheConnectRoadOpensTheServerProcessAndLearnsItsNode)
{
    const TCommStatus got = ConnectNow();
    EXPECT_EQ(got.Ecode, 0);
    EXPECT_EQ(serv->GetState(), State::Ready);
    EXPECT_EQ(serv->ServerList(), (std::vector<std::string>{"$KV", "$KV2"}));
    EXPECT_EQ(serv->LogicalServerName(), "\\HOME.$KV01");
    EXPECT_EQ(serv->ServerNode(), "\\HOME");
    EXPECT_TRUE(messages.boxes.empty());
    // A successful connect leaves one busy period open, so the depth is 1 and not 0 as after a
    // failed connect; the poll timer is stopped but keeps its 200 ms interval.
    EXPECT_TRUE(busy.UsesHourglass());
    EXPECT_EQ(busy.Depth(), 1); // the connect's own busy period, ended by the logon
    EXPECT_FALSE(timer.Active());
    EXPECT_EQ(timer.interval, std::chrono::milliseconds(200));
}

// One row per fault: the library export to fail, whether its call is refused or fails once under
// way, and the state the object is left in. The rows show that a refused step leaves the state of
// the step before it (VC_ServerList refused stays Connecting), while a step that fails under way
// leaves its own state (ListingServers).
struct StepFault {
    const char* exportName;
    bool refuse;
    State stuckIn;
};

// Named by its fields: gtest would otherwise print the row's bytes, padding included.
void PrintTo(const StepFault& f, std::ostream* os)
{
    *os << f.exportName << (f.refuse ? " refused" : " failed");
}

class ConnectFaults : public ServFixture, public ::testing::WithParamInterface<StepFault> {};

TEST_P(ConnectFaults, AFailingStepShowsItsTextCallsTheCompletionOnceAndCloseFreesTheSlot)
{
    const StepFault f = GetParam();
    // The second field is the 1-based number of the call the fault hits, here the first call of
    // that export.
    lib.faults.push_back({f.exportName, 1, f.refuse, LibraryError(907, "Gateway said no")});
    int calls = 0;
    TCommStatus got{};
    ASSERT_TRUE(serv->Connect(
        "Korvane\\2.3.0", 2,
        [&](const TCommStatus& s) {
            ++calls;
            got = s;
        },
        "$KV"));
    // The completion is awaited first; five more timer ticks then show that no second completion
    // call comes.
    RunUntil([&] { return calls > 0; });
    for (int i = 0; i < 5; ++i)
        timer.Fire();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.Ecode, 907);
    EXPECT_EQ(Text(got), "Gateway said no");
    EXPECT_EQ(serv->GetState(), f.stuckIn);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Gateway said no");
    EXPECT_EQ(busy.Depth(), 0);
    EXPECT_FALSE(timer.Active());

    TCommStatus closed{};
    // After the failure CloseAndWait still succeeds and returns to Idle. No server process was
    // opened, so the slot is freed without a VC_Close call.
    EXPECT_TRUE(serv->CloseAndWait(1, closed));
    EXPECT_EQ(serv->GetState(), State::Idle);
    EXPECT_FALSE(lib.slotTaken);
    EXPECT_EQ(lib.Count("VC_Close"), 0); // nothing open to close: dropped at once
}

TEST_F(Serv, AStepRefusedWithoutAnErrorStillReachesTheCompletionAsAFailure)
{
    // An empty TCommStatus refuses the call without giving an error code. The object still turns
    // this into a non-zero Ecode with its own text, both in the completion and in the box.
    lib.faults.push_back({"VC_OpenSvr", 1, true, TCommStatus{}});
    const TCommStatus got = ConnectNow();
    EXPECT_NE(got.Ecode, 0);
    EXPECT_EQ(Text(got), "The next step of the connection was refused.");
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "The next step of the connection was refused.");
    EXPECT_NE(serv->GetState(), State::Ready);
}

// Every export on the connect road gets a refused row; the ones that can also fail under way get a
// failed row, with the state each case leaves.
INSTANTIATE_TEST_SUITE_P(
    EveryStep, ConnectFaults,
    ::testing::Values(StepFault{"VC_Connect", false, State::Connecting},
                      StepFault{"VC_ServerList", true, State::Connecting},
                      StepFault{"VC_ServerList", false, State::ListingServers},
                      StepFault{"VC_NewProcess", true, State::ListingServers},
                      StepFault{"VC_NewProcess", false, State::StartingProcess},
                      StepFault{"VC_NewProcessDescr", true, State::StartingProcess},
                      StepFault{"VC_OpenSvr", true, State::StartingProcess},
                      StepFault{"VC_OpenSvr", false, State::OpeningProcess}));

TEST_F(Serv, ConnectRefusalsSayWhetherTheLibraryWasAsked)
{
    // A 49-character server name is refused before the library is asked, and 48 is let through. A
    // refusal from inside the library returns false with the Library refusal. The ring holds an
    // entry only when the connect started, and no row calls the completion right away.
    const struct {
        std::string server;
        bool refuseInLibrary;
        bool started;
        TVekServ::ConnectRefusal refusal;
    } rows[] = {
        {std::string(49, 'S'), false, false, TVekServ::ConnectRefusal::ServerNameTooLong},
        {std::string(48, 'S'), true, false, TVekServ::ConnectRefusal::Library},
        {std::string(48, 'S'), false, true, TVekServ::ConnectRefusal::None},
    };
    for (const auto& row : rows) {
        // Each row clears the faults so nothing carries over. The library refusal targets the next
        // VC_Connect call by counting the calls made so far.
        lib.faults.clear();
        if (row.refuseInLibrary)
            lib.faults.push_back({"VC_Connect", lib.Count("VC_Connect") + 1, true});
        int calls = 0;
        EXPECT_EQ(serv->Connect(
                      "K\\1", 2, [&](const TCommStatus&) { ++calls; }, row.server),
                  row.started);
        EXPECT_EQ(serv->LastConnectRefusal(), row.refusal);
        EXPECT_EQ(serv->Ring().Empty(), !row.started);
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(TVekServ::ConnectRefusalText(TVekServ::ConnectRefusal::ServerNameTooLong),
              "The server name is longer than 48 characters.");
    // The last connect is under way: a second one is refused before the library is asked.
    const int connects = lib.Count("VC_Connect");
    EXPECT_FALSE(serv->Connect("K\\1", 2, {}, "$KV"));
    EXPECT_EQ(serv->LastConnectRefusal(), TVekServ::ConnectRefusal::NotIdle);
    EXPECT_EQ(lib.Count("VC_Connect"), connects);
    EXPECT_FALSE(TVekServ::ConnectRefusalText(TVekServ::ConnectRefusal::NotIdle).empty());
}

TEST_F(Serv, TheListOnlyConnectListsDropsTheConnectionAndLeavesNothingBusy)
{
    // The list-only connect blocks until it is done. It fills ServerList, never starts a server
    // process, and leaves the object Idle with no busy period, no ring entry and the slot free.
    ASSERT_TRUE(serv->ListServersAndWait("Korvane\\2.3.0", 2));
    EXPECT_EQ(serv->ServerList(), (std::vector<std::string>{"$KV", "$KV2"}));
    EXPECT_EQ(serv->GetState(), State::Idle);
    EXPECT_FALSE(lib.slotTaken);
    EXPECT_EQ(lib.Count("VC_NewProcess"), 0);
    EXPECT_EQ(busy.Depth(), 0);
    EXPECT_TRUE(serv->Ring().Empty());
    EXPECT_TRUE(messages.boxes.empty());

    // The real connect afterwards runs and its completion is the one called.
    EXPECT_EQ(ConnectNow().Ecode, 0);
    EXPECT_EQ(serv->GetState(), State::Ready);
}

TEST_F(Serv, AFailedListOnlyConnectEndsItsWaitAndTheObjectIsIdleAgain)
{
    // A failed server list makes the wait return false with an empty list and one box, and the
    // object is reset far enough that a full connect then succeeds.
    lib.faults.push_back({"VC_ServerList", 1, false, LibraryError(931, "No server list")});
    EXPECT_FALSE(serv->ListServersAndWait("Korvane\\2.3.0", 2));
    EXPECT_TRUE(serv->ServerList().empty());
    EXPECT_EQ(serv->GetState(), State::Idle);
    EXPECT_FALSE(lib.slotTaken);
    EXPECT_EQ(busy.Depth(), 0);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "No server list");

    EXPECT_EQ(ConnectNow().Ecode, 0);
}

class Requests : public ServFixture {
protected:
    // Every Requests test starts from Ready after a connect that succeeded.
    void SetUp() override { ASSERT_EQ(ConnectNow().Ecode, 0); }
};

TEST_F(Requests, ARequestGoesOutWithWord20ClearedAndItsReplyIsRead)
{
    systems.AddSystem("\\HOME");
    // The host echoes the request's message code with a 40-byte reply, which is what BytesReceived
    // reports afterwards.
    lib.host = [](std::span<const std::uint8_t> m) {
        return HostReply(vek::session::MessageCodeOf(m), 0, "", 40);
    };
    // The request names "\\home" in lower case, and its code is still found under the system added
    // as "\\HOME", so the system name matches regardless of case.
    auto request = HostRequest(10, "\\home", 30);
    // Bytes 20 and 21 are set to non-zero so that the check on the written copy shows Transact
    // clears that word before sending.
    request[20] = 0x12;
    request[21] = 0x34;
    TCommStatus status{};
    ASSERT_TRUE(serv->Transact(request, status));
    EXPECT_EQ(status.Ecode, 0);
    ASSERT_EQ(lib.writes.size(), 1u);
    EXPECT_EQ(lib.writes[0].size(), 30u);
    EXPECT_EQ(lib.writes[0][20], 0);
    EXPECT_EQ(lib.writes[0][21], 0);
    EXPECT_EQ(serv->GetState(), State::Ready);
    EXPECT_EQ(serv->BytesReceived(), 40);
    EXPECT_EQ(systems.FindSystem("\\HOME")->lastRequest, 10);
    EXPECT_EQ(busy.Depth(), 1);
}

TEST_F(Requests, ALogonRequestIsKeptEvenWhenTheHostRefusesIt)
{
    // The host refuses the logon, yet all 262 bytes are kept in savedLogon, password byte at
    // offset 93 included.
    lib.host = [](std::span<const std::uint8_t>) { return HostReply(1, 5, "Bad password"); };
    auto logon = HostRequest(1, "", 262);
    logon[93] = 'p';
    TCommStatus status{};
    ASSERT_TRUE(serv->Transact(logon, status));
    const auto saved = serv->MultiNode().savedLogon.Bytes();
    ASSERT_EQ(saved.size(), 262u);
    EXPECT_EQ(saved[93], 'p');
}

TEST_F(Requests, AWriteTheLibraryRefusesIsShownAndQueuesNothing)
{
    // A refused VC_Write returns false, shows the library's text, and queues no completion; the
    // state stays Ready and no busy period is left open.
    lib.faults.push_back({"VC_Write", 1, true, LibraryError(912, "Message too long")});
    auto request = HostRequest(10, "");
    TCommStatus status{};
    EXPECT_FALSE(serv->Transact(request, status));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "Message too long");
    EXPECT_TRUE(serv->Ring().Empty());
    EXPECT_EQ(serv->GetState(), State::Ready);
    EXPECT_EQ(busy.Depth(), 0);
}

TEST_F(Requests, ALostConnectionFreesItsSlotAndSaysSoOnceWhenUsedAgain)
{
    // A write that fails under way still returns true and reports 920 in the status. The state
    // stays Requesting and the slot is freed. Two later Transact calls both return false, but the
    // lost-connection box appears only once, and CloseAndWait still returns the object to Idle.
    lib.faults.push_back({"VC_Write", 1, false, LibraryError(920, "Connection reset")});
    auto request = HostRequest(10, "");
    TCommStatus status{};
    EXPECT_TRUE(serv->Transact(request, status));
    EXPECT_EQ(status.Ecode, 920);
    EXPECT_EQ(serv->GetState(), State::Requesting);
    EXPECT_FALSE(lib.slotTaken);
    ASSERT_EQ(messages.boxes.size(), 1u);

    EXPECT_FALSE(serv->Transact(request, status));
    EXPECT_FALSE(serv->Transact(request, status));
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text,
              "The connection to the host has been lost. Please log on again.");

    EXPECT_TRUE(serv->CloseAndWait(1, status));
    EXPECT_EQ(serv->GetState(), State::Idle);
}

TEST_F(Requests, CloseClosesTheServerProcessThenDisconnects)
{
    int calls = 0;
    // Close returns at once; the completion runs once, by the time the state reaches Idle, after
    // one VC_Close call.
    ASSERT_TRUE(serv->Close(1, [&](const TCommStatus&) { ++calls; }));
    RunUntil([&] { return serv->GetState() == State::Idle; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lib.Count("VC_Close"), 1);
    EXPECT_FALSE(lib.slotTaken);
    EXPECT_TRUE(serv->Ring().Empty());
}

TEST_F(Requests, ARefusedOrFailedCloseStillFreesTheSlot)
{
    // The first pass makes VC_Close refuse and the second makes it fail under way. The object
    // reconnects when the pass before left it short of Ready, and the fault targets the next
    // VC_Close call.
    for (const bool refuse : {true, false}) {
        if (serv->GetState() != State::Ready) {
            ASSERT_EQ(ConnectNow().Ecode, 0);
        }
        lib.faults = {{"VC_Close", lib.Count("VC_Close") + 1, refuse, LibraryError(905, "x")}};
        TCommStatus status{};
        EXPECT_TRUE(serv->CloseAndWait(1, status));
        EXPECT_EQ(serv->GetState(), State::Idle);
        EXPECT_FALSE(lib.slotTaken);
    }
}

TEST_F(Requests, ManyRequestsInARowWrapTheRingAndEachCompletesOnce)
{
    // Each Transact completes before it returns, so one ring entry is pushed and popped per
    // request, and 130 of them pass the 100-slot end.
    for (int i = 0; i < 130; ++i) {
        auto request = HostRequest(10, "");
        TCommStatus status{};
        ASSERT_TRUE(serv->Transact(request, status)) << i;
    }
    EXPECT_TRUE(serv->Ring().Empty());
    // One pop for the connect's completion plus 130 for the requests is 131, and 131 % 100 = 31.
    EXPECT_EQ(serv->Ring().ReadIndex(), (1 + 130) % 100); // the connect's completion, then 130
}

TEST_F(Requests, TracesGoToAnAttachedSinkWithoutPasswords)
{
    std::vector<std::string> lines;
    // A trace sink set on OnTrace gets each trace line as it is made.
    serv->OnTrace = [&](std::string_view line) { lines.emplace_back(line); };
    lib.host = [](std::span<const std::uint8_t> m) {
        const std::uint16_t code = vek::session::MessageCodeOf(m);
        if (code == 1)
            return HostReply(1, 48, std::string("First\x01line\0Second", 17));
        return HostReply(code, 73, "Not traced");
    };
    auto logon = HostRequest(1, "", 262);
    // The password is copied to offset 93 and the user name to offset 32; only the name reaches
    // the trace. The system name is empty, hence the two spaces in "Logon to  as".
    const std::string name = "SUPER.OPER", password = "secret";
    std::copy(name.begin(), name.end(), logon.begin() + 32);
    std::copy(password.begin(), password.end(), logon.begin() + 93);
    TCommStatus status{};
    ASSERT_TRUE(serv->Transact(logon, status));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"Logon to  as SUPER.OPER", "  First line", "  Second"}));
    EXPECT_EQ(serv->TraceLineCount(), 2);

    lines.clear();
    auto change = HostRequest(7001, "\\SYS2");
    ASSERT_TRUE(serv->Transact(change, status));
    // The change request traces only its own line, its reply text is not traced, and
    // TraceLineCount drops back to 0.
    EXPECT_EQ(lines, std::vector<std::string>{"Change on \\SYS2"});
    EXPECT_EQ(serv->TraceLineCount(), 0);
}

TEST_F(Requests, AWaitGivesUpWhenTheProgramIsEnding)
{
    // The reply never comes. Once the fixture's sleep count passes sleepLimit the program reads as
    // ending, and Transact must give up and return false within one more sleep.
    lib.pollsPerStep = 1000000; // the reply never comes
    sleepLimit = sleeps + 20;
    auto request = HostRequest(10, "");
    TCommStatus status{};
    EXPECT_FALSE(serv->Transact(request, status));
    EXPECT_LE(sleeps, sleepLimit + 1);
}

TEST_F(Requests, BuffersThatHeldPasswordsAreWipedWhenReplacedAndAtTheEnd)
{
    // The observer records every wiped span by its address and size, so a buffer is known by its
    // data pointer with 262 bytes for savedLogon and 24000 for lastRequest.
    std::vector<std::pair<const void*, std::size_t>> wiped;
    vek::platform::SetWipeObserverForTesting(
        [&](std::span<const std::byte> w) { wiped.emplace_back(w.data(), w.size()); });
    const auto& multi = serv->MultiNode();
    const std::pair<const void*, std::size_t> saved{multi.savedLogon.Bytes().data(), 262};
    const std::pair<const void*, std::size_t> last{multi.lastRequest.Bytes().data(), 24000};
    const auto count = [&](const std::pair<const void*, std::size_t>& buffer) {
        return std::count(wiped.begin(), wiped.end(), buffer);
    };
    TCommStatus status{};
    for (const char* password : {"first", "second"}) {
        auto logon = HostRequest(1, "", 262);
        std::copy_n(password, std::strlen(password), logon.begin() + 93);
        ASSERT_TRUE(serv->Transact(logon, status));
    }
    // Each of the two logons wipes the buffers before filling them again, so each buffer is seen
    // at least twice.
    EXPECT_GE(count(saved), 2); // each logon replaced the one before, wiping it first
    EXPECT_GE(count(last), 2);
    const auto before = count(saved);
    // Destroying the object wipes savedLogon once more.
    serv.reset();
    EXPECT_GT(count(saved), before);
    // The observer is cleared so that later tests' wipes are not recorded into a vector that no
    // longer exists.
    vek::platform::SetWipeObserverForTesting({});
}

// The last request is kept only until its reply is read (a logon on another node may need it
// sent again); the saved logon stays for those logons until the program wipes it at its end.
TEST_F(Requests, TheLastRequestGoesOnceItsReplyIsRead)
{
    auto logon = HostRequest(1, "", 262);
    std::copy_n("secret", 6, logon.begin() + 93);
    TCommStatus status{};
    ASSERT_TRUE(serv->Transact(logon, status));
    // Once the logon's reply is read, lastRequest is empty, while savedLogon keeps all 262 bytes
    // until WipeSecrets empties it.
    EXPECT_EQ(serv->MultiNode().lastRequest.Size(), 0u);
    EXPECT_EQ(serv->MultiNode().savedLogon.Size(), 262u);
    serv->WipeSecrets();
    EXPECT_EQ(serv->MultiNode().savedLogon.Size(), 0u);
}

TEST(CompletionRing, TheHundredthPushWrapsToSlotZeroAndAPopOfAnEmptyRingChangesNothing)
{
    TCompletionRing ring;
    // Popping an empty ring returns nothing and moves neither index.
    EXPECT_FALSE(ring.Pop());
    EXPECT_EQ(ring.ReadIndex(), 0);
    EXPECT_EQ(ring.WriteIndex(), 0);

    std::vector<int> order;
    for (int i = 0; i < 99; ++i)
        ring.Push({[&order, i](const TCommStatus&) { order.push_back(i); }, false});
    EXPECT_EQ(ring.WriteIndex(), 99);
    ring.Push({[&order](const TCommStatus&) { order.push_back(99); }, false});
    // The ring has 100 slots. The hundredth push brings the write index back to the read index, so
    // all 100 callbacks become unreachable.
    EXPECT_EQ(ring.WriteIndex(), 0); // wrapped: without a pop the ring now reads as empty
    EXPECT_TRUE(ring.Empty());

    TCompletionRing used;
    for (int i = 0; i < 150; ++i) {
        // Push and pop in step never fill the ring. The listOnly flag comes back from Peek as it
        // was pushed, and 150 pops leave the read index at 150 % 100 = 50.
        used.Push({[&order, i](const TCommStatus&) { order.push_back(i); }, i % 2 == 0});
        ASSERT_NE(used.Peek(), nullptr);
        EXPECT_EQ(used.Peek()->listOnly, i % 2 == 0);
        auto c = used.Pop();
        ASSERT_TRUE(c);
        c->callback(TCommStatus{});
    }
    EXPECT_EQ(used.ReadIndex(), 50);
    EXPECT_EQ(order.size(), 150u);
    EXPECT_EQ(order.back(), 149);
    // This pop of the empty ring leaves the read index at 50.
    EXPECT_FALSE(used.Pop());
    EXPECT_EQ(used.ReadIndex(), 50);
}

} // namespace
