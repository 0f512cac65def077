// The property windows' report layouts and their shared state: the plain text line by line (tabs,
// empty lines, CR LF), the HTML with every inserted text escaped, and the write that OK and Apply
// run, which keeps the window modified until it completed.
#include "common/window/property_report.h"
#include "common/window/property_sheet.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace vek::common::window;

TEST(PropertyReport, TitledSectionsIndentRowsTwiceWithAnEmptyLineBetweenSections)
{
    const PropertyReport report{"$DATA1 Properties",
                                {{"General", {{"Volume: ", "$DATA1"}, {"Type: ", "Disk"}}},
                                 {"Capacity", {{"Free: ", "12 MB"}, {"", "Mirrored"}}}}};
    EXPECT_EQ(ReportAsText(report), "$DATA1 Properties\r\n"
                                    "\r\n"
                                    "\tGeneral\r\n"
                                    "\r\n"
                                    "\t\tVolume: $DATA1\r\n"
                                    "\t\tType: Disk\r\n"
                                    "\r\n"
                                    "\tCapacity\r\n"
                                    "\r\n"
                                    "\t\tFree: 12 MB\r\n"
                                    "\t\tMirrored\r\n");
}

TEST(PropertyReport, AWindowWithoutSectionTitlesIndentsItsRowsOnce)
{
    const PropertyReport report{"\\PROD Properties",
                                {{"", {{"EXPAND Node Number: ", "12"}, {"Current SYSnn: ", ""}}}}};
    EXPECT_EQ(ReportAsText(report), "\\PROD Properties\r\n"
                                    "\r\n"
                                    "\tEXPAND Node Number: 12\r\n"
                                    "\tCurrent SYSnn: \r\n");
    // Nothing but the title: the title line and its empty line.
    EXPECT_EQ(ReportAsText({"Empty", {}}), "Empty\r\n\r\n");
}

TEST(PropertyReport, HtmlEscapesTitlesLabelsAndValuesAndUsesTheWindowsWidths)
{
    const PropertyReport report{"<b>A & B</b>",
                                {{"S<1>", {{"Owner: ", "<img src=x>"}, {"", "R&D \"list\""}}}}};
    const std::string html = ReportAsHtml(report, {"30%", "69%"});
    EXPECT_EQ(html, "<h3>&lt;b&gt;A &amp; B&lt;/b&gt;</h3>\r\n"
                    "<table border=\"1\" width=\"100%\">\r\n"
                    "\t<tr>\r\n"
                    "\t\t<td width=\"100%\"><p align=\"center\"><b>S&lt;1&gt;</b></p></td>\r\n"
                    "\t</tr>\r\n"
                    "\t<tr>\r\n"
                    "\t\t<td width=\"100%\">\r\n"
                    "\t\t\t<table border=\"0\" width=\"100%\">\r\n"
                    "\t\t\t\t<tr>\r\n"
                    "\t\t\t\t\t<td align=\"right\" width=\"30%\">Owner: </td>\r\n"
                    "\t\t\t\t\t<td width=\"69%\">&lt;img src=x&gt;</td>\r\n"
                    "\t\t\t\t</tr>\r\n"
                    "\t\t\t\t<tr>\r\n"
                    "\t\t\t\t\t<td colspan=\"2\">R&amp;D &quot;list&quot;</td>\r\n"
                    "\t\t\t\t</tr>\r\n"
                    "\t\t\t</table>\r\n"
                    "\t\t</td>\r\n"
                    "\t</tr>\r\n"
                    "</table>\r\n");
    // An untitled section has no title row.
    EXPECT_EQ(ReportAsHtml({"T", {{"", {{"L: ", "v"}}}}}).find("<b>"), std::string::npos);
}

// The write OK and Apply share: what it is asked to do, and what the flag says after it.
TEST(PropertySheet, ApplyWritesOnlyWhatWasEditedAndStaysModifiedWhenTheWriteFails)
{
    struct Case {
        bool edited;
        bool writeCompletes;
        int writes;        // how often the write runs
        bool result;       // Apply's and Ok's answer
        bool modifiedThen; // the flag after it
    };
    for (const Case c : {Case{false, true, 0, true, false}, Case{false, false, 0, true, false},
                         Case{true, true, 1, true, false}, Case{true, false, 1, false, true}}) {
        PropertySheet sheet;
        int writes = 0;
        std::vector<bool> told;
        sheet.OnApply = [&] {
            ++writes;
            return c.writeCompletes;
        };
        sheet.OnModifiedChanged = [&](bool modified) { told.push_back(modified); };
        if (c.edited)
            sheet.SetModified();
        EXPECT_EQ(sheet.Apply(), c.result);
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(sheet.Modified(), c.modifiedThen);
        // OK after a failed write tries again and still does not let the window close.
        EXPECT_EQ(sheet.Ok(), c.result);
        EXPECT_EQ(writes, c.writes * (c.writeCompletes ? 1 : 2));
        // Each change of the flag was told once.
        const std::vector<bool> expected =
            !c.edited
                ? std::vector<bool>{}
                : (c.writeCompletes ? std::vector<bool>{true, false} : std::vector<bool>{true});
        EXPECT_EQ(told, expected);
    }
}

} // namespace
