// The main window; see main_window.h.
#include "xfr/ui/main_window.h"

#include "common/bridge/qt_secret.h"
#include "common/bridge/qt_text.h"
#include "common/window/ui/ctx_controls.h"
#include "common/window/ui/widget_parts.h"
#include "common/window/ui/window_placement.h"
#include "xfr/ui/about_box.h"
#include "xfr/ui/transfer_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <thread>

namespace vek::xfr {
namespace {

QStringList MaskPatterns()
{
    return QString::fromLatin1(kSetupFileMask).split(QLatin1Char(';'));
}

// A pane of the window's splitter as the control-state store sees it: a saved width is taken
// only when it leaves both panes their room, so a value out of range keeps the designed split.
class PaneCtxControl final : public common::CtxControl {
public:
    PaneCtxControl(QWidget* pane, int minWidth, int maxWidth)
        : pane_(pane), minWidth_(minWidth), maxWidth_(maxWidth)
    {}
    common::CtxKind Kind() const override { return pane_.Kind(); }
    std::string OwnerName() const override { return pane_.OwnerName(); }
    std::string Name() const override { return pane_.Name(); }
    common::FormRect Geometry() const override { return pane_.Geometry(); }
    void SetGeometry(const common::FormRect& rect) override
    {
        if (rect.width >= minWidth_ && rect.width <= maxWidth_)
            pane_.SetGeometry(rect);
    }

private:
    common::ui::WidgetCtxControl pane_;
    int minWidth_;
    int maxWidth_;
};

// `frame` moved, and shrunk when larger, to lie whole on `screen`.
QRect Within(QRect frame, const QRect& screen)
{
    frame.setWidth(std::min(frame.width(), screen.width()));
    frame.setHeight(std::min(frame.height(), screen.height()));
    frame.moveLeft(std::clamp(frame.left(), screen.left(), screen.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), screen.top(), screen.bottom() + 1 - frame.height()));
    return frame;
}

void Fill(QComboBox* box, const std::optional<std::vector<std::string>>& items)
{
    if (!items)
        return;
    box->clear();
    for (const auto& item : *items)
        box->addItem(common::ToQString(item));
}

} // namespace

TFormMain::TFormMain(Services services, QWidget* parent)
    : QMainWindow(parent), services_(std::move(services)),
      logic_(services_.ftp, services_.store, services_.settings, services_.messages, *this, *this)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(common::ToQString(MainWindowCaption(services_.version)));
    BuildControls();
    resize(641, 476);
    // Over the screen's middle, as every window of the suite opens, until a kept place says
    // otherwise.
    common::ui::CentreOnScreen(*this);

    common::ui::WidgetCtxControl form(this);
    services_.ctx.Read(form);
    // Either pane keeps at least the room its controls need.
    const int room = width() - 2 * centralWidget()->layout()->contentsMargins().left() -
                     splitter_->handleWidth();
    const int leftMin = plLeft_->minimumSizeHint().width();
    const int rightMin = plRight_->minimumSizeHint().width();
    PaneCtxControl left(plLeft_, leftMin, room - rightMin),
        right(plRight_, rightMin, room - leftMin);
    services_.ctx.Read({&left, &right});

    dedDirectoryEdit_->setText(common::ToQString(services_.setupFolder.string()));
    LoadRecentLists();
    cbxHost_->setEditText(QString());
    cbxVolSvol_->setEditText(QString());
    cbxUser_->setEditText(QString());
    edtPassword_->clear();
}

TFormMain::~TFormMain()
{
    WriteControlState();
    // The base class hides a window still shown, and the focus leaving the folder field would
    // reach this window's handlers after its own part is gone.
    dedDirectoryEdit_->disconnect(this);
}

void TFormMain::BuildControls()
{
    auto* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu->addAction(QStringLiteral("&Exit"), this, &TFormMain::btnCancelClick);
    auto* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu->addAction(QStringLiteral("&About"), this, &TFormMain::miAboutClick);

    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    auto* banner = new QLabel(QStringLiteral("VEKXFR  \u2014  PC to NonStop Server Setup File "
                                             "Transfer"),
                              central);
    banner->setObjectName(QStringLiteral("imgBanner"));
    banner->setMinimumHeight(48);
    banner->setStyleSheet(QStringLiteral(
        "QLabel { color: white; font-weight: bold; font-size: 15px; padding-left: 12px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #16325c, stop:1 #3d7ab8); }"));
    outer->addWidget(banner);

    splitter_ = new QSplitter(Qt::Horizontal, central);
    splitter_->setObjectName(QStringLiteral("Splitter1"));
    outer->addWidget(splitter_, 1);

    plLeft_ = new QFrame(splitter_);
    plLeft_->setObjectName(QStringLiteral("plLeft"));
    auto* left = new QVBoxLayout(plLeft_);
    auto* folderRow = new QHBoxLayout;
    dedDirectoryEdit_ = new QLineEdit(plLeft_);
    dedDirectoryEdit_->setObjectName(QStringLiteral("dedDirectoryEdit"));
    left->addWidget(
        common::ui::Caption(plLeft_, QStringLiteral("Setup Files &Location:"), dedDirectoryEdit_));
    auto* browse = new QToolButton(plLeft_);
    browse->setObjectName(QStringLiteral("dedDirectoryEditButton"));
    browse->setText(QStringLiteral("..."));
    folderRow->addWidget(dedDirectoryEdit_);
    folderRow->addWidget(browse);
    left->addLayout(folderRow);
    flstbxFiles_ = new QListWidget(plLeft_);
    flstbxFiles_->setObjectName(QStringLiteral("flstbxFiles"));
    flstbxFiles_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    left->addWidget(
        common::ui::Caption(plLeft_, QStringLiteral("Setup Files &to Upload:"), flstbxFiles_));
    flstbxFiles_->setToolTip(QStringLiteral("Setup Files List"));
    flstbxFiles_->setStatusTip(
        QStringLiteral("List of Setup files to be transferred to the Nonstop Server (type %1)")
            .arg(QLatin1String(kSetupFileMask)));
    left->addWidget(flstbxFiles_, 1);

    plRight_ = new QFrame(splitter_);
    plRight_->setObjectName(QStringLiteral("plRight"));
    auto* right = new QVBoxLayout(plRight_);
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    cbxHost_ = new QComboBox(plRight_);
    cbxHost_->setObjectName(QStringLiteral("cbxHost"));
    cbxHost_->setEditable(true);
    cbxHost_->setInsertPolicy(QComboBox::NoInsert);
    edtPort_ = new QSpinBox(plRight_);
    edtPort_->setObjectName(QStringLiteral("edtPort"));
    // Digits only, so the port text can never change the URL. The up-down's 0 to 9999 bounded
    // only its arrows; a typed port above 9999 was always taken, so the box takes every TCP port.
    edtPort_->setRange(0, 65535);
    edtPort_->setValue(21);
    cbxVolSvol_ = new QComboBox(plRight_);
    cbxVolSvol_->setObjectName(QStringLiteral("cbxVolSvol"));
    cbxVolSvol_->setEditable(true);
    cbxVolSvol_->setInsertPolicy(QComboBox::NoInsert);
    cbxVolSvol_->lineEdit()->setMaxLength(50);
    cbxUser_ = new QComboBox(plRight_);
    cbxUser_->setObjectName(QStringLiteral("cbxUser"));
    cbxUser_->setEditable(true);
    cbxUser_->setInsertPolicy(QComboBox::NoInsert);
    cbxUser_->lineEdit()->setMaxLength(40);
    edtPassword_ = new QLineEdit(plRight_);
    edtPassword_->setObjectName(QStringLiteral("edtPassword"));
    edtPassword_->setEchoMode(QLineEdit::Password);
    edtPassword_->setMaxLength(64);
    // Each caption's mnemonic moves the focus to its field; the letters leave those of the menus
    // (File, Help) and of OK and Exit free.
    const std::pair<const char*, QWidget*> rows[] = {
        {"Host Name or &IP Address:", cbxHost_},
        {"FTP &Port:", edtPort_},
        {"&Upload Location:", cbxVolSvol_},
        {"Lo&gon Name:", cbxUser_},
        {"Pass&word:", edtPassword_},
    };
    for (const auto& [caption, field] : rows)
        form->addRow(common::ui::Caption(plRight_, QString::fromLatin1(caption), field), field);
    right->addLayout(form);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    btnOK_ = new QPushButton(QStringLiteral("&OK"), plRight_);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setDefault(true);
    btnCancel_ = new QPushButton(QStringLiteral("E&xit"), plRight_);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    buttons->addWidget(btnOK_);
    buttons->addWidget(btnCancel_);
    right->addLayout(buttons);
    splitter_->setSizes({277, 340});
    setCentralWidget(central);

    sbStatus_ = new common::ui::ElidedLabel(this);
    sbStatus_->setObjectName(QStringLiteral("sbStatus"));
    // A list of failed files that is too long ends at a whole name; the tooltip shows it all.
    sbStatus_->SetWholeWords(true);
    statusBar()->addWidget(sbStatus_, 1);
    sbEncryption_ = new QLabel(this);
    sbEncryption_->setObjectName(QStringLiteral("sbEncryption"));
    statusBar()->addPermanentWidget(sbEncryption_);

    connect(browse, &QToolButton::clicked, this, &TFormMain::BrowseFolder);
    connect(dedDirectoryEdit_, &QLineEdit::editingFinished, this,
            &TFormMain::dedDirectoryEditAfterDialog);
    connect(btnOK_, &QPushButton::clicked, this, &TFormMain::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TFormMain::btnCancelClick);
    for (QComboBox* box : {cbxHost_, cbxVolSvol_, cbxUser_})
        connect(box, &QComboBox::editTextChanged, this, &TFormMain::cbxHostChange);
    connect(edtPort_, &QSpinBox::textChanged, this, &TFormMain::cbxHostChange);
    connect(edtPassword_, &QLineEdit::textChanged, this, &TFormMain::cbxHostChange);
    connect(flstbxFiles_, &QListWidget::itemSelectionChanged, this, &TFormMain::cbxHostChange);
}

void TFormMain::LoadRecentLists()
{
    btnOK_->setEnabled(false);
    RecentLists& recent = logic_.Recent();
    Fill(cbxHost_, recent.Load(RecentKind::Host));
    Fill(cbxVolSvol_, recent.Load(RecentKind::VolSvol));
    Fill(cbxUser_, recent.Load(RecentKind::User));
    cbxUser_->model()->sort(0); // the logon names are shown in alphabetical order
}

void TFormMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        BringOntoScreen(frameGeometry());
        // A window manager adds its frame after the window is mapped, and moves it then: once
        // the frame is known the window is placed again (moveEvent), for a short while only,
        // so that the user's own moves stay as they are.
        placing_ = true;
        QTimer::singleShot(2000, this, [this] { placing_ = false; });
    }
    dedDirectoryEditAfterDialog();
}

void TFormMain::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // While the window manager puts its frame around the window, the position read here may
    // still be the one inside the frame; the frame's size is right, and the window stands
    // where it was placed.
    if (placing_ && frameGeometry() != geometry()) {
        placing_ = false;
        BringOntoScreen(QRect(placedAt_, frameGeometry().size()));
    }
}

void TFormMain::BringOntoScreen(const QRect& frame)
{
    // The laid-out window may be larger than the saved size it was placed with: all of it comes
    // onto the screen that holds most of it.
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect inside = area.contains(frame) ? frame : Within(frame, area);
    if (inside != frame) {
        resize(size() - (frame.size() - inside.size()));
        move(inside.topLeft());
    }
    placedAt_ = inside.topLeft();
}

void TFormMain::dedDirectoryEditAfterDialog()
{
    // One evaluation of the button rule for the new list, not one per intermediate state that
    // would leave a stale status text behind.
    const QSignalBlocker quiet(flstbxFiles_);
    flstbxFiles_->clear();
    const QString folder = dedDirectoryEdit_->text().trimmed();
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        // Regular files only, sorted without case; a folder that cannot be read lists nothing.
        const QStringList names = dir.entryList(MaskPatterns(), QDir::Files | QDir::Readable,
                                                QDir::Name | QDir::IgnoreCase);
        flstbxFiles_->addItems(names);
    }
    flstbxFiles_->selectAll();
    cbxHostChange();
}

void TFormMain::BrowseFolder()
{
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Setup Files Location"), dedDirectoryEdit_->text());
    if (chosen.isEmpty())
        return;
    dedDirectoryEdit_->setText(chosen);
    dedDirectoryEditAfterDialog();
}

MainFields TFormMain::Fields() const
{
    MainFields f;
    f.folder = common::ToStdString(dedDirectoryEdit_->text());
    f.host = common::ToStdString(cbxHost_->currentText());
    f.port = common::ToStdString(edtPort_->text());
    f.volSvol = common::ToStdString(cbxVolSvol_->currentText());
    f.user = common::ToStdString(cbxUser_->currentText());
    f.password = common::SecretUtf8(edtPassword_->text());
    return f;
}

void TFormMain::cbxHostChange()
{
    const int count = flstbxFiles_->count();
    const int selected = static_cast<int>(flstbxFiles_->selectedItems().size());
    const ButtonRule rule =
        EvaluateButtons(Fields(), count, selected, common::ToStdString(sbStatus_->text()));
    btnOK_->setEnabled(rule.okEnabled);
    if (rule.statusText)
        SetStatusText(*rule.statusText);
}

void TFormMain::btnOKClick()
{
    MainFields f = Fields();
    std::vector<std::string> selected;
    for (int i = 0; i < flstbxFiles_->count(); ++i) {
        if (flstbxFiles_->item(i)->isSelected())
            selected.push_back(common::ToStdString(flstbxFiles_->item(i)->text()));
    }
    logic_.OnOk(f, selected);
    cbxHost_->setEditText(common::ToQString(f.host));
    cbxVolSvol_->setEditText(common::ToQString(f.volSvol));
    cbxUser_->setEditText(common::ToQString(f.user));
}

void TFormMain::btnCancelClick()
{
    // A running logon or logout ends at once; a close already under way would not see this click.
    if (logic_.Busy())
        logic_.OnExit();
    close();
}

void TFormMain::miAboutClick()
{
    TFormSplash* box = TFormSplash::GetInstance();
    box->exec();
    box->EnableComponent(true);
}

void TFormMain::keyPressEvent(QKeyEvent* event)
{
    // OK is the window's default button: Enter in any field presses it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && btnOK_->isEnabled()) {
        btnOK_->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    logic_.OnExit();
    WriteControlState();
    QMainWindow::closeEvent(event);
}

void TFormMain::WriteControlState()
{
    if (stateWritten_)
        return;
    stateWritten_ = true;
    const common::ui::WidgetCtxControl form(this), left(plLeft_), right(plRight_);
    services_.ctx.Write({&form, &left, &right});
}

QString TFormMain::StatusText() const
{
    return sbStatus_->FullText();
}

void TFormMain::SetStatusText(const std::string& text)
{
    sbStatus_->SetFullText(common::ToQString(text));
}

void TFormMain::FocusHost()
{
    cbxHost_->setFocus();
}

void TFormMain::SetEncryptionNote(const std::string& text)
{
    sbEncryption_->setText(common::ToQString(text));
}

QString TFormMain::EncryptionNote() const
{
    return sbEncryption_->text();
}

void TFormMain::RunStep(const std::function<void()>& step)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop loop;
    std::thread worker([&] {
        step();
        // Queued: the loop quits on the window thread, also when the step ended before it ran.
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // An application that is quitting ends the loop early; the step was aborted by then.
    loop.exec();
    worker.join();
    QApplication::restoreOverrideCursor();
}

TransferDialogResult TFormMain::Run(FtpSession& ftp, const UploadPlan& plan, const Relogon& relogon)
{
    TfrmDlgtransfer dialog(
        ftp, plan, [this](const QString& t) { sbStatus_->SetFullText(t); }, this,
        services_.transferStartDelayMs, relogon);
    const int result = dialog.exec();
    return {result, dialog.Logic().Outcome()};
}

} // namespace vek::xfr
