// vekConfig: the session manager of the suite's programs.
#include "client/vekconfig/ui/program_main.h"

int main(int argc, char** argv)
{
    return vek::vekconfig::ui::ProgramMain(argc, argv, nullptr);
}
