/*
 * Turns an identifier the user typed or browsed into a system, a name and group and user numbers,
 * checked against what the caller's option bits accept. Resolve first checks wildcards and the
 * system, then walks a small state machine. It asks the host through IdHost::Lookup, and when the
 * host does not know the text it falls back to common::ParseUserName. ResolveIdSpec wraps the walk
 * in the caller's busy section. It also turns an escaping std::exception into a plain failure.
 */
#include "client/nsk/users/id_resolver.h"

#include "common/nsk/nsk_names.h"
#include "platform/text/text.h"

#include <cstdio>
#include <exception>
#include <optional>

namespace vek::nsk {

namespace {

// Accepts only one to five decimal digits, so the largest value, 99999, fits the int32; "",
// "123456", "-1" and "1a" all give nullopt.
std::optional<std::int32_t> Number(std::string_view text)
{
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    std::int32_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string Digits3(std::int32_t n)
{
    char buffer[16];
    // "%.3d" pads to at least three digits: 7 gives "007", 1234 stays "1234".
    std::snprintf(buffer, sizeof buffer, "%.3d", static_cast<int>(n));
    return buffer;
}

// The states of the resolution: 0 to 2 ask the host (the text, then as "n,*" or "NAME.*"), 3 to
// 5 parse it as a user name (as it is, then with ",*" or ".*").
bool Resolve(std::string_view id, std::uint8_t options, TResolvedId& out, IdHost& host)
{
    // Every output starts from its defaults, so nothing from an earlier call leaks into this one.
    out = TResolvedId{};
    const bool groupWanted = (options & (kIdGroupAllowed | kIdGroupOnly)) != 0;
    // A trailing group wildcard names a group, not a pattern, where a group may be chosen.
    std::string_view checked = id;
    // With groups allowed, "ADMIN.*" is checked as "ADMIN", so its star is not refused as a
    // wildcard.
    if (groupWanted && (EndsWith(checked, ".*") || EndsWith(checked, ",*")))
        checked.remove_suffix(2);
    if (!(options & kIdWildcards) && checked.find('*') != std::string_view::npos)
        return false;
    // An identifier starting "\*." names every system, so no single system is checked for it.
    if (!id.starts_with("\\*.")) {
        const std::string system = common::ExtractSystemName(id);
        if (system.empty() || !host.SystemExists(system))
            return false;
    }

    const std::string_view text = platform::TrimView(id);
    std::string node;
    std::string rest(text);
    // "\SYS.ADMIN.JOE" splits into node "\SYS" and rest "ADMIN.JOE"; text without a leading
    // backslash and a point stays whole in rest.
    if (text.starts_with('\\') && text.find('.') != std::string_view::npos) {
        node = std::string(text.substr(0, text.find('.')));
        rest = std::string(text.substr(text.find('.') + 1));
    }
    const std::string prefix = node.empty() ? std::string() : node + ".";
    std::string suffix;
    int state = 0;
    bool found = false;
    bool resolved = false;
    while (!resolved) {
        if (state <= 2) {
            TLookupReply reply;
            // The lookup is sent with the suffix of the current state: none in state 0, ",*" in
            // state 1, ".*" in state 2. A failed request ends the resolution at once.
            if (!host.Lookup(node, rest + suffix, reply))
                return false;
            out.node = node;
            out.name = reply.name;
            out.group = -1;
            out.user = -1;
            out.idsKnown = true;
            found = true;
            switch (static_cast<TNskIdKind>(reply.kind)) {
            case TNskIdKind::User:
                out.user = reply.user;
                out.group = reply.group;
                resolved = true;
                break;
            case TNskIdKind::Alias:
                out.alias = true;
                out.user = reply.user;
                out.group = reply.group;
                resolved = true;
                break;
            case TNskIdKind::Group:
                out.group = reply.group;
                resolved = true;
                break;
            case TNskIdKind::Other:
                resolved = true;
                break;
            case TNskIdKind::NotFound:
                found = false;
                // The first miss picks the next try. "*,12" resolves straight to user 12 with no
                // group. Text with a comma skips to parsing. A number such as "12" is kept as
                // group 12 and retried as "12,*". Any other text is retried as "NAME.*".
                if (state == 0) {
                    if (rest.starts_with("*,")) {
                        if (const auto user = Number(rest.substr(2, 3))) {
                            out.group = -1;
                            out.user = *user;
                            resolved = true;
                            break;
                        }
                    }
                    if (rest.find(',') != std::string::npos) {
                        state = 3;
                    } else if (const auto group = Number(rest)) {
                        out.group = *group;
                        state = 1;
                        suffix = ",*";
                    } else {
                        state = 2;
                        suffix = ".*";
                    }
                } else if (state == 1) {
                    state = 2;
                    suffix = ".*";
                } else {
                    state = 3;
                }
                break;
            // A reply kind outside the enumeration is a failure, not a miss.
            default:
                return false;
            }
            continue;
        }
        // Parsing without the host means the numbers are known only if the text itself is numeric.
        if (state == 3) {
            out.idsKnown = false;
            suffix.clear();
        }
        std::string whole = prefix;
        whole += rest;
        whole += suffix;
        const auto parsed = common::ParseUserName(whole);
        if (parsed && parsed->numeric) {
            out.idsKnown = true;
            const auto group = Number(parsed->group);
            const auto user = Number(parsed->user);
            out.group = group.value_or(-1);
            out.user = user.value_or(-1);
            // Appends the numeric form, group 5 and user 12 giving "005,012"; a missing part
            // becomes "*".
            out.name += group ? Digits3(*group) + "," : std::string("*,");
            out.name += user ? Digits3(*user) : std::string("*");
            resolved = true;
        } else if (parsed) {
            out.name = parsed->system + "." + parsed->group + "." + parsed->user;
            resolved = true;
        } else if (state == 3) {
            // Numbers ask for a user wildcard, names for a group one.
            const bool numeric = rest.find(',') != std::string::npos ||
                                 (!rest.empty() && rest[0] >= '0' && rest[0] <= '9');
            state = numeric ? 4 : 5;
            suffix = numeric ? ",*" : ".*";
        } else {
            return false;
        }
    }

    // The acceptance checks run in order. Wildcard callers skip all but the existence check.
    // Otherwise the node must be literal and a group number known. A user number is needed unless
    // a group may be chosen, is refused for group-only callers, and host-known numbers are checked
    // last.
    if ((options & kIdMustExist) && !found)
        return false;
    if (options & kIdWildcards)
        return true;
    if (node.find('*') != std::string::npos)
        return false;
    if (out.group == -1)
        return false;
    if (!groupWanted && out.user == -1)
        return false;
    if ((options & kIdGroupOnly) && out.user != -1)
        return false;
    if ((options & kIdNumbersKnown) && !out.idsKnown)
        return false;
    return true;
}

} // namespace

bool ResolveIdSpec(std::string_view id, std::uint8_t options, TResolvedId& out, IdHost& host,
                   common::BusyControl& busy)
{
    // The busy section brackets the whole walk; a std::exception from the host or the parser is
    // caught here, so EndBusy still runs before the result is returned.
    busy.BeginBusy();
    bool ok = false;
    try {
        ok = Resolve(id, options, out, host);
    } catch (const std::exception&) {
        ok = false;
    }
    busy.EndBusy();
    return ok;
}

} // namespace vek::nsk
