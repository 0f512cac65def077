// vekreg: reads and changes the settings store from the command line.
#include "platform/files/version_record.h"
#include "platform/secrets/wipe.h"
#include "vekreg/commands.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    vek::platform::DisableCoreDumps(); // the settings it reads may hold passwords
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const auto record = vek::platform::ReadOwnVersionRecord();
    const std::string version =
        record ? record->file_version : std::string(vek::platform::kNoVersionRecord);
    return vek::vekreg::Run(args, std::cout, std::cerr, version);
}
