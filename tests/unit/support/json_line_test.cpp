// The reader of the peers' transcript lines: members in order with nested names, strings as the
// peers escape them, and every malformed or cut-off line refused rather than half read.
#include "support/json_line.h"

#include <gtest/gtest.h>
#include <string>

namespace vek::test {
namespace {

using Members = std::vector<std::pair<std::string, std::string>>;

// Parses one line and flattens its members into name and value pairs; a failed parse is recorded
// as a test failure and gives an empty list.
Members MembersOf(const std::string& text)
{
    const auto line = JsonLine::Parse(text);
    EXPECT_TRUE(line) << text;
    Members out;
    if (line)
        for (const auto& m : line->members())
            out.emplace_back(m.name, m.value);
    return out;
}

TEST(JsonLine, MembersInOrderWithNestedNames)
{
    // Nested names join with dots and array elements take their index from 0, so the object inside
    // list's second element gives "list.1.a". Numbers, true and null keep their literal text, and
    // strings lose their quotes.
    EXPECT_EQ(MembersOf(R"({"dir": "in", "n": 3, "header": {"service": 17, "eye": "GW"},
                            "list": [1, {"a": true}], "none": null, "body": ""})"),
              (Members{{"dir", "in"},
                       {"n", "3"},
                       {"header.service", "17"},
                       {"header.eye", "GW"},
                       {"list.0", "1"},
                       {"list.1.a", "true"},
                       {"none", "null"},
                       {"body", ""}}));
    // Whitespace around an empty object is accepted and gives no members.
    EXPECT_TRUE(MembersOf(" {} ").empty());

    const auto line = JsonLine::Parse(R"({"header": {"msg_len": -18}, "code": "101", "x": 1.5})");
    ASSERT_TRUE(line);
    // number() takes integers, including negative ones and digit strings such as "101", but gives
    // nothing for 1.5, for a missing name, or for an object.
    EXPECT_EQ(line->number("header.msg_len"), -18);
    EXPECT_EQ(line->number("code"), 101);
    EXPECT_EQ(line->number("x"), std::nullopt);
    EXPECT_EQ(line->number("missing"), std::nullopt);
    EXPECT_EQ(line->text("header"), std::nullopt) << "an object is not a value";
}

TEST(JsonLine, EscapesAsPythonWritesThem)
{
    struct Case {
        const char* json;
        std::string text;
    } const cases[] = {
        {R"({"c": "STOR \"a\\b\"/"})", "STOR \"a\\b\"/"},
        {R"({"c": "\/\b\f\n\r\t"})", "/\b\f\n\r\t"},
        {R"({"c": "Gr\u00fc\u00dfe \u20ac"})", "Gr\xC3\xBC\xC3\x9F"
                                               "e \xE2\x82\xAC"},
        {R"({"c": "\ud83d\ude00"})", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MembersOf(c.json), (Members{{"c", c.text}})) << c.json;
}

TEST(JsonLine, MalformedAndCutOffLinesAreRefused)
{
    // Inside the outer object these 17 arrays make 18 levels of nesting, which must be refused.
    const std::string deep = std::string(17, '[') + std::string(17, ']');
    // Refused: empty text, a top level that is not an object, unclosed objects, a trailing comma,
    // a missing colon, unfinished strings and escapes, lone surrogates, unknown escapes, a raw tab
    // in a string, unknown words and text after the object.
    for (const std::string& text :
         {std::string(""), std::string("[]"), std::string("\"x\""), std::string("{"),
          std::string(R"({"a": 1)"), std::string(R"({"a": 1,})"), std::string(R"({"a" 1})"),
          std::string(R"({"a": "x)"), std::string(R"({"a": "x\)"), std::string(R"({"a": "\u00e")"),
          std::string(R"({"a": "\ud83d"})"), std::string(R"({"a": "\ude00"})"),
          std::string(R"({"a": "\q"})"), std::string("{\"a\": \"tab\there\"}"),
          std::string(R"({"a": nope})"), std::string(R"({"a": 1} {})"),
          std::string(R"({"a": )") + deep + "}"})
        EXPECT_FALSE(JsonLine::Parse(text)) << text;
}

} // namespace
} // namespace vek::test
