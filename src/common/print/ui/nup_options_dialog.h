// The N-up printer's options dialog "TwoUp Options": a record's options on three pages (Basic,
// Page Control, Metrics), written back into the record on OK.
#pragma once

#include "common/print/nup_component.h"
#include "common/print/nup_options_form.h"

#include <QDialog>
#include <QFont>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace vek::common::ui {

class TFOptions : public QDialog {
    Q_OBJECT

public:
    // `layoutPages`: whether the "Page Control" and "Metrics" pages are offered.
    TFOptions(TPPVals& vals, bool layoutPages, QWidget* owner = nullptr);
    ~TFOptions() override;

    // The printer set-up ("..." beside the printer): true after OK. The font choice ("..."
    // beside the font): the font, nothing after Cancel. Tests put their own in.
    std::function<bool(QPrinter&)> printerSetup;
    std::function<std::optional<QFont>(const QFont&)> chooseFont;

    const TFOptionsState& State() const { return state_; }

    // OK: every control into the record.
    void accept() override;

private:
    QWidget* BuildBasic();
    QWidget* BuildPageControl();
    QWidget* BuildMetrics();
    void Show();
    void ShowPageMode();
    void ShowFont();
    void ReadControls();
    void OnPrinter();
    void OnFont();

    TPPVals& vals_;
    TFOptionsState state_;

    QTabWidget* pages_;
    QLabel* lblPrinter_;
    QCheckBox* cbBorders_;
    QComboBox* cbHeaders_;
    QComboBox* cbFooters_;
    QCheckBox* cbLineNumbers_;
    QCheckBox* cbWrap_;
    QSpinBox* seTab_;
    QLabel* lblFont_;
    QLabel* lblSample_;
    QRadioButton* rbAuto_;
    QRadioButton* rbLpp_;
    QRadioButton* rbBreakBefore_;
    QRadioButton* rbBreakAfter_;
    QLabel* lblLpp_;
    QSpinBox* seLpp_;
    QLabel* lblBreak_;
    QLineEdit* ebBba_;
    QComboBox* cbOrientation_;
    QComboBox* cbOrder_;
    QSpinBox* seColumns_;
    QSpinBox* seRows_;
    QSpinBox* seColumnSpacing_;
    QSpinBox* seRowSpacing_;
    QSpinBox* seLength_;
    QSpinBox* seWidth_;
    QSpinBox* seAdjustRight_;
    QSpinBox* seAdjustDown_;
};

// The font dialog of the print windows: scalable fonts only; nothing after Cancel.
std::optional<QFont> ChooseScalableFont(const QFont& current, QWidget* parent);

// The options dialog as a component's editor, shown modal over `owner`.
class QtNUpOptionsEditor final : public NUpOptionsEditor {
public:
    explicit QtNUpOptionsEditor(QWidget* owner = nullptr) : owner_(owner) {}
    bool Edit(TPPVals& vals, bool layoutPages) override;

private:
    QWidget* owner_;
};

} // namespace vek::common::ui
