// One line of a test peer's transcript: a JSON object read into its members in the order the
// peer wrote them, nested objects and arrays flattened to names like "header.service".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vek::test {

class JsonLine {
public:
    struct Member {
        std::string name;  // "outer.inner" for nested members, "list.0" for array items
        std::string value; // strings decoded (\u escapes as UTF-8); numbers and literals as written
    };

    // nullopt unless `text` is exactly one well-formed JSON object (blanks around it allowed).
    static std::optional<JsonLine> Parse(std::string_view text);

    // The value of a member, or nullopt when there is none.
    std::optional<std::string> text(std::string_view name) const;
    // The value of a member as an integer; nullopt when absent or not an integer.
    std::optional<long long> number(std::string_view name) const;
    const std::vector<Member>& members() const { return members_; }

private:
    std::vector<Member> members_;
};

} // namespace vek::test
