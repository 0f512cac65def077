// korvane: the password-change wizard.
#include "client/korvane/program_main.h"

int main(int argc, char** argv)
{
    return vek::korvane::ProgramMain(argc, argv, nullptr);
}
