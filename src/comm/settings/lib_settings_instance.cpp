// The one settings object of the loaded library, for the program that loaded it: made while the
// library is loaded, before the program's own start-up code, and destroyed (writing its options
// back) when it is unloaded. Linked into the shared library only, so unit tests decide for
// themselves when such an object exists.
#include "comm/settings/lib_settings.h"
#include "common/identity/version_info.h"
#include "platform/registry/registry_store.h"

namespace vek::comm {
namespace {

std::filesystem::path UserStoreFile() noexcept
{
    try {
        return platform::RegistryStore::UserStorePath();
    } catch (...) {
        return {};
    }
}

common::AppRecord LoadingProgram() noexcept
{
    try {
        return common::OwnAppRecord();
    } catch (...) {
        return common::EmptyAppRecord();
    }
}

const TLibIni g_libIni(UserStoreFile(), LoadingProgram());

} // namespace
} // namespace vek::comm
