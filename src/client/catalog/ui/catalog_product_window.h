// The catalog's product window and its entry dialog. Everything they decide comes from
// CatalogProduct and CheckCatalogEntry; the windows forward their events and render what
// comes back.
#pragma once

#include "client/catalog/catalog_nodes.h"
#include "client/catalog/catalog_product.h"
#include "common/window/ui/ctx_form.h"
#include "common/window/ui/property_window.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPoint;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace vek::catalog::ui {

// Edits one name/data pair.
class TfrmVekCatalogEntry : public common::ui::TVekCtxForm {
public:
    TfrmVekCatalogEntry(common::MessageService& messages, QWidget* owner = nullptr);

    QLineEdit* txtName;
    QLineEdit* txtData;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;

    int HelpContext() const { return kEntryDialogHelpContext; }
    // Fills the data box with a row's value from the host, whole, also where it is longer than
    // a typed value may be. That value passes OK as it stands; an edited one is held to the
    // limit.
    void SetHostData(const QString& value);

private:
    void txtNameKeyPress();
    void cmdOkClick();

    common::MessageService& messages_;
    std::optional<QString> hostData_;
};

class TfrmVekCatalogProduct : public common::ui::TVekPropertyWindow {
public:
    TfrmVekCatalogProduct(nsk::NskEngine& engine, QWidget* owner = nullptr);

    CatalogProduct& Logic() { return logic_; }

    // Fills the window (LoadProductProperties) under the request's caption and id text.
    void Load(const ProductRequest& request);

    // The entry dialog the window runs for Add and Modify; tests answer it themselves. It gets
    // the dialog filled and captioned and returns whether it closed with OK.
    std::function<bool(TfrmVekCatalogEntry&)> runEntryDialog;

    QWidget* tbsGeneral;
    QWidget* tbsConfig;
    QWidget* tbsGateway;
    QTableWidget* sgrdGeneral;
    QTableWidget* sgrdConfig;
    QPlainTextEdit* memGw;
    QPushButton* cmdAdd;
    QPushButton* cmdDelete;
    QPushButton* cmdModify;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdApply;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Render();
    void RenderGrid(QTableWidget& grid, const ProductGrid& model);
    void cmdAddClick();
    void cmdModifyClick();
    void cmdDeleteClick();
    void sgrdConfigDblClick();
    void cmdApplyClick();
    void cmdOKClick();
    void sgrdGeneralMouseMove(const QPoint& pos);
    void sgrdConfigMouseMove(const QPoint& pos);
    void pgcVekProductChange();
    void VekCtxFormFormCopy();
    void VekCtxFormFormPrint();

    CatalogProduct logic_;
};

// The cell of `grid` under the mouse at `pos` (viewport coordinates) becomes the grid's hint,
// shown at once where the mouse is; off any cell the hint goes.
void ShowCellHint(QTableWidget& grid, const QPoint& pos);

// Shows the product window of `request` modally over `owner`.
void ShowCatalogProduct(QWidget* owner, nsk::NskEngine& engine, const ProductRequest& request);

// Prints pages of text inside 0.5-inch margins in `font`, one page after another, with the
// progress window counting them; `pause` waits that many milliseconds after each page with the
// windows running (a cancelled progress window then aborts the job). Printer errors are shown.
void PrintTextPages(QWidget* window, const std::string& title, const std::vector<QString>& pages,
                    const QFont& font, int pause, common::MessageService& messages);

} // namespace vek::catalog::ui
