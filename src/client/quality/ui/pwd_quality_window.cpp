// The password-quality window; see pwd_quality_window.h.
#include "client/quality/ui/pwd_quality_window.h"

#include "client/quality/session_quality.h"
#include "common/bridge/qt_text.h"
#include "common/text/ui/html_clipboard.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/widget_parts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

namespace vek::quality::ui {

namespace {

using common::ToQString;
using common::ui::Button;
using common::ui::Edit;
using common::ui::Named;

constexpr int kTreeWidth = 130;
constexpr int kBoxWidth = 150;

} // namespace

// The constructor only builds and shows the empty window; systems and rules arrive later, through
// Fill.
TfrmVekPwdQuality::TfrmVekPwdQuality(PwdQualityEnvironment env, QWidget* owner)
    : common::ui::TVekCtxForm(owner), messages_(env.messages), logic_(std::move(env))
{
    setObjectName("frmVekPwdQuality");
    SetCtxLabel(kPwdQualityCtxLabel);
    setWindowTitle(kPwdQualityCaption);
    setProperty("helpContext", kPwdQualityHelpContext);

    // The tree sits on the left; the label, switch state, pages and Close button are stacked on
    // the right.
    auto* outer = new QHBoxLayout(this);
    // A dialog border: the window keeps the size of what it shows.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    // The tree is a flat list of systems: no header, no expanding and no in-place editing.
    tvSystems = Named(new QTreeWidget(this), "tvSystems");
    tvSystems->setHeaderHidden(true);
    tvSystems->setRootIsDecorated(false);
    tvSystems->setItemsExpandable(false);
    tvSystems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvSystems->setIconSize(QSize(16, 16));
    tvSystems->setFixedWidth(kTreeWidth);
    outer->addWidget(tvSystems);

    auto* right = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    imgGeneral = common::ui::Picture(this, "IDB_32_WIZ_PASSWORD", "imgGeneral");
    lblPwdQuality = Named(common::ui::Text(this, {}), "lblPwdQuality");
    txtPwdQuality = Edit(this, "txtPwdQuality");
    txtPwdQuality->setReadOnly(true);
    // Read-only and click-focus like the value boxes, so Tab skips it.
    txtPwdQuality->setFocusPolicy(Qt::ClickFocus);
    txtPwdQuality->setFixedWidth(60);
    top->addWidget(imgGeneral);
    top->addWidget(lblPwdQuality, 1);
    top->addWidget(txtPwdQuality);
    right->addLayout(top);

    pgcQuality = Named(new QTabWidget(this), "pgcQuality");
    // MakeGeneral and MakeNumerical create every value box and btnUpdateMask, which the connect
    // calls and Render below rely on.
    pgcQuality->addTab(MakeGeneral(), "General Constraints");
    pgcQuality->addTab(MakeNumerical(), "Numerical Constraints");
    pgcQuality->setCurrentIndex(0);
    right->addWidget(pgcQuality, 1);

    btnClose = Button(this, "btnClose", "Close");
    btnClose->setDefault(true);
    right->addLayout(common::ui::ButtonRow({btnClose}));
    outer->addLayout(right, 1);

    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnUpdateMask, &QPushButton::clicked, this, [this] { btnUpdateMaskClick(); });
    // Any change of current item reloads the rules; FillTree blocks this signal and selects on its
    // own.
    connect(tvSystems, &QTreeWidget::currentItemChanged, this, [this] { tvSystemsChange(); });
    OnFormCopy = [this](QWidget&) { VekCtxFormFormCopy(); };
    OnFormPrint = [this](QWidget&) { VekCtxFormFormPrint(); };
    UpdateSysMenu();
    // Shows the initial state: "Password Quality is:", "Off", empty boxes and Update disabled.
    Render();
    adjustSize(); // its size is known before it is centred on its owner
}

// The box and its caption are kept under the enum index, so Render and the layout find them by
// QualityBox.
void TfrmVekPwdQuality::MakeRow(QualityBox box, QWidget* page)
{
    const std::size_t i = static_cast<std::size_t>(box);
    boxes_[i] = Edit(page, RowOf(box).box);
    captions_[i] = common::ui::Caption(page, RowOf(box).caption, boxes_[i]);
    boxes_[i]->setReadOnly(true);
    // Tab moves between the tree, the pages and the buttons; a click still selects a value.
    boxes_[i]->setFocusPolicy(Qt::ClickFocus);
    boxes_[i]->setFixedWidth(kBoxWidth);
}

QWidget* TfrmVekPwdQuality::MakeGeneral()
{
    auto* page = new QWidget;
    page->setObjectName("tsGeneral");
    // The grid is kept so that LayOutGeneralRows can rearrange the rows once Prepare has set the
    // "GE" state.
    generalGrid_ = new QGridLayout(page);
    for (std::size_t i = 0; i < kFirstNumericalBox; ++i)
        MakeRow(static_cast<QualityBox>(i), page);
    LayOutGeneralRows();
    return page;
}

QWidget* TfrmVekPwdQuality::MakeNumerical()
{
    auto* page = new QWidget;
    page->setObjectName("tsNumerical");
    auto* grid = new QGridLayout(page);
    int row = 0;
    // One grid row for each box from MinChar through Mask, in enum order.
    for (std::size_t i = kFirstNumericalBox; i < kQualityBoxCount; ++i, ++row) {
        const auto box = static_cast<QualityBox>(i);
        MakeRow(box, page);
        grid->addWidget(Caption(box), row, 0);
        grid->addWidget(Box(box), row, 1);
    }
    btnUpdateMask = Button(page, "btnUpdateMask", "Update");
    btnUpdateMask->setToolTip(kUpdateMaskHint);
    // The row before `row` is the mask's, so Update sits beside the mask box.
    grid->addWidget(btnUpdateMask, row - 1, 2);
    // The stretch below the last row keeps the rows packed at the top of the page.
    grid->setRowStretch(row, 1);
    return page;
}

void TfrmVekPwdQuality::LayOutGeneralRows()
{
    // Every general box is taken out of the grid first, so rows placed by an earlier layout leave
    // no gaps or duplicates.
    for (std::size_t i = 0; i < kFirstNumericalBox; ++i) {
        generalGrid_->removeWidget(captions_[i]);
        generalGrid_->removeWidget(boxes_[i]);
        const bool visible = logic_.RowVisible(static_cast<QualityBox>(i));
        captions_[i]->setVisible(visible);
        boxes_[i]->setVisible(visible);
    }
    int row = 0;
    for (const QualityBox box : logic_.GeneralRows()) {
        generalGrid_->addWidget(Caption(box), row, 0);
        generalGrid_->addWidget(Box(box), row, 1);
        ++row;
    }
    // Only the first row after the last visible one stretches; the others are reset to 0. Example:
    // with "GE", eight rows give row 8 the stretch; without it, row 7 gets it and row 8 goes back
    // to 0.
    for (int r = 0; r <= static_cast<int>(kFirstNumericalBox); ++r)
        generalGrid_->setRowStretch(r, r == row ? 1 : 0);
}

void TfrmVekPwdQuality::Fill(bool hasGE, const std::function<std::vector<std::string>()>& readNodes,
                             std::string_view homeNode)
{
    // Prepare sets the "GE" state that LayOutGeneralRows reads, so it has to run first.
    const std::optional<std::size_t> selected = logic_.Prepare(hasGE, readNodes, homeNode);
    LayOutGeneralRows();
    FillTree(selected);
    Render();
    // Rows may have been hidden or shown, so the size is taken again.
    adjustSize(); // the rows may have changed; the size is known before the window is centred
}

void TfrmVekPwdQuality::FillTree(std::optional<std::size_t> selected)
{
    // With the signal blocked, clear and setCurrentItem do not start a request; the selected
    // system is loaded once, explicitly, below.
    const QSignalBlocker quiet(tvSystems);
    tvSystems->clear();
    const QIcon icon(common::ui::LoadPicture("IDB_16_NSK_SYSTEM"));
    for (std::size_t i = 0; i < logic_.SystemCount(); ++i) {
        auto* item = new QTreeWidgetItem(tvSystems); // owned by the tree
        item->setText(0, ToQString(logic_.SystemText(i)));
        item->setIcon(0, icon);
    }
    if (!selected)
        return;
    // The tree marks the system as current before its request starts.
    tvSystems->setCurrentItem(tvSystems->topLevelItem(static_cast<int>(*selected)));
    // The callback renders the cleared boxes before the request blocks.
    logic_.tvSystemsChange(*selected, [this] { Render(); });
}

void TfrmVekPwdQuality::Render()
{
    lblPwdQuality->setText(ToQString(logic_.LabelText()));
    txtPwdQuality->setText(ToQString(logic_.QualityText()));
    for (std::size_t i = 0; i < kQualityBoxCount; ++i)
        boxes_[i]->setText(ToQString(logic_.Text(static_cast<QualityBox>(i))));
    btnUpdateMask->setEnabled(logic_.UpdateEnabled());
}

void TfrmVekPwdQuality::tvSystemsChange()
{
    // The row is -1 when no item is current, as after the tree is cleared.
    const int row = tvSystems->indexOfTopLevelItem(tvSystems->currentItem());
    if (row < 0)
        return;
    // Render runs twice: through the callback with the boxes cleared, then here with the reply or
    // with whatever is left after a failure.
    logic_.tvSystemsChange(static_cast<std::size_t>(row), [this] { Render(); });
    Render();
}

void TfrmVekPwdQuality::btnUpdateMaskClick()
{
    // The result is not used, because storing the mask changes nothing the window shows.
    logic_.btnUpdateMaskClick();
}

void TfrmVekPwdQuality::VekCtxFormFormCopy()
{
    // The clipboard gets both renderings: plain text converted to a QString, and the HTML.
    common::ui::CopyTextAndHtmlToClipboard(ToQString(logic_.QualityAsText()), kPwdQualityCaption,
                                           logic_.QualityAsHtml());
}

void TfrmVekPwdQuality::VekCtxFormFormPrint()
{
    try {
        // PrintNow is a separate call so that anything it throws lands in this handler.
        PrintNow();
    } catch (const std::exception& e) {
        // Whatever the print frame lets out is the user's to see, not the event loop's.
        common::ShowMessage(messages_, common::MessageIcon::Error, e.what());
    }
}

void TfrmVekPwdQuality::PrintNow()
{
    common::ui::PrintPlainTextWindow(kPwdQualityCaption, ToQString(logic_.QualityAsText()), this,
                                     messages_, printSteps);
}

// Loads systems and rules, then runs the window as a modal dialog and returns what exec returns.
int ShowPasswordQuality(TfrmVekPwdQuality& window, bool hasGE,
                        const std::function<std::vector<std::string>()>& readNodes,
                        std::string_view homeNode)
{
    window.Fill(hasGE, readNodes, homeNode);
    return window.exec();
}

int OpenPasswordQuality(QWidget* owner, session::TVekSession& session,
                        session::TIni& runningSession,
                        const std::function<std::vector<std::string>()>& readNodes,
                        common::MessageService& messages)
{
    // The window lives only for this call, so the session references held by its environment
    // remain valid until exec returns.
    TfrmVekPwdQuality window(SessionQualityEnvironment(session, runningSession, messages), owner);
    return ShowPasswordQuality(window, LogonListsGE(session), readNodes, session.HomeNode());
}

} // namespace vek::quality::ui
