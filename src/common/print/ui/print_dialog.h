// The suite's print dialog for listings printed page by page: the printer with its status, the
// page range, copies and collation, and on a second page the N-up layout, which it stores into
// its N-up component. The caller reads the choices back after Execute and prints.
#pragma once

#include "common/print/print_dialog_logic.h"
#include "common/window/message_service.h"
#include "common/window/ui/ctx_form.h"

#include <QFont>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace vek::common::ui {

class QtNUpServices;

class TfrmVekPrintDlg : public TVekCtxForm {
    Q_OBJECT

public:
    explicit TfrmVekPrintDlg(MessageService& messages, QWidget* owner = nullptr);
    ~TfrmVekPrintDlg() override;

    // Shows the dialog modal; true when it closed with OK. The OK button leaves the wait cursor
    // on (QGuiApplication's override cursor) for the caller to restore after printing.
    bool Execute();

    void SetMaxPage(int n);
    int GetMaxPage() const { return logic_.GetMaxPage(); }
    // The lowest page the user may ask for.
    void SetFirstPage(int n) { logic_.firstPage = n; }
    int GetFirstPage() const { return logic_.firstPage; }
    void SetFromPage(int n);
    int GetFromPage() const;
    void SetToPage(int n);
    int GetToPage() const;
    // The standard print dialog's bits: 0x01 print-to-file box shown, 0x20 disabled, 0x02
    // Pages and 0x04 Selection enabled.
    void SetOptions(unsigned bits);
    // 0 all pages, 1 the selection, 2 a page range.
    int GetPrintRange() const { return static_cast<int>(logic_.range); }
    // Copies and collation as a printer's settings report them.
    void ApplyPrinterCaps(const PrinterDevMode& mode);

    bool PrintToFile() const;
    int Copies() const { return logic_.copies; }
    bool Collate() const { return logic_.collate; }
    // The N-up component the layout page is stored into.
    TManyUp& NUp() { return mnyUp_; }
    // The catalog prints without the layout page.
    void SetLayoutPageVisible(bool visible);
    // 1003 on the General page, 1004 on the Layout page.
    int HelpContext() const;

    // The font dialog (printer fonts that exist, scalable ones only) and the printer's own
    // properties; tests put their own in.
    std::function<std::optional<QFont>(const QFont&)> chooseFont;
    std::function<bool(QPrinter&)> propertiesSheet;
    // Browse beside the PDF file's path: a save dialog starting at the path shown; nothing when
    // cancelled. It does not ask about replacing a file, as OK does.
    std::function<std::optional<QString>(const QString&)> choosePdfFile;

    const PrintDialogLogic& Logic() const { return logic_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildGeneral();
    QWidget* BuildLayout();
    void FillPrinters();
    void OnPrinterChange();
    void OnProperties();
    void OnRange();
    void OnCollate();
    void OnFormat(int format);
    void OnFont();
    void OnOK();
    void OnBrowse();
    // The PDF file in its box, beside Where and in the logic.
    void ShowPdfFile(const QString& file);
    // With the PDF file chosen, whether OK may write the file its box names: a missing name or
    // folder is shown, an existing file is replaced only when the user says so.
    bool PdfFileAccepted();
    // The device mode of the current printer: what the print system says it supports, with
    // the values it has now.
    PrinterDevMode CurrentDevMode() const;
    void RenderRange();
    void RenderCopies();
    void RenderLayout();

    MessageService& messages_;
    PrintDialogLogic logic_;
    TManyUp mnyUp_;
    std::unique_ptr<QtNUpServices> nupServices_;
    bool ctxLoaded_ = false;
    bool rendering_ = false;

    QTabWidget* pgcPrint_;
    QComboBox* cboPrnNm_;
    QLabel* lblStatus_;
    QLabel* lblType_;
    QLabel* lblWhere_;
    QLabel* lblComment_;
    QPushButton* cmdProperties_;
    QCheckBox* chkPrnToFile_;
    QLabel* lblPdfFile_;
    QLineEdit* txtPdfFile_;
    QPushButton* cmdBrowse_;
    QRadioButton* rbAll_;
    QRadioButton* rbPages_;
    QRadioButton* rbSelection_;
    QLabel* lblFrom_;
    QLineEdit* txtFrom_;
    QLabel* lblTo_;
    QLineEdit* txtTo_;
    QSpinBox* spnCopies_;
    QLabel* imgCollate_;
    QCheckBox* chkCollate_;
    QComboBox* cboHeader_;
    QComboBox* cboFooter_;
    QComboBox* cboFormat_;
    QLabel* imgUp_;
    QSpinBox* spnTabStop_;
    QCheckBox* chkBorder_;
    QCheckBox* chkLineNumbers_;
    QLabel* lblFontName_;
    QLabel* lblFontSize_;
    QPushButton* cmdFont_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
};

} // namespace vek::common::ui
