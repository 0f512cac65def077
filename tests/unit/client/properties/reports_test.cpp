// The system, volume and file windows' Copy and Print reports as golden texts: the rows each
// window reports in their order, the system window's untitled section, the volume window's whole
// rows and its hidden capacity, and the file window's texts escaped in the HTML.
#include "client/properties/file_properties.h"
#include "client/properties/system_properties.h"
#include "client/properties/volume_properties.h"
#include "common/window/property_report.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

using namespace vek::properties;
using vek::common::window::ReportAsHtml;
using vek::common::window::ReportAsText;

// The system window's report has no section title. Its rows carry one tab, and the node name
// appears only in the title line.
TEST(PropertyReports, TheSystemWindowsRowsCarryOneTabAndLeaveTheNameToTheTitle)
{
    const SystemProperties view{"\\ALPHA Properties", "\\ALPHA", "212",
                                "$SYSTEM.SYS01",      "078345",  "J06.19"};
    const auto report = SystemPropertiesReport(view);
    EXPECT_EQ(ReportAsText(report), "\\ALPHA Properties\r\n"
                                    "\r\n"
                                    "\tEXPAND Node Number: 212\r\n"
                                    "\tCurrent SYSnn: $SYSTEM.SYS01\r\n"
                                    "\tSystem Number: 078345\r\n"
                                    "\tSoftware Release Id: J06.19\r\n");
    // In HTML, the rows sit in a table nested inside one outer cell, with labels aligned right at
    // 20% width and values at 79%.
    EXPECT_EQ(ReportAsHtml(report), "<h3>\\ALPHA Properties</h3>\r\n"
                                    "<table border=\"1\" width=\"100%\">\r\n"
                                    "\t<tr>\r\n"
                                    "\t\t<td width=\"100%\">\r\n"
                                    "\t\t\t<table border=\"0\" width=\"100%\">\r\n"
                                    "\t\t\t\t<tr>\r\n"
                                    "\t\t\t\t\t<td align=\"right\" width=\"20%\">EXPAND Node "
                                    "Number: </td>\r\n"
                                    "\t\t\t\t\t<td width=\"79%\">212</td>\r\n"
                                    "\t\t\t\t</tr>\r\n"
                                    "\t\t\t\t<tr>\r\n"
                                    "\t\t\t\t\t<td align=\"right\" width=\"20%\">Current SYSnn: "
                                    "</td>\r\n"
                                    "\t\t\t\t\t<td width=\"79%\">$SYSTEM.SYS01</td>\r\n"
                                    "\t\t\t\t</tr>\r\n"
                                    "\t\t\t\t<tr>\r\n"
                                    "\t\t\t\t\t<td align=\"right\" width=\"20%\">System Number: "
                                    "</td>\r\n"
                                    "\t\t\t\t\t<td width=\"79%\">078345</td>\r\n"
                                    "\t\t\t\t</tr>\r\n"
                                    "\t\t\t\t<tr>\r\n"
                                    "\t\t\t\t\t<td align=\"right\" width=\"20%\">Software Release "
                                    "Id: </td>\r\n"
                                    "\t\t\t\t\t<td width=\"79%\">J06.19</td>\r\n"
                                    "\t\t\t\t</tr>\r\n"
                                    "\t\t\t</table>\r\n"
                                    "\t\t</td>\r\n"
                                    "\t</tr>\r\n"
                                    "</table>\r\n");
}

class VolumeReport : public testing::Test {
protected:
    // The United States English locale groups thousands with commas, as in 10,000,384. TearDown
    // sets the C locale back, so later tests are not affected.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The reply has the size of TNskVolumePropertiesReply, with zeros wherever no value is set,
    // and numbers written big-endian.
    static std::vector<std::uint8_t> Reply(std::uint32_t capacity, std::uint32_t freePages)
    {
        std::vector<std::uint8_t> reply(sizeof(TNskVolumePropertiesReply), 0);
        const auto put = [&reply](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                reply[at + static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(v >> (24 - 8 * i));
        };
        // Bytes 23 and 25 give the report's line "Device type is 3, subtype 36".
        reply[23] = 3;
        reply[25] = 36;
        put(26, freePages);
        put(30, 17);
        put(34, 4882);
        put(38, capacity);
        // This byte gives "Volume Mirrored: Yes". The two texts become the disk type and the
        // mirror type.
        reply[45] = 1;
        std::copy_n("4604", 4, reply.begin() + 46);
        std::copy_n("4605", 4, reply.begin() + 56);
        return reply;
    }
};

TEST_F(VolumeReport, TwoSectionsWithTheChartsSharesAndWholeRows)
{
    // The expected figures fit 2048-byte pages. 4883 pages make 10,000,384 bytes, shown as 10 MB,
    // and 1221 free pages make 2,500,608 bytes, shown as 2.50 MB. The biggest extent, 4882 pages,
    // is 9,998,336 bytes, shown as 9.99, so the value is cut off rather than rounded.
    const auto report =
        VolumePropertiesReport(ReadVolumeProperties("\\HOME.$DATA", Reply(4883, 1221)));
    EXPECT_EQ(ReportAsText(report), "\\HOME.$DATA Properties\r\n"
                                    "\r\n"
                                    "\tGeneral\r\n"
                                    "\r\n"
                                    "\t\tVolume: \\HOME.$DATA\r\n"
                                    "\t\tVolume Mirrored: Yes\r\n"
                                    "\t\tTotal Capacity: 10 MB\r\n"
                                    "\t\tFree Space: 2.50 MB\r\n"
                                    "\t\tTotal Extents: 17\r\n"
                                    "\t\tBiggest Extent: 9.99\r\n"
                                    "\t\tDisk Type: 4604\r\n"
                                    "\t\tMirror Type: 4605\r\n"
                                    "\r\n"
                                    "\tCapacity\r\n"
                                    "\r\n"
                                    "\t\tUsed Space: 80.0%\r\n"
                                    "\t\tFree Space: 20.0%\r\n"
                                    "\t\t10,000,384 bytes on volume\r\n"
                                    "\t\tDevice type is 3, subtype 36\r\n");
    // With the volume widths, labels are 130 wide and values get an empty width.
    const std::string html = ReportAsHtml(report, kVolumeReportWidths);
    EXPECT_NE(html.find("<td align=\"right\" width=\"130\">Used Space: </td>\r\n"
                        "\t\t\t\t\t<td width=\"\">80.0%</td>"),
              std::string::npos)
        << html;
    // A whole row takes both columns of the table.
    EXPECT_NE(html.find("<td colspan=\"2\">Device type is 3, subtype 36</td>"), std::string::npos);
    // A section title becomes a centred bold paragraph, not a header cell.
    EXPECT_NE(html.find("<p align=\"center\"><b>Capacity</b></p>"), std::string::npos);
}

TEST_F(VolumeReport, AVolumeWithoutACapacityPageReportsOnlyItsDeviceType)
{
    // When the capacity is too small to report, Total Capacity shows N/A. The Capacity section is
    // then left with only the device type line.
    const auto report = VolumePropertiesReport(ReadVolumeProperties("\\HOME.$TINY", Reply(488, 1)));
    const std::string text = ReportAsText(report);
    EXPECT_NE(text.find("\t\tTotal Capacity: N/A\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.find("\tCapacity\r\n")), "\tCapacity\r\n"
                                                        "\r\n"
                                                        "\t\tDevice type is 3, subtype 36\r\n");
}

TEST(PropertyReports, TheFileWindowsThreeSectionsAndItsTextsEscaped)
{
    vek::properties::FileProperties view;
    view.caption = "\\N1.$DATA.SUB.A&B Properties";
    view.fileName = "\\N1.$DATA.SUB.A&B";
    view.code = "101";
    view.eof = "1,234";
    view.state = "CLOSED";
    view.type = "0 (UNSTRUCTURED)";
    view.primary = "16";
    view.secondary = "32";
    view.maximumShown = false;
    // The owner text contains markup. The text report keeps it as it is, and the HTML report must
    // escape it.
    view.owner = "<b>003,017</b>"; // as typed
    for (SecurityList& list : view.security) {
        list.items = {"N [Any User]", "* [SAFEGUARD protected]"};
        list.selected = 0;
    }
    // A selected index picks the item shown. With 1, Write shows the second item; with -1, Purge
    // shows an empty value.
    view.security[1].selected = 1;
    view.security[3].selected = -1;
    view.progId = true;
    const auto report = FilePropertiesReport(view);
    EXPECT_EQ(ReportAsText(report), "\\N1.$DATA.SUB.A&B Properties\r\n"
                                    "\r\n"
                                    "\tGeneral\r\n"
                                    "\r\n"
                                    "\t\tFile Name: \\N1.$DATA.SUB.A&B\r\n"
                                    "\t\tCode: 101\r\n"
                                    "\t\tEOF: 1,234\r\n"
                                    "\t\tLast Modified: \r\n"
                                    "\t\tState: CLOSED\r\n"
                                    "\t\tType: 0 (UNSTRUCTURED)\r\n"
                                    "\r\n"
                                    "\tExtents\r\n"
                                    "\r\n"
                                    "\t\tPrimary: 16\r\n"
                                    "\t\tSecondary: 32\r\n"
                                    "\t\tMaximum: \r\n"
                                    "\r\n"
                                    "\tSecurity\r\n"
                                    "\r\n"
                                    "\t\tOwner ID: <b>003,017</b>\r\n"
                                    "\t\tRead: N [Any User]\r\n"
                                    "\t\tWrite: * [SAFEGUARD protected]\r\n"
                                    "\t\tExecute: N [Any User]\r\n"
                                    "\t\tPurge: \r\n"
                                    "\t\tProg ID: YES\r\n");
    const std::string html = ReportAsHtml(report, kFileReportWidths);
    // The ampersand in the caption is escaped in the HTML title.
    EXPECT_NE(html.find("<h3>\\N1.$DATA.SUB.A&amp;B Properties</h3>"), std::string::npos);
    EXPECT_NE(html.find("<td width=\"79%\">&lt;b&gt;003,017&lt;/b&gt;</td>"), std::string::npos);
    EXPECT_NE(html.find("<td align=\"right\" width=\"21%\">Owner ID: </td>"), std::string::npos);
    // None of the owner's markup survives unescaped in the HTML.
    EXPECT_EQ(html.find("<b>003"), std::string::npos);
    // The prog ID flag reads YES when set and NO when clear.
    view.progId = false;
    EXPECT_NE(ReportAsText(FilePropertiesReport(view)).find("\t\tProg ID: NO\r\n"),
              std::string::npos);
}

} // namespace
