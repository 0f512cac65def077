// The resolution of a typed or browsed identifier: a user, an alias or a group, given by name
// (GROUP.USER, an alias, GROUP.*) or by number (n,m or n,*), with or without a system. The host
// is asked by message 34, trying the text as given, then as a group ("n,*" or "NAME.*"); what it
// does not know is parsed as a user name. The option bits say what the caller accepts.
#pragma once

#include "client/nsk/users/user_messages.h"
#include "common/window/busy_control.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vek::nsk {

// Option bits of the resolution and of the "Select ID" dialog.
enum TSelectIdOption : std::uint8_t {
    kIdGroupAllowed = 0x01,   // a group may be chosen (".*" accepted, a user number may lack)
    kIdGroupOnly = 0x02,      // only a group may be chosen
    kIdShowFileShares = 0x04, // the dialog shows "File Sharing Groups"
    kIdWildcards = 0x08,      // "*" accepted, the final checks skipped
    kIdMustExist = 0x10,      // the host must know the identifier
    kIdNumbersKnown = 0x20,   // the group and user numbers must be known
    kIdNoAliases = 0x40,      // aliases hidden and refused
    kIdOnlyAliases = 0x80,    // users hidden and refused
};

// What the resolution needs of the host.
class IdHost {
public:
    virtual ~IdHost() = default;
    // Whether the system \NAME exists (the host's errors shown).
    virtual bool SystemExists(std::string_view system) = 0;
    // Message 34 on `node`; false when the request failed.
    virtual bool Lookup(std::string_view node, std::string_view name, TLookupReply& reply) = 0;
};

struct TResolvedId {
    std::string node;
    std::string name;
    std::int32_t user = -1;  // -1: none (a group)
    std::int32_t group = -1; // -1: none
    bool alias = false;
    bool idsKnown = false; // the numbers come from the host or from a numeric identifier
};

// True when `id` resolves under `options`; the outputs hold what was found. Runs inside a busy
// section; an exception counts as a failure.
bool ResolveIdSpec(std::string_view id, std::uint8_t options, TResolvedId& out, IdHost& host,
                   common::BusyControl& busy);

} // namespace vek::nsk
