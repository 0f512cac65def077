// The connection object's test fixture; see serv_fixture.h.
#include "unit/client/session/road/serv_fixture.h"

#include <fstream>
#include <stdlib.h>

namespace vek::test {

ServFixture::ServFixture()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vek-serv-XXXXXX").string();
    // mkdtemp replaces the X's with a unique name and creates the folder, so parallel tests do not
    // share a template file.
    folder = ::mkdtemp(pattern.data());
    templates = folder / "DavUvavX.cmd";
    std::ofstream(templates) << "00001=Logon to %s as %s\n07001=Change on %s\n";
    // Each sleep counts toward sleepLimit, runs the test's hook, fires the timer once, and then
    // advances the clock to `until`, so the wait sees its time pass.
    clock.duringSleep = [this](ManualClock::TimePoint until) {
        if (++sleeps > sleepLimit)
            clock.ending = true;
        if (duringSleep)
            duringSleep();
        timer.Fire();
        if (clock.Now() < until)
            clock.Advance(until - clock.Now());
    };
    serv = Make();
}

ServFixture::~ServFixture()
{
    // The object is destroyed before its template folder is removed.
    serv.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

session::ServEnvironment ServFixture::Env()
{
    return {lib, busy, messages, prompts, timer, clock, "  Korvane  ", &systems};
}

std::unique_ptr<session::TVekServ> ServFixture::Make()
{
    return session::TVekServ::Create(Env(), templates, 200);
}

void ServFixture::RunUntil(const std::function<bool()>& done)
{
    // At most 1000 ticks; the assertion then fails the test instead of letting it loop forever.
    for (int i = 0; i < 1000 && !done(); ++i)
        timer.Fire();
    ASSERT_TRUE(done());
}

TCommStatus ServFixture::ConnectNow(const std::string& server)
{
    bool called = false;
    TCommStatus got{};
    EXPECT_TRUE(serv->Connect(
        "Korvane\\2.3.0", 2,
        [&](const TCommStatus& s) {
            called = true;
            got = s;
        },
        server));
    // The completion only runs from timer ticks, so the ticks are driven until it has been called.
    RunUntil([&] { return called; });
    return got;
}

} // namespace vek::test
