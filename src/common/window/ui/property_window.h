// The base of the property windows: pages on a tab control, the buttons the window names, the
// modified flag its edits set (Apply is enabled with it), OK that closes only after a completed
// write, Copy Window and Print Window from the window's report, and the window centred on its
// owner when it first shows. The state is a PropertySheet, so the window's logic tests it alone.
#pragma once

#include "common/print/ui/form_printing.h"
#include "common/window/property_report.h"
#include "common/window/property_sheet.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/qt_message_service.h"

#include <QString>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QShowEvent;
class QTabWidget;

namespace vek::common::ui {

class TVekPropertyWindow : public TVekCtxForm {
public:
    // `pagesName` is the tab control's object name.
    explicit TVekPropertyWindow(QWidget* owner = nullptr, const char* pagesName = "pgcMain");

    window::PropertySheet& Sheet() { return sheet_; }
    QTabWidget* Pages() const { return pages_; }

    // A new page at the end of the tab control, named `objectName`; lay the controls out on it.
    QWidget* AddPage(const char* objectName, const QString& caption);

    // The buttons, in the order added, at the bottom right. OK is the default button and closes
    // the window when the sheet's write completed; Cancel closes it unwritten; Apply writes and
    // is enabled only while something is modified. AddButton adds one the window handles itself.
    QPushButton* AddOkButton(const char* name, const QString& text);
    QPushButton* AddCancelButton(const char* name, const QString& text);
    QPushButton* AddApplyButton(const char* name, const QString& text);
    QPushButton* AddButton(const char* name, const QString& text);

    // Every edit, check box, combo box, spin box, slider and text box below `root` marks the sheet
    // modified when the user changes it. Call after the controls are made; values the window sets
    // itself inside a QuietEdits scope do not count.
    void WatchEdits(QWidget* root);
    // While one is alive, changes of the watched controls leave the modified flag alone.
    class QuietEdits {
    public:
        explicit QuietEdits(TVekPropertyWindow& window) : window_(window) { ++window_.quiet_; }
        ~QuietEdits() { --window_.quiet_; }
        QuietEdits(const QuietEdits&) = delete;
        QuietEdits& operator=(const QuietEdits&) = delete;

    private:
        TVekPropertyWindow& window_;
    };

    // Copy Window puts the report's plain text and HTML on the clipboard; Print Window prints the
    // plain text under the report's title, on as many pages as it takes.
    using ReportBuilder = std::function<window::PropertyReport()>;
    void SetReport(ReportBuilder build, window::HtmlReportWidths widths = {});

    // The help topic F1 opens.
    void SetHelpContext(int context);

    // How Print Window prints: the pause after the last page while Cancel can still stop it.
    PlainTextPrintSteps printSteps{1500, nullptr, true};

    // The boxes the window shows (tests put a recording service here).
    MessageService& Messages() { return *messages_; }
    void SetMessages(MessageService& messages) { messages_ = &messages; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* PlaceButton(QPushButton* button);
    void OnEdited();
    void CopyReport();
    void PrintReport();

    window::PropertySheet sheet_;
    QTabWidget* pages_;
    QHBoxLayout* buttons_;
    QPushButton* apply_ = nullptr;
    ReportBuilder report_;
    window::HtmlReportWidths widths_;
    QtMessageService ownMessages_;
    MessageService* messages_ = &ownMessages_;
    int quiet_ = 0;
    bool placed_ = false;
};

} // namespace vek::common::ui
