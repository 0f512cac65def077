// The parts the two browsing dialogs share; see nsk_dialog_parts.h.
#include "client/nsk/ui/nsk_dialog_parts.h"

#include "client/nsk/ui/nsk_browser.h"
#include "common/bridge/qt_text.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/window_placement.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vek::nsk::ui {

std::vector<QIcon> LoadNskPictures(std::span<const char* const> names)
{
    std::vector<QIcon> images;
    images.reserve(names.size());
    for (const char* name : names)
        images.emplace_back(common::ui::LoadPicture(name));
    return images;
}

void TNskBrowserControls::MakeBrowser(QWidget& dialog, QBoxLayout& layout,
                                      const std::vector<QIcon>& images, std::size_t up,
                                      std::size_t refresh, std::size_t views)
{
    // up, refresh and views are read with operator[], so each must be below images.size(); the
    // browser takes its own copy of the whole vector, and the dialog owns it as its parent.
    browser = new TNskBrowser(images, images[up], images[refresh], images[views], &dialog);
    // Stretch 1 gives the browser the height that the layout's other items leave.
    layout.addWidget(browser, 1);
    // These fields only name the browser's own children and own none of them.
    lblLookIn = browser->lblLookIn;
    cboNskRoot = browser->cboNskRoot;
    tbbUp = browser->tbbUp;
    tbbRefresh = browser->tbbRefresh;
    tbbViews = browser->tbbViews;
    tbbTools = browser->tbbTools;
    lvMain = browser->lvMain;
    actRefresh = browser->actRefresh;
    mnuList = browser->mnuList;
    mnuDetails = browser->mnuDetails;
}

common::ui::TVekCtxComboBox* NskHistoryBox(QWidget& dialog, const char* name)
{
    // The object name also serves as the history label until LoadNskHistory sets one; NoInsert
    // keeps Enter from adding entries, so ExecNskDialog alone adds them, on OK.
    auto* box = new common::ui::TVekCtxComboBox(&dialog);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->SetCtxLocation("nskCache");
    box->SetCtxLabel(name);
    box->SetCtxMaxEntries(32);
    return box;
}

QGridLayout* NskChoiceRows(QLabel* caption, QWidget* box, QPushButton* ok, QPushButton* cancel)
{
    // The grid has no parent until the caller adds it to a layout; rows 0 and 1 are taken.
    auto* rows = new QGridLayout;
    rows->addWidget(caption, 0, 0);
    rows->addWidget(box, 0, 1);
    rows->addWidget(ok, 0, 2);
    rows->addWidget(cancel, 1, 2);
    rows->setColumnStretch(1, 1);
    return rows;
}

void LoadNskHistory(common::ui::TVekCtxComboBox& box, std::string_view label)
{
    // An empty label leaves the box's label and history as they were.
    if (label.empty())
        return;
    box.SetCtxLabel(common::FromHostText(label));
    box.LoadHistory();
}

int ExecNskDialog(common::ui::TVekCtxForm& dialog, common::ui::TVekCtxComboBox& box,
                  std::string_view historyLabel)
{
    // Centred on its owner until FORM.ctx has a place of its own for it.
    common::ui::CentreOnOwner(dialog);
    // Centring comes first so that a place saved by LoadCtx overrides it; SaveCtx runs whatever
    // the result.
    dialog.LoadCtx();
    const int result = dialog.exec();
    dialog.SaveCtx();
    // With no history label none was loaded, so the choice is not added.
    if (result == QDialog::Accepted && !historyLabel.empty()) {
        box.AddHistoryEntry();
        box.SaveHistory();
    }
    return result;
}

} // namespace vek::nsk::ui
