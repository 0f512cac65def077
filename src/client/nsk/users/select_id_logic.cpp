/*
 * Holds the widget-free decisions of the "Select ID" dialog. These split its starting identifier
 * and normalise its node filter. A scoped object sets the shared browse options for a modal run
 * and restores them. OK turns the ID box's text into a system-qualified identifier and hands it to
 * a caller-supplied resolution, trying a group form first when allowed. A comparison orders the
 * list's columns.
 */
#include "client/nsk/users/select_id_logic.h"

#include "common/nsk/nsk_names.h"
#include "platform/text/text.h"

namespace vek::nsk {

TIdSpec SplitIdSpec(std::string_view id)
{
    const std::string_view text = platform::TrimView(id);
    TIdSpec parts;
    parts.node = common::ExtractSystemName(text);
    // "\SYS.ADMIN.JOE" gives rest "ADMIN.JOE"; "\SYS" alone gives an empty rest, and text with no
    // system keeps all of it as rest.
    if (!parts.node.empty() && text.find('.') != std::string_view::npos)
        parts.rest = std::string(text.substr(text.find('.') + 1));
    else if (parts.node.empty())
        parts.rest = std::string(text);
    return parts;
}

std::string NodeFilterOf(std::string_view system)
{
    std::string filter = platform::UpperCase(platform::TrimView(system));
    // "\*" stands for all systems, so it becomes the empty filter that lists every one.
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
    // The first point, or the end when there is none: "\sys.abc" becomes "\SYS.abc", only the
    // system part upper-cased.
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
        // A group is tried as "<prefix><id>.*", for example "\SYS.ADMIN.*"; group-only callers get
        // no second try.
        if (resolve(prefix + id + ".*", options, out)) {
            selected = Selected(out);
            return TOkOutcome::Close;
        }
        if (options & kIdGroupOnly)
            return TOkOutcome::Beep;
    }
    // The failed group try may have filled the outputs, so they are reset before the plain
    // identifier is tried.
    out = TResolvedId{};
    if (!resolve(prefix + id, options, out))
        return TOkOutcome::Beep;
    // The option bits refuse the kind the dialog hides, even when it resolved.
    if (((options & kIdNoAliases) && out.alias) || ((options & kIdOnlyAliases) && !out.alias))
        return TOkOutcome::Beep;
    selected = Selected(out);
    return TOkOutcome::Close;
}

int CompareListTexts(int column, const QString& a, const QString& b)
{
    if (column == 0)
        return a.compare(b, Qt::CaseInsensitive);
    bool numberA = false;
    bool numberB = false;
    const qlonglong na = a.toLongLong(&numberA);
    const qlonglong nb = b.toLongLong(&numberB);
    // "9" and "10" order as 9 before 10, not by text; a non-numeric side makes both compare as
    // case-sensitive text.
    if (numberA && numberB)
        return na < nb ? -1 : na > nb ? 1 : 0;
    return a.compare(b, Qt::CaseSensitive);
}

} // namespace vek::nsk
