/*
 * Hands out the program's one options record, built on first use.
 */
#include "client/nsk/users/browse_options.h"

namespace vek::nsk {

TNskBrowseOptions& NskBrowseOptions()
{
    static TNskBrowseOptions options;
    return options;
}

} // namespace vek::nsk
