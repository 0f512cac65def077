// Big-endian readers and writers over byte spans, for the gateway packet fields.
#pragma once

#include "platform/byte_order.h"

namespace vek::comm {

using platform::GetU16;
using platform::GetU32;
using platform::PutU16;
using platform::PutU32;

} // namespace vek::comm
