// vekConfig: the session manager of the suite's programs.
#include "client/vekconfig/ui/program_main.h"
#include "platform/secrets/wipe.h"

int main(int argc, char** argv)
{
    vek::platform::DisableCoreDumps(); // the session properties hold passwords
    return vek::vekconfig::ui::ProgramMain(argc, argv, nullptr);
}
