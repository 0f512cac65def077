// HTML renderings: values are escaped, the document has its fixed frame around the body.
#include "common/text/html_format.h"

#include <gtest/gtest.h>

namespace {

using vek::common::HtmlClipboardDocument;
using vek::common::HtmlEscape;

TEST(HtmlEscape, ReplacesEveryMarkupCharacterAndKeepsTheRest)
{
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case c : {
             Case{"", ""}, Case{"\\PROD.$DATA.SUB", "\\PROD.$DATA.SUB"},
             Case{"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
             Case{"a & b \"c\"", "a &amp; b &quot;c&quot;"},
             Case{"&amp;", "&amp;amp;"}, // escaped twice reads back once escaped
             Case{"Gr\xC3\xBC\xC3\x9F"
                  "e",
                  "Gr\xC3\xBC\xC3\x9F"
                  "e"}, // UTF-8 passes unchanged
         }) {
        EXPECT_EQ(HtmlEscape(c.in), c.out) << c.in;
    }
}

TEST(HtmlClipboardDocument, FramesTheBodyAndEscapesTheTitle)
{
    EXPECT_EQ(HtmlClipboardDocument("Status", "<P>ok</P>"),
              "<!--StartFragment--><HTML><HEAD>"
              "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=UTF-8\">"
              "<TITLE>Status</TITLE></HEAD><BODY><P>ok</P></BODY></HTML><!--EndFragment-->");
    // The frame is 158 bytes besides the title and the body.
    const std::string body(100, 'x');
    EXPECT_EQ(HtmlClipboardDocument("Status", body).size(), 264U);

    const std::string doc = HtmlClipboardDocument("\\PROD <A&B>", "");
    EXPECT_NE(doc.find("<TITLE>\\PROD &lt;A&amp;B&gt;</TITLE>"), std::string::npos);
}

} // namespace
