// The system property window offscreen: filled from a reply, read only and out of the tab
// order, copied as its report, closed with Esc; registered, it is what a system node shows.
#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_property_windows.h"
#include "client/properties/ui/system_properties_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace vek;
using properties::ui::TfrmVekNskSystemPrpty;

// Returns a 142-byte reply with the four texts at offsets 22, 32, 42 and 92 and nothing in the
// header. The last text holds markup so the test can check that it is shown and copied literally,
// not rendered.
std::vector<std::uint8_t> Reply()
{
    std::vector<std::uint8_t> reply(142, 0);
    std::memcpy(reply.data() + 22, "212", 3);
    std::memcpy(reply.data() + 32, "J06.19", 6);
    std::memcpy(reply.data() + 42, "078345", 6);
    std::memcpy(reply.data() + 92, "<b>SYS01</b>", 12);
    return reply;
}

TEST(SystemWindow, ShowsTheReplyReadOnlyAndCopiesItsReport)
{
    TfrmVekNskSystemPrpty window;
    // The fill sets the title, a helpContext dynamic property of 299, and a single page named
    // tbsGeneral.
    properties::ui::FillSystemProperties(window, "\\ALPHA", Reply());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("\\ALPHA Properties"));
    EXPECT_EQ(window.property("helpContext").toInt(), 299);
    EXPECT_EQ(window.Pages()->count(), 1);
    EXPECT_EQ(window.Pages()->widget(0)->objectName(), QStringLiteral("tbsGeneral"));
    const std::pair<const char*, const char*> fields[] = {
        {"txtSystem", "\\ALPHA"},
        {"txtExpandNumber", "212"},
        {"txtCurrentSysNn", "<b>SYS01</b>"},
        {"txtSystemNumber", "078345"},
        {"txtSoftwareRelease", "J06.19"},
    };
    // Each box must exist, show its text as given (tags included), be read-only and take focus
    // only by click, which keeps it out of the tab order.
    for (const auto& [name, text] : fields) {
        auto* box = window.findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->text(), QString::fromLatin1(text)) << name;
        EXPECT_TRUE(box->isReadOnly()) << name;
        EXPECT_EQ(box->focusPolicy(), Qt::ClickFocus) << name;
    }

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // OnFormCopy puts a plain-text report on the clipboard: the caption, a blank line, then one
    // tab-indented row per field, with each line ending in CRLF.
    window.OnFormCopy(window);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->text(), QStringLiteral("\\ALPHA Properties\r\n\r\n"
                                             "\tEXPAND Node Number: 212\r\n"
                                             "\tCurrent SYSnn: <b>SYS01</b>\r\n"
                                             "\tSystem Number: 078345\r\n"
                                             "\tSoftware Release Id: J06.19\r\n"));
    // The HTML form of the copy escapes the angle brackets, so the markup in the field stays as
    // text there too.
    EXPECT_TRUE(copied->html().contains(QStringLiteral("&lt;b&gt;SYS01&lt;/b&gt;")));

    // Esc hides the window, as the visibility check shows.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST(SystemWindow, RegisteredItIsWhatASystemNodeShows)
{
    properties::ui::RegisterSystemPropertyWindow();
    nsk::TVekNskSystem system(nullptr);
    system.FullName = system.Caption = "\\ALPHA";
    QString shownTitle;
    // ShowNskPropertyWindow runs the window modally and does not return until it closes. A
    // zero-delay timer fires inside that modal loop, reads the title and clicks OK to end it.
    QTimer::singleShot(0, [&shownTitle] {
        if (auto* window =
                dynamic_cast<TfrmVekNskSystemPrpty*>(QApplication::activeModalWidget())) {
            shownTitle = window->windowTitle();
            window->cmdOk->click();
        }
    });
    const std::vector<std::uint8_t> reply = Reply();
    EXPECT_TRUE(nsk::ShowNskPropertyWindow(nsk::kSystemPropertyWindow, system, reply));
    EXPECT_EQ(shownTitle, QStringLiteral("\\ALPHA Properties"));
    // Registering an empty handler afterwards removes this window from the registry so later tests
    // do not open it.
    nsk::RegisterNskPropertyWindow(nsk::kSystemPropertyWindow, {});
}

} // namespace
