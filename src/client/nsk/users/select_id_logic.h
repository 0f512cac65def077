// What the "Select ID" dialog decides, apart from its widgets: the identifier it starts with, its
// node filter, the browse options of its modal run, its OK and the order of its list's columns.
#pragma once

#include "client/nsk/users/browse_options.h"
#include "client/nsk/users/id_resolver.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vek::nsk {

// The identifier `Execute` starts with: its upper-cased system part and the rest after it.
struct TIdSpec {
    std::string node; // SpecNode, empty when the identifier has no system part
    std::string rest; // SpecRest
};
TIdSpec SplitIdSpec(std::string_view id);

// The dialog's node filter for a system name: trimmed and upper-cased; "\*" clears it.
std::string NodeFilterOf(std::string_view system);

// The browse options for the modal run with `options`, kept while it lasts and put back after.
class TBrowseScope {
public:
    TBrowseScope(TNskBrowseOptions& browse, std::uint8_t options, const std::string& nodeFilter);
    ~TBrowseScope();
    TBrowseScope(const TBrowseScope&) = delete;
    TBrowseScope& operator=(const TBrowseScope&) = delete;

private:
    TNskBrowseOptions& browse_;
    TNskBrowseOptions saved_;
};

// The dialog's choice, as its caller reads it.
struct TSelectedId {
    std::string node;
    std::string name;
    std::int32_t userId = -1;
    std::int32_t groupId = -1;
    bool isAlias = false;
    bool idsKnown = false;
};

// What OK does with the text of the "ID:" box.
enum class TOkOutcome {
    Close, // the choice is made: the dialog closes with OK
    Beep,  // refused: the error sound, the dialog stays open
};

// The resolution OK asks for: identifier and options, the outputs.
using TResolve = std::function<bool(std::string_view id, std::uint8_t options, TResolvedId& out)>;

// OK: the text trimmed, its part before the first point upper-cased, and prefixed with the system
// it lacks (the identifier's, else the node filter's, else the home node). A group is tried first
// where one may be chosen; aliases and users are refused as the options say.
TOkOutcome SelectIdOk(std::string_view text, std::uint8_t options, const std::string& specNode,
                      const std::string& nodeFilter, const std::string& homeNode,
                      const TResolve& resolve, TSelectedId& selected);

// The list's order by a column: 0 compares captions without case; in the others two numbers
// ("Group ID", "User ID") compare as numbers and any other texts with case. Negative, zero or
// positive.
int CompareListTexts(int column, const QString& a, const QString& b);

} // namespace vek::nsk
