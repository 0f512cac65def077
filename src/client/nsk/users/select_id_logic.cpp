#include "client/nsk/users/select_id_logic.h"

#include "common/nsk/nsk_names.h"
#include "platform/text.h"

#include <charconv>

namespace vek::nsk {

TIdSpec SplitIdSpec(std::string_view id)
{
    const std::string_view text = platform::TrimView(id);
    TIdSpec spec;
    spec.node = common::ExtractSystemName(text);
    if (!spec.node.empty() && text.find('.') != std::string_view::npos)
        spec.rest = std::string(text.substr(text.find('.') + 1));
    else if (spec.node.empty())
        spec.rest = std::string(text);
    return spec;
}

std::string NodeFilterOf(std::string_view system)
{
    std::string filter = platform::UpperCase(platform::TrimView(system));
    return filter == "\\*" ? std::string() : filter;
}

TBrowseScope::TBrowseScope(TNskBrowseOptions& browse, std::uint8_t options,
                           const std::string& nodeFilter)
    : browse_(browse), saved_(browse)
{
    browse.ShowAliases = !(options & kIdNoAliases);
    browse.ShowUsers = !(options & kIdOnlyAliases);
    browse.ShowFileSharingGroups = (options & kIdShowFileShares) != 0;
    browse.NodeFilter = nodeFilter;
}

TBrowseScope::~TBrowseScope()
{
    browse_.ShowAliases = saved_.ShowAliases;
    browse_.ShowUsers = saved_.ShowUsers;
    browse_.ShowFileSharingGroups = saved_.ShowFileSharingGroups;
    browse_.NodeFilter = saved_.NodeFilter;
}

namespace {

TSelectedId Selected(const TResolvedId& r)
{
    return {r.node, r.name, r.user, r.group, r.alias, r.idsKnown};
}

} // namespace

TOkOutcome SelectIdOk(std::string_view text, std::uint8_t options, const std::string& specNode,
                      const std::string& nodeFilter, const std::string& homeNode,
                      const TResolve& resolve, TSelectedId& selected)
{
    std::string id(platform::TrimView(text));
    const std::size_t point = std::min(id.find('.'), id.size());
    id = platform::UpperCase(std::string_view(id).substr(0, point)) + id.substr(point);

    std::string prefix;
    if (!id.starts_with('\\')) {
        // An identifier without a system is taken on the one the dialog looks at.
        const std::string& system = !specNode.empty()     ? specNode
                                    : !nodeFilter.empty() ? nodeFilter
                                                          : homeNode;
        if (!system.empty())
            prefix = system + ".";
    }
    TResolvedId out;
    if (options & (kIdGroupAllowed | kIdGroupOnly)) {
        if (resolve(prefix + id + ".*", options, out)) {
            selected = Selected(out);
            return TOkOutcome::Close;
        }
        if (options & kIdGroupOnly)
            return TOkOutcome::Beep;
    }
    out = TResolvedId{};
    if (!resolve(prefix + id, options, out))
        return TOkOutcome::Beep;
    if (((options & kIdNoAliases) && out.alias) || ((options & kIdOnlyAliases) && !out.alias))
        return TOkOutcome::Beep;
    selected = Selected(out);
    return TOkOutcome::Close;
}

int CompareListTexts(int column, bool numeric, std::string_view a, std::string_view b)
{
    if (column == 0) {
        const std::string ua = platform::UpperCase(a);
        const std::string ub = platform::UpperCase(b);
        return ua.compare(ub);
    }
    if (numeric) {
        const auto number = [](std::string_view t, long& n) {
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
            return !t.empty() && ec == std::errc{} && end == t.data() + t.size();
        };
        long na = 0;
        long nb = 0;
        const bool oka = number(a, na);
        const bool okb = number(b, nb);
        if (oka && okb)
            return na < nb ? -1 : na > nb ? 1 : 0;
    }
    return std::string(a).compare(std::string(b));
}

} // namespace vek::nsk
