// The password-quality window as text and as HTML, for its copy and print commands. The order of
// the rows is the renderings' own: the sample mask closes the first group, and the upper and
// lower case row is left out.
#include "client/quality/pwd_quality.h"
#include "common/text/html_format.h"

namespace vek::quality {

namespace {

// Every line of both renderings ends in CR LF.
constexpr const char* kEol = "\r\n";

// The first group is in the renderings' own order: NotCurrent comes before NoRepeat and
// NoSequence, the mask comes last, and PasswordUpLowCase is in neither group.
constexpr QualityBox kFirstGroup[] = {
    QualityBox::PwdNotMatchUser,  QualityBox::PwdSubNotMatchUser,
    QualityBox::PwdNotDictionary, QualityBox::PwdSubNotDictionary,
    QualityBox::NotCurrent,       QualityBox::NoRepeat,
    QualityBox::NoSequence,       QualityBox::Mask,
};
// The second group opens with the dictionary, then the numeric boxes in enum order.
constexpr QualityBox kSecondGroup[] = {
    QualityBox::Dictionary,         QualityBox::MinChar,        QualityBox::MinAlphaChar,
    QualityBox::MinNumericChar,     QualityBox::MinSpecialChar, QualityBox::MaxSameChar,
    QualityBox::MaxSameConsecChar,  QualityBox::MinUpperCase,   QualityBox::MinLowerCase,
    QualityBox::MinCharsMustChange,
};

// One two-cell table row, with caption and value both HTML-escaped.
std::string HtmlRow(std::string_view caption, std::string_view value)
{
    return std::string("    <tr>") + kEol + "      <td>" + common::HtmlEscape(caption) + "</td>" +
           kEol + "      <td>" + common::HtmlEscape(value) + "</td>" + kEol + "    </tr>" + kEol;
}

} // namespace

// Caption, blank line, the label and switch state after one tab, a blank line, then rows after two
// tabs, with a line holding only two tabs between the groups.
std::string TPwdQuality::QualityAsText() const
{
    std::string text = std::string(kPwdQualityCaption) + kEol + kEol;
    text += "\t" + label_ + " " + quality_ + kEol + kEol;
    // Hidden rows are skipped, so NotCurrent is missing without "GE"; a visible row with an empty
    // box still prints its caption and a trailing space.
    const auto rows = [&](const auto& group) {
        for (const QualityBox box : group)
            if (RowVisible(box))
                text += std::string("\t\t") + RowOf(box).caption + " " + Text(box) + kEol;
    };
    rows(kFirstGroup);
    text += std::string("\t\t") + kEol;
    rows(kSecondGroup);
    return text;
}

std::string TPwdQuality::QualityAsHtml() const
{
    std::string html = "<h3>" + common::HtmlEscape(kPwdQualityCaption) + "</h3>" + kEol;
    html += std::string("<blockquote>") + kEol;
    html += "  <p>" + common::HtmlEscape(label_) + " " + common::HtmlEscape(quality_) + "<br>" +
            kEol + "  </p>" + kEol;
    const auto rows = [&](const auto& group) {
        for (const QualityBox box : group)
            if (RowVisible(box))
                html += HtmlRow(RowOf(box).caption, Text(box));
    };
    // Each group gets its own borderless table; the second opens with a row of two non-breaking
    // spaces, standing where the text has its separating line.
    html += std::string("  <table border=\"0\">") + kEol;
    rows(kFirstGroup);
    html += std::string("  </table>") + kEol;
    html += std::string("  <table border=\"0\">") + kEol;
    html += std::string("    <tr>") + kEol + "      <td>&nbsp;</td>" + kEol +
            "      <td>&nbsp;</td>" + kEol + "    </tr>" + kEol;
    rows(kSecondGroup);
    html += std::string("  </table>") + kEol + "</blockquote>" + kEol;
    return html;
}

} // namespace vek::quality
