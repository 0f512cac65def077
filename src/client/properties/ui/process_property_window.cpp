// The process property window; see process_property_window.h.
#include "client/properties/ui/process_property_window.h"

#include "client/properties/ui/field_rows.h"
#include "client/properties/ui/own_report.h"
#include "common/bridge/qt_text.h"
#include "common/window/ui/widget_parts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vek::properties::ui {

namespace {

using common::ToQString;
using common::ToStdString;

// The widest file names the host sends: every part of a Guardian name at its longest, in wide
// capitals. The window does not resize, so its boxes are made wide enough for them.
constexpr const char* kWidestFileName = "\\WWWWWWW.$WWWWWWW.WWWWWWWW.WWWWWWWW";

// A display-only check list of `items` in a group box.
template <std::size_t N>
QListWidget* CheckList(QGroupBox* group, const char* name,
                       const std::array<TProcessCheckItem, N>& items)
{
    // Each entry of `items` becomes one row in array order, so a row's index is the index into
    // `checked` that ShowChecks writes from and ChecksOf reads back.
    auto* list = common::ui::Named(new QListWidget(group), name);
    for (const TProcessCheckItem& item : items) {
        auto* row = new QListWidgetItem(QString::fromLatin1(item.text), list);
        // Only the checkable flag is set, without the enabled or selectable flags, so a row shows
        // its box but cannot be picked or toggled.
        row->setFlags(Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
    // The whole list is disabled as well, so the boxes only ever reflect the view that ShowView
    // was given.
    list->setEnabled(false);
    // The list is sized to exactly N rows plus its frame on both edges, so it never scrolls; with
    // rows 18 pixels high, four items and a 1-pixel frame that is 18 * 4 + 2 = 74. The first row's
    // height is used for every row.
    list->setFixedHeight(list->sizeHintForRow(0) * static_cast<int>(N) + 2 * list->frameWidth());
    (new QVBoxLayout(group))->addWidget(list);
    return list;
}

// The group's title comes from the view's caption, and each row is checked from `checked` by
// index. Rows past the end of `checked` are unchecked and extra entries are ignored, so five rows
// with {true, false} give row 0 checked and rows 1 to 4 unchecked.
void ShowChecks(QGroupBox* group, QListWidget* list, const TProcessCheckList& checks)
{
    group->setTitle(ToQString(checks.caption));
    for (int i = 0; i < list->count(); ++i) {
        const bool on = static_cast<std::size_t>(i) < checks.checked.size() &&
                        checks.checked[static_cast<std::size_t>(i)];
        list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

// This is the reverse of ShowChecks. `checked` always ends up with one entry per row, even if the
// view that was shown had fewer.
TProcessCheckList ChecksOf(const QGroupBox* group, const QListWidget* list)
{
    TProcessCheckList checks{ToStdString(group->title()), {}};
    for (int i = 0; i < list->count(); ++i)
        checks.checked.push_back(list->item(i)->checkState() == Qt::Checked);
    return checks;
}

// A page with a picture beside its rows.
QGridLayout* PictureRows(QWidget* page, QLabel* picture)
{
    // The row becomes the page's layout. The picture keeps its own width at the top. The grid gets
    // stretch 1 and its column 1 takes the extra width.
    auto* row = new QHBoxLayout(page);
    row->addWidget(picture, 0, Qt::AlignTop);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    row->addLayout(grid, 1);
    return grid;
}

} // namespace

// The constructor builds the Process, Advanced and OSS pages and the Close button. The pages stay
// empty until ShowView.
TfrmVekProcessPrpty::TfrmVekProcessPrpty(QWidget* owner) : TVekPropertyWindow(owner)
{
    setObjectName("frmVekProcessPrpty");
    SetHelpContext(kProcessPropertyHelpContext);
    // A fixed-size constraint makes the window exactly as large as its layout asks, so the width
    // each box is given decides the window's width.
    layout()->setSizeConstraint(QLayout::SetFixedSize); // a window of a fixed size

    tbsGeneral = AddPage("tbsGeneral", "Process");
    img0 = common::ui::Picture(tbsGeneral, "IDB_32_NSK_PROCESS", "img0");
    QGridLayout* grid = PictureRows(tbsGeneral, img0);
    FieldRows rows(grid);
    txtPid = rows.Field(tbsGeneral, "txtPid", "Identity:");
    txtPriority = rows.Field(tbsGeneral, "txtPriority", "Priority:");
    txtUserid = rows.Field(tbsGeneral, "txtUserid", "User ID:");
    txtMyterm = rows.Field(tbsGeneral, "txtMyterm", "Myterm:");
    txtProgramFile = rows.Field(tbsGeneral, "txtProgramFile", "Program File:");
    txtSwapFile = rows.Field(tbsGeneral, "txtSwapFile", "Swap File:");
    txtTime = rows.Field(tbsGeneral, "txtTime", "Time:");
    txtCreationTime = rows.Field(tbsGeneral, "txtCreationTime", "Creation Time:");
    // This widens the program file box to fit the widest name, and with it the fixed-size page.
    common::ui::FitToText(*txtProgramFile, QString::fromLatin1(kWidestFileName));
    // Stretch on the row after the last field keeps the fields at the top of the page.
    grid->setRowStretch(rows.Rows(), 1);

    tbsAdvanced = AddPage("tbsAdvanced", "Advanced");
    auto* advanced = new QVBoxLayout(tbsAdvanced);
    // The wait-state and process-state groups are created without a title. ShowChecks sets every
    // group's title from the view, and that includes replacing kPfrCaption.
    grpWt = common::ui::Named(new QGroupBox(tbsAdvanced), "grpWt");
    chklstWt = CheckList(grpWt, "chklstWt", kWaitStateItems);
    grpPs = common::ui::Named(new QGroupBox(tbsAdvanced), "grpPs");
    chklstPs = CheckList(grpPs, "chklstPs", kProcessStateItems);
    grpPfr =
        common::ui::Named(new QGroupBox(QString::fromLatin1(kPfrCaption), tbsAdvanced), "grpPfr");
    chklstPfr = CheckList(grpPfr, "chklstPfr", kPfrItems);
    for (QGroupBox* group : {grpWt, grpPs, grpPfr})
        advanced->addWidget(group);
    // The trailing stretch keeps the three groups at the top of the page.
    advanced->addStretch(1);

    tbsOss = AddPage("tbsOss", "OSS");
    img1 = common::ui::Picture(tbsOss, "IDB_32_NSK_PROCESS_OSS", "img1");
    grid = PictureRows(tbsOss, img1);
    FieldRows oss(grid);
    txtOssPid = oss.Field(tbsOss, "txtOssPid", "PID:");
    txtOssProgram = oss.Field(tbsOss, "txtOssProgram", "Program:");
    // The OSS program box is widened the same way, because it can hold a file name just as long.
    common::ui::FitToText(*txtOssProgram, QString::fromLatin1(kWidestFileName));
    grid->setRowStretch(oss.Rows(), 1);

    cmdClose = AddButton("cmdClose", "Close");
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // The text and HTML renderers rebuild the view from the controls each time they run, so Copy
    // and Print give what is on screen.
    SetOwnReport(*this, {[this] { return ToStdString(windowTitle()); },
                         [this] { return ProcessReportAsText(ViewFromControls()); },
                         [this] { return ProcessReportAsHtml(ViewFromControls()); }});
}

void TfrmVekProcessPrpty::ShowView(const TProcessPropertyView& view)
{
    setWindowTitle(ToQString(view.Caption));
    // Every showing opens on the Process page, whatever page was current before.
    Pages()->setCurrentWidget(tbsGeneral);
    txtPid->setText(ToQString(view.Identity));
    txtPriority->setText(ToQString(view.Priority));
    txtUserid->setText(ToQString(view.UserId));
    txtMyterm->setText(ToQString(view.Myterm));
    txtProgramFile->setText(ToQString(view.ProgramFile));
    txtSwapFile->setText(ToQString(view.SwapFile));
    txtTime->setText(ToQString(view.Time));
    txtCreationTime->setText(ToQString(view.CreationTime));
    ShowChecks(grpWt, chklstWt, view.WaitState);
    ShowChecks(grpPs, chklstPs, view.ProcessState);
    ShowChecks(grpPfr, chklstPfr, view.Pfr);
    txtOssPid->setText(ToQString(view.OssPid));
    txtOssProgram->setText(ToQString(view.OssProgram));
    // The OSS tab is shown or hidden according to the view; ViewFromControls reads that visibility
    // back as OssVisible.
    common::ui::ShowPage(*Pages(), Pages()->indexOf(tbsOss), view.OssVisible);
}

// Every field is read back from the control that ShowView wrote to, so showing a view and reading
// it back gives the same texts.
TProcessPropertyView TfrmVekProcessPrpty::ViewFromControls() const
{
    TProcessPropertyView view;
    view.Caption = ToStdString(windowTitle());
    view.Identity = ToStdString(txtPid->text());
    view.Priority = ToStdString(txtPriority->text());
    view.UserId = ToStdString(txtUserid->text());
    view.Myterm = ToStdString(txtMyterm->text());
    view.ProgramFile = ToStdString(txtProgramFile->text());
    view.SwapFile = ToStdString(txtSwapFile->text());
    view.Time = ToStdString(txtTime->text());
    view.CreationTime = ToStdString(txtCreationTime->text());
    view.WaitState = ChecksOf(grpWt, chklstWt);
    view.ProcessState = ChecksOf(grpPs, chklstPs);
    view.Pfr = ChecksOf(grpPfr, chklstPfr);
    // OSS visibility is not kept separately but is taken from whether the tab is visible.
    view.OssVisible = Pages()->isTabVisible(Pages()->indexOf(tbsOss));
    view.OssPid = ToStdString(txtOssPid->text());
    view.OssProgram = ToStdString(txtOssProgram->text());
    return view;
}

bool ShowProcessProperties(TfrmVekProcessPrpty& window, nsk::NskEngine& engine,
                           std::string_view system, std::string_view process, bool* cut)
{
    // An empty result means the process information is not available; the loader may have set
    // `cut`.
    const auto view = LoadProcessPropertyView(engine, system, process, cut);
    if (!view)
        return false;
    window.ShowView(*view);
    // The window is shown modally. The result of exec is dropped, so true is returned however the
    // user closed the window.
    window.exec();
    return true;
}

} // namespace vek::properties::ui
