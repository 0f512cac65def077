// korvane_scripted: korvane's own program body under the scripted driver, for the end-to-end
// tests and the program benchmark. Built with the tests and the benchmarks, never shipped.
#include "client/korvane/program_main.h"
#include "support/korvane_scripted/script_driver.h"

int main(int argc, char** argv)
{
    const std::unique_ptr<vek::korvane::ProgramDriver> driver =
        vek::korvane::ScriptDriverFromEnvironment();
    return vek::korvane::ProgramMain(argc, argv, driver.get());
}
