/*
 * Builds a property window as a tab control above a right-aligned button row, with its state in a
 * PropertySheet. The OK and Apply buttons call the sheet's Ok and Apply, and the sheet's
 * OnModifiedChanged callback enables Apply once AddApplyButton has made one. WatchEdits connects
 * the change signals of controls that already exist to OnEdited, which marks the sheet modified
 * unless a QuietEdits scope holds quiet_ above zero. SetReport installs or clears the Copy Window
 * and Print Window handlers, and the first show centres the window on its owner.
 */
#include "common/window/ui/property_window.h"

#include "common/bridge/qt_text.h"
#include "common/text/ui/html_clipboard.h"
#include "common/window/ui/widget_parts.h"
#include "common/window/ui/window_placement.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vek::common::ui {

// buttons_ is made without a parent and is owned by the main layout once added to it.
TVekPropertyWindow::TVekPropertyWindow(QWidget* owner, const char* pagesName)
    : TVekCtxForm(owner), pages_(Named(new QTabWidget(this), pagesName)), buttons_(new QHBoxLayout)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    // The stretch goes in before any button, so the buttons end up at the right.
    buttons_->addStretch(1);
    layout->addLayout(buttons_);
    // This is set before any Apply button exists; the null check covers windows that never add
    // one.
    sheet_.OnModifiedChanged = [this](bool modified) {
        if (apply_ != nullptr)
            apply_->setEnabled(modified);
    };
}

QWidget* TVekPropertyWindow::AddPage(const char* objectName, const QString& caption)
{
    auto* page = Named(new QWidget(pages_), objectName);
    pages_->addTab(page, caption);
    return page;
}

QPushButton* TVekPropertyWindow::PlaceButton(QPushButton* button)
{
    buttons_->addWidget(button);
    return button;
}

QPushButton* TVekPropertyWindow::AddOkButton(const char* name, const QString& text)
{
    QPushButton* ok = PlaceButton(Button(this, name, text));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, this, [this] {
        // The window stays open when Ok reports that the write did not complete.
        if (sheet_.Ok())
            accept();
    });
    return ok;
}

QPushButton* TVekPropertyWindow::AddCancelButton(const char* name, const QString& text)
{
    QPushButton* cancel = PlaceButton(Button(this, name, text));
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return cancel;
}

QPushButton* TVekPropertyWindow::AddApplyButton(const char* name, const QString& text)
{
    apply_ = PlaceButton(Button(this, name, text));
    // The starting state comes from the current flag; later changes arrive through
    // OnModifiedChanged.
    apply_->setEnabled(sheet_.Modified());
    QObject::connect(apply_, &QPushButton::clicked, this, [this] { sheet_.Apply(); });
    return apply_;
}

QPushButton* TVekPropertyWindow::AddButton(const char* name, const QString& text)
{
    return PlaceButton(Button(this, name, text));
}

void TVekPropertyWindow::OnEdited()
{
    // quiet_ is a counter, so QuietEdits scopes can nest; edits count again only when the last one
    // ends.
    if (quiet_ == 0)
        sheet_.SetModified(true);
}

void TVekPropertyWindow::WatchEdits(QWidget* root)
{
    const auto edited = [this] { OnEdited(); };
    // findChildren searches all descendants, but only those that exist now. A control added later
    // is not watched unless WatchEdits is called again.
    for (auto* box : root->findChildren<QLineEdit*>()) {
        // A combo box's own line edit is watched through the combo box.
        if (qobject_cast<QComboBox*>(box->parentWidget()) == nullptr)
            QObject::connect(box, &QLineEdit::textChanged, this, edited);
    }
    for (auto* box : root->findChildren<QPlainTextEdit*>())
        QObject::connect(box, &QPlainTextEdit::textChanged, this, edited);
    for (auto* box : root->findChildren<QTextEdit*>())
        QObject::connect(box, &QTextEdit::textChanged, this, edited);
    // Only checkable buttons are watched, so OK, Cancel and other push buttons do not mark the
    // sheet.
    for (auto* button : root->findChildren<QAbstractButton*>()) {
        if (button->isCheckable())
            QObject::connect(button, &QAbstractButton::toggled, this, edited);
    }
    for (auto* combo : root->findChildren<QComboBox*>()) {
        // Both signals are connected, so that picking an item and typing into an editable combo
        // box each count. One change may call OnEdited more than once, which sets the same flag
        // again.
        QObject::connect(combo, &QComboBox::currentIndexChanged, this, edited);
        QObject::connect(combo, &QComboBox::editTextChanged, this, edited);
    }
    for (auto* spin : root->findChildren<QSpinBox*>())
        QObject::connect(spin, &QSpinBox::valueChanged, this, edited);
    for (auto* spin : root->findChildren<QDoubleSpinBox*>())
        QObject::connect(spin, &QDoubleSpinBox::valueChanged, this, edited);
    for (auto* slider : root->findChildren<QAbstractSlider*>())
        QObject::connect(slider, &QAbstractSlider::valueChanged, this, edited);
}

void TVekPropertyWindow::SetReport(ReportBuilder build, window::HtmlReportWidths widths)
{
    report_ = std::move(build);
    widths_ = std::move(widths);
    // An empty builder clears both handlers, so Copy Window and Print Window have nothing to run.
    // The system menu is refreshed either way.
    if (report_) {
        OnFormCopy = [this](QWidget&) { CopyReport(); };
        OnFormPrint = [this](QWidget&) { PrintReport(); };
    } else {
        OnFormCopy = nullptr;
        OnFormPrint = nullptr;
    }
    UpdateSysMenu();
}

void TVekPropertyWindow::CopyReport()
{
    // The report is built again on each copy, so it shows the values as they are now.
    const window::PropertyReport report = report_();
    CopyTextAndHtmlToClipboard(ToQString(window::ReportAsText(report)), report.title,
                               window::ReportAsHtml(report, widths_));
}

void TVekPropertyWindow::PrintReport()
{
    const window::PropertyReport report = report_();
    PrintPlainTextWindow(report.title, ToQString(window::ReportAsText(report)), this, Messages(),
                         printSteps);
}

void TVekPropertyWindow::SetHelpContext(int context)
{
    // The context is kept as the window's Qt dynamic property "helpContext".
    setProperty("helpContext", context);
}

void TVekPropertyWindow::showEvent(QShowEvent* event)
{
    TVekCtxForm::showEvent(event);
    // The window is centred only on its first show; later shows keep wherever the user left it.
    if (placed_)
        return;
    placed_ = true;
    CentreOnOwner(*this);
}

} // namespace vek::common::ui
