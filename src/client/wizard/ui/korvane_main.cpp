// korvane's main window: its construction, the page flow and the handlers; the pages are built in
// korvane_main_pages.cpp.
#include "client/wizard/ui/korvane_main.h"

#include "client/wizard/reports/wizard_options.h"
#include "client/wizard/ui/summary_secret_text.h"
#include "client/wizard/wizard_loops.h"
#include "common/bridge/qt_secret.h"
#include "common/bridge/qt_text.h"
#include "common/password/ui/password_edit.h"
#include "common/window/ui/elided_label.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/widget_parts.h"
#include "common/window/ui/window_placement.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace vek::wizard::ui {

using common::ToQString;
using common::ui::Text;

namespace {

// The floor for the window's fixed size in PlaceOnScreen: a size hint of 480 x 450 becomes 512 x
// 450.
constexpr QSize kMinimumSize(512, 416);

} // namespace

// Widgets are parented to the central widget or to the window, so Qt deletes them with the window.
// The order of steps matters. The page builders create cmdUser, chkGenerate and chkSuppress, which
// are connected further down. MakeMenus creates the File actions that Render enables. Render sets
// the page and which buttons are visible before PlaceOnScreen measures sizeHint.
TfrmVekKorvaneMain::TfrmVekKorvaneMain(
    TKorvaneWizard& wizard, std::function<std::optional<ChosenUser>(const TSelectIdMode&)> selectId,
    std::function<void(QWidget&)> about, QWidget* owner)
    : TVekCtxFormOf<QMainWindow>(owner), wizard_(wizard), selectId_(std::move(selectId)),
      about_(std::move(about))
{
    setObjectName("frmVekKorvaneMain");
    SetCtxLabel("Korvane Wizard");
    setWindowTitle("VEK Korvane");

    // The window's content is a column: the header, the page stack, a separator line and the
    // button row.
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* header = new QFrame(central);
    header->setObjectName("pnlHeader");
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto* headerLayout = new QHBoxLayout(header);
    auto* headerTexts = new QVBoxLayout;
    // The title uses a bold copy of the label's own font. The subtitle starts empty, and Render
    // fills both from the current page's info.
    lblTitle = new QLabel(header);
    lblTitle->setObjectName("lblTitle");
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    lblSubtitle = Text(header, QString());
    lblSubtitle->setObjectName("lblSubtitle");
    lblSubtitle->setContentsMargins(12, 0, 0, 0);
    // Room for the longest subtitle's two lines, so the pages below never move.
    lblSubtitle->setMinimumHeight(2 * lblSubtitle->fontMetrics().lineSpacing());
    lblSubtitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    headerTexts->addWidget(lblTitle);
    headerTexts->addWidget(lblSubtitle);
    headerLayout->addLayout(headerTexts, 1);
    auto* headerPicture = new QLabel(header);
    headerPicture->setPixmap(common::ui::LoadPicture("IDB_32_WIZ_PASSWORD"));
    headerLayout->addWidget(headerPicture);
    layout->addWidget(header);

    // Render selects a page with setCurrentIndex(static_cast<int>(flow.Current())), so the pages
    // must be added in the order of WizardPage's values.
    pages = new QStackedWidget(central);
    pages->setObjectName("wizMain");
    pages->addWidget(MakeWelcome());
    pages->addWidget(MakePassword());
    pages->addWidget(MakeConfirm());
    // Through its reference parameters, MakeResultsPage sets the list and animation members named
    // by the two strings. The same builder serves both the Verify page and the Progress page.
    pages->addWidget(MakeResultsPage(lvVerify, aniVerify, "lvVerify", "aniVerify"));
    pages->addWidget(MakeResultsPage(lvProgress, aniProgress, "lvProgress", "aniProgress"));
    pages->addWidget(MakeResult());
    layout->addWidget(pages, 1);

    auto* line = new QFrame(central);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    auto* buttons = new QHBoxLayout;
    // Alt+F and Alt+H open the File and Help menus, so Finish and Help take other letters.
    cmdHelp = new QPushButton("He&lp", central);
    cmdBack = new QPushButton("< &Back", central);
    cmdNext = new QPushButton("&Next >", central);
    cmdFinish = new QPushButton("F&inish", central);
    // Cancel has no mnemonic; the Escape shortcut below reaches it instead.
    cmdCancel = new QPushButton("Cancel", central);
    cmdHelp->setObjectName("cmdHelp");
    cmdBack->setObjectName("cmdBack");
    cmdNext->setObjectName("cmdNext");
    cmdFinish->setObjectName("cmdFinish");
    cmdCancel->setObjectName("cmdCancel");
    // OnHelp is read at click time, so it can be set after construction. The context comes from
    // the page shown when the button is pressed.
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        if (OnHelp)
            OnHelp(HelpContext());
    });
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    // These four buttons sit to the right of the stretch in a fixed order. Render hides the ones
    // the current page does not offer.
    for (QPushButton* b : {cmdBack, cmdNext, cmdFinish, cmdCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    setCentralWidget(central);

    // MakeMenus must run before the Render call below, because Render enables mnuFileSave,
    // mnuFilePrintPreview and mnuFilePrint.
    MakeMenus();
    MakeStatusBar();

    connect(cmdNext, &QPushButton::clicked, this, [this] { NextClick(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { BackClick(); });
    connect(cmdFinish, &QPushButton::clicked, this, [this] { FinishClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { wizCancelButtonClick(); });
    // Escape is Cancel wherever Cancel is offered.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        // On a page where Render has hidden Cancel, Escape does nothing.
        if (cmdCancel->isVisible())
            wizCancelButtonClick();
    });
    // Enter presses the focused button, else the page's way on: Next, or Finish.
    cmdNext->setDefault(true);
    cmdFinish->setDefault(true);
    // Both the main Return key and the keypad Enter key lead to the same choice.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
                [this] { DefaultButtonClick(); });
    // These controls come from the page builders above. The clicked signal fires only on user
    // action, so the code calls chkGenerateClick itself after a programmatic setChecked.
    connect(cmdUser, &QPushButton::clicked, this, [this] { cmdUserClick(); });
    connect(chkGenerate, &QCheckBox::clicked, this, [this] { chkGenerateClick(); });
    connect(chkSuppress, &QCheckBox::clicked, this, [this] { chkSuppressClick(); });
    // The base form's saved-settings hooks go to the load and save handlers of the wizard's files.
    OnCtxLoad = [this](QWidget&, platform::IniDocument& ini) { VekCtxFormCtxLoad(ini); };
    OnCtxSave = [this](QWidget&, platform::IniDocument& ini) { VekCtxFormCtxSave(ini); };
    // With empty services, every unset part falls back to the desktop's own, as the header
    // describes.
    SetFileServices({});
    Render();
    PlaceOnScreen();
    // The program's dialogs (logon, change password, about) open their help through this window.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TfrmVekKorvaneMain::~TfrmVekKorvaneMain()
{
    // The typed passwords leave the boxes with the window.
    txtNew->clear();
    txtConfirm->clear();
    txtNotifyPwd->clear();
}

void TfrmVekKorvaneMain::FormShow(const TLogonIdentity& logon,
                                  const std::vector<std::string>& nodes, bool quitting,
                                  const TSelectIdMode& selectMode)
{
    // The suppress box's state reaches the wizard before the wizard's FormShow runs.
    wizard_.SetSuppress(chkSuppress->isChecked());
    wizard_.FormShow(logon, nodes, quitting);
    // Unless the caller says otherwise, a group administrator picks within the own group.
    selectMode_ = selectMode.inGroup
                      ? selectMode
                      : SelectIdModeFor(wizard_.View().validateCode, wizard_.Record(), logon);
    // The list is rebuilt from the wizard's systems in their order, each one checked.
    // CopyControlsIn relies on row i being the wizard's system i.
    chklstSystem->clear();
    const QPixmap system = common::ui::LoadPicture("IDB_16_NSK_SYSTEM");
    for (const WizardSystem& s : wizard_.Systems()) {
        auto* item = new QListWidgetItem(QIcon(system), common::FromHostText(s.name), chklstSystem);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    // The view is read only after the wizard's FormShow, which prepares it.
    const TFirstShowView& view = wizard_.View();
    chkGenerate->setChecked(view.generateChecked);
    // setChecked does not emit clicked, so the handler is called directly. This hands the wizard
    // the generate state and shows or hides the typed-password boxes.
    chkGenerateClick();
    txtUser->setText(ToQString(view.txtUser));
    lblUserID->setText(ToQString(view.lblUserID));
    pnlSystem->SetFullText(ToQString(view.pnlSystem));
    pnlInfo->SetFullText(ToQString(view.pnlInfo));
    pnlUser->SetFullText(ToQString(view.pnlUser));
    pnlAdmin->SetFullText(ToQString(view.pnlAdmin));
    // The button is enabled only when the view allows it and a Select ID callback was given.
    cmdUser->setEnabled(view.cmdUserEnabled && selectId_ != nullptr);
    Render();
    FocusPage();
}

void TfrmVekKorvaneMain::PlaceOnScreen()
{
    // A single border: the window has the size its pages need, never less than the minimum,
    // and opens in the middle of the screen until it has a saved place.
    setFixedSize(sizeHint().expandedTo(kMinimumSize));
    // setFixedSize means the user cannot resize the window later.
    common::ui::CentreOnScreen(*this);
}

// A focused, visible, enabled push button wins: with focus on Back, Enter goes back. When focus is
// on a check box or a list, Enter presses the first visible, enabled button of Next and Finish.
void TfrmVekKorvaneMain::DefaultButtonClick()
{
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget());
        focused && focused->isVisible() && focused->isEnabled()) {
        focused->click();
        return;
    }
    for (QPushButton* button : {cmdNext, cmdFinish})
        if (button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
}

void TfrmVekKorvaneMain::SetEncryption(bool on, const QString& hint)
{
    // When the panel is off, both the panel and the image are hidden, but the hint is still stored
    // as the tooltip.
    pnlLockImg->setVisible(on);
    imgLockImg->setVisible(on);
    pnlLockImg->setToolTip(common::ui::PlainToolTip(hint));
}

int TfrmVekKorvaneMain::HelpContext() const
{
    // The help context is the one in the page info of the page the flow is on.
    return PageInfo(wizard_.Flow().Current()).helpContext;
}

// NextClick calls this before wizard_.Next, so the wizard decides with the checks and switches as
// they are on screen.
void TfrmVekKorvaneMain::CopyControlsIn()
{
    // The index matches the order in which FormShow filled the list from wizard_.Systems().
    for (int i = 0; i < chklstSystem->count(); ++i)
        wizard_.SetChecked(static_cast<std::size_t>(i),
                           chklstSystem->item(i)->checkState() == Qt::Checked);
    WizardSwitches s;
    s.expire = chkExpirePwd->isChecked();
    s.verify = chkPwdVerify->isChecked();
    s.suppress = chkSuppress->isChecked();
    s.email = chkEmail->isChecked();
    s.generate = chkGenerate->isChecked();
    wizard_.SetSwitches(s);
}

// The whole window is drawn from the wizard's state: the page, the title and subtitle, the
// buttons, the File actions, the summary and both result lists. Every move and the end of every
// loop call this.
void TfrmVekKorvaneMain::Render()
{
    const TWizardFlow& flow = wizard_.Flow();
    const WizardPageInfo& info = PageInfo(flow.Current());
    pages->setCurrentIndex(static_cast<int>(flow.Current()));
    lblTitle->setText(QString::fromUtf8(info.title));
    lblSubtitle->setText(QString::fromUtf8(info.subtitle));
    const WizardButtons b = flow.Buttons();
    cmdBack->setVisible(b.back);
    cmdNext->setVisible(b.next);
    cmdCancel->setVisible(b.cancel);
    cmdFinish->setVisible(b.finish);
    for (QAction* item : {mnuFileSave, mnuFilePrintPreview, mnuFilePrint})
        item->setEnabled(flow.FileItemsEnabled());
    // When the wizard asks for it, the new, confirm and notify password boxes are emptied.
    if (wizard_.TakeBoxesToEmpty()) {
        txtNew->clear();
        txtConfirm->clear();
        txtNotifyPwd->clear();
    }
    // The switches of the password page are refreshed only while that page is shown.
    if (flow.Current() == WizardPage::Password) {
        const TPasswordPageEntry& entry = wizard_.PasswordEntry();
        lblExpirePwd->setText(ToQString(entry.lblExpirePwd));
        for (const auto& [box, enabled] : {std::pair{chkExpirePwd, entry.expireEnabled},
                                           std::pair{chkEmail, entry.emailEnabled}}) {
            box->setEnabled(enabled);
            // A switch the wizard disables is also unchecked, so CopyControlsIn never sends it as
            // on.
            if (!enabled)
                box->setChecked(false);
        }
        chkEmail->setToolTip(ToQString(entry.emailDisabledWhy));
    }
    RenderSummary();
    // Both lists are rebuilt in full here. During a running loop, PageShown updates one row at a
    // time instead.
    RenderRows(*lvVerify, wizard_.VerifyRows());
    RenderRows(*lvProgress, wizard_.ProgressRows());
}

void TfrmVekKorvaneMain::RenderSummary()
{
    // The generated password goes into the box as a marker only, which the box then draws from
    // a wiped buffer: as text the box would copy it wherever it lays out, draws or replaces it,
    // and leave the copies to the heap unwiped.
    QString html;
    const SummaryRun* secret = nullptr;
    for (const SummaryRun& run : wizard_.Summary()) {
        QString text;
        if (run.secret) {
            secret = &run;
            text = TSummarySecretText::Marker();
        } else {
            // Text is escaped first, then line breaks and tabs are turned into HTML. For example,
            // "a<b\r\n\tc" becomes "a&lt;b<br>&nbsp;&nbsp;&nbsp;&nbsp;c".
            text = ToQString(run.text)
                       .toHtmlEscaped()
                       .replace("\r\n", "<br>")
                       .replace("\t", "&nbsp;&nbsp;&nbsp;&nbsp;");
        }
        html += run.bold ? "<b>" + text + "</b>" : text;
    }
    // The HTML is set before Show is called, so the marker is already in the document. With no
    // secret run, Clear is called, so no password from an earlier summary stays drawn.
    rheConfirmation->setHtml(html);
    if (secret != nullptr)
        summarySecret_->Show(*rheConfirmation, secret->text);
    else
        summarySecret_->Clear();
}

void TfrmVekKorvaneMain::RenderRows(QTreeWidget& list, const std::vector<ResultRow>& rows)
{
    // The list is emptied and then rebuilt with one item per row, in the order of the rows.
    list.clear();
    for (const ResultRow& row : rows)
        RenderRow(*new QTreeWidgetItem(&list), row); // owned by the list
}

void TfrmVekKorvaneMain::RenderRow(QTreeWidgetItem& item, const ResultRow& row)
{
    // The order of these images must follow ResultRow::Image(), which also indexes the three
    // cached icons in rowIcons_.
    static const char* const kImages[] = {"IDB_16_NSK_SYSTEM", "IDB_16_GRANT", "IDB_16_DENY"};
    QIcon& icon = rowIcons_[static_cast<std::size_t>(row.Image())];
    // Each picture is loaded once, on first use, and then reused from the cache.
    if (icon.isNull())
        icon = QIcon(common::ui::LoadPicture(kImages[row.Image()]));
    item.setText(0, common::FromHostText(row.system));
    item.setText(1, QString::fromUtf8(row.StatusText()));
    item.setText(2, ToQString(row.description));
    item.setToolTip(2, common::ui::PlainToolTip(item.text(2))); // a host's text may be longer
    item.setIcon(0, icon);
}

// Moved runs this through a zero-delay timer, so the new page is shown before the wizard's loop
// runs. The loop reports each changed row through the callback, and Render redraws the window when
// the loop ends.
void TfrmVekKorvaneMain::PageShown()
{
    const WizardPage page = wizard_.Flow().Current();
    if (page != WizardPage::Verify && page != WizardPage::Progress)
        return;
    const bool verify = page == WizardPage::Verify;
    std::unique_ptr<QMovie>& movie = verify ? verifyMovie_ : progressMovie_;
    QLabel* animation = verify ? aniVerify : aniProgress;
    // Assigning a new movie deletes the previous one. The label only points at the movie, and the
    // unique_ptr member keeps it alive.
    movie = common::ui::LoadAnimation(verify ? "AVI_PASSWORD_VALIDATE" : "AVI_CHANGE_PASSWORD");
    if (movie) {
        movie->setCacheMode(QMovie::CacheAll); // so it can end on its last frame
        animation->setMovie(movie.get());
        movie->start();
    }
    QTreeWidget& list = verify ? *lvVerify : *lvProgress;
    // Only the row that changed is rendered again: the whole list after every reply would make
    // the loop's cost grow with the square of the systems.
    const auto updated = [this, &list, verify](std::size_t i) {
        const std::vector<ResultRow>& rows = verify ? wizard_.VerifyRows() : wizard_.ProgressRows();
        // When the list and the rows differ in size, the list is rebuilt. For example, three items
        // and four rows cause a full RenderRows, as does an index beyond the rows.
        if (i < rows.size() && static_cast<std::size_t>(list.topLevelItemCount()) == rows.size())
            RenderRow(*list.topLevelItem(static_cast<int>(i)), rows[i]);
        else
            RenderRows(list, rows);
    };
    if (verify)
        wizard_.wipgVerifyPage(updated);
    else
        wizard_.wipgProgressPage(updated);
    if (movie) {
        // The run is over: the animation rests on its last frame, not where it happened to be.
        movie->stop();
        movie->jumpToFrame(movie->frameCount() - 1);
    }
    Render();
}

void TfrmVekKorvaneMain::Moved(FlowMove move)
{
    // CloseWindow closes the window. closeEvent then saves the settings and calls OnFormClose.
    if (move == FlowMove::CloseWindow) {
        close();
        return;
    }
    // Entering the result page prepares it before Render draws it. When the move is Stayed, the
    // window is only redrawn: the focus does not change and no loop runs.
    if (move == FlowMove::Moved && wizard_.Flow().Current() == WizardPage::Result)
        wipgResultEnterPage();
    Render();
    if (move == FlowMove::Moved) {
        FocusPage();
        QTimer::singleShot(0, this, [this] { PageShown(); });
    }
}

void TfrmVekKorvaneMain::FocusPage()
{
    switch (wizard_.Flow().Current()) {
    case WizardPage::Welcome:
        chklstSystem->setFocus();
        break;
    case WizardPage::Password:
        // Typed, the page opens in the new password; generated, in its first switch.
        if (!chkGenerate->isChecked()) {
            txtNew->setFocus();
            break;
        }
        for (QCheckBox* box : {chkExpirePwd, chkPwdVerify})
            if (box->isEnabled()) {
                box->setFocus();
                break;
            }
        break;
    case WizardPage::Confirm:
        rheConfirmation->setFocus();
        break;
    default:
        break;
    }
}

void TfrmVekKorvaneMain::NextClick()
{
    // The switches reach the wizard first. The typed passwords are passed as views of SecretString
    // copies that last for the call.
    CopyControlsIn();
    const platform::SecretString typed = common::SecretUtf8(txtNew->text());
    const platform::SecretString confirm = common::SecretUtf8(txtConfirm->text());
    const bool moved = wizard_.Next(typed.View(), confirm.View());
    // A refused Next on the typed-password page returns the focus to the new password.
    if (!moved && wizard_.Flow().Current() == WizardPage::Password && !chkGenerate->isChecked())
        txtNew->setFocus();
    Moved(moved ? FlowMove::Moved : FlowMove::Stayed);
}

void TfrmVekKorvaneMain::BackClick()
{
    Moved(wizard_.Back());
}

void TfrmVekKorvaneMain::FinishClick()
{
    // The result page's own finish step runs before the wizard decides the Finish move.
    if (wizard_.Flow().Current() == WizardPage::Result)
        wipgResultFinishButtonClick();
    Moved(wizard_.Finish());
}

void TfrmVekKorvaneMain::wizCancelButtonClick()
{
    Moved(wizard_.Cancel());
}

void TfrmVekKorvaneMain::cmdUserClick()
{
    // Nothing happens without a Select ID callback, or when the dialog returns no user.
    if (!selectId_)
        return;
    const std::optional<ChosenUser> chosen = selectId_(selectMode_);
    if (!chosen)
        return;
    wizard_.ChooseTarget(chosen->name, chosen->group, chosen->user, chosen->alias);
    // The fields are filled from the wizard's view after ChooseTarget, not from the chosen user
    // directly.
    txtUser->setText(ToQString(wizard_.View().txtUser));
    lblUserID->setText(ToQString(wizard_.View().lblUserID));
}

void TfrmVekKorvaneMain::chkSuppressClick()
{
    wizard_.SetSuppress(chkSuppress->isChecked());
}

void TfrmVekKorvaneMain::pmnuCheckAllClick(bool check)
{
    // Only the list changes here; the wizard learns the checks at the next CopyControlsIn.
    for (int i = 0; i < chklstSystem->count(); ++i)
        chklstSystem->item(i)->setCheckState(check ? Qt::Checked : Qt::Unchecked);
}

void TfrmVekKorvaneMain::chkGenerateClick()
{
    const bool generate = chkGenerate->isChecked();
    wizard_.SetGenerate(generate);
    lblPassword->setText(QString::fromUtf8(PasswordExplanation(generate)));
    // Generated passwords hide the typed-password labels and boxes and empty the boxes.
    for (QWidget* w : std::initializer_list<QWidget*>{lblNew, lblConfirm, txtNew, txtConfirm})
        w->setVisible(!generate);
    if (generate) {
        txtNew->clear();
        txtConfirm->clear();
    } else if (txtNew->isVisible()) {
        txtNew->setFocus();
    }
}

void TfrmVekKorvaneMain::pmnuMainCopyClick()
{
    // The selection, or the whole summary when nothing is selected.
    const QTextCursor cursor = rheConfirmation->textCursor();
    // The fragment goes through summarySecret_->Expanded before its text and HTML are taken.
    const QTextDocumentFragment fragment = summarySecret_->Expanded(
        cursor.hasSelection() ? cursor.selection()
                              : QTextDocumentFragment(rheConfirmation->document()));
    const QString text = fragment.toPlainText();
    auto* mime = new QMimeData; // the clipboard takes it over
    mime->setText(text);
    mime->setHtml(fragment.toHtml());
    // The clipboard data is marked as a secret only when HoldsSecret finds a secret of the summary
    // in the copied text.
    if (HoldsSecret(common::SecretUtf8(text).View(), wizard_.Summary()))
        common::ui::MarkSecret(*mime);
    QGuiApplication::clipboard()->setMimeData(mime);
}

bool TfrmVekKorvaneMain::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is installed on the application, so it sees key presses in every window of the
    // program.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QWidget* window = static_cast<QWidget*>(watched)->window();
        // A window without the property gives 0, so its F1 goes on to the base filter.
        const int context = window->property("helpContext").toInt();
        // Only a plain F1 in another window is handled here. Returning true consumes the key so
        // that window does not handle it again.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && window != this &&
            context > 0 && OnHelp) {
            OnHelp(context);
            return true;
        }
    }
    return TVekCtxFormOf<QMainWindow>::eventFilter(watched, event);
}

void TfrmVekKorvaneMain::closeEvent(QCloseEvent* event)
{
    // The window's settings are saved before OnFormClose runs, and the base class then handles the
    // close.
    SaveCtx();
    if (OnFormClose)
        OnFormClose();
    QMainWindow::closeEvent(event);
}

} // namespace vek::wizard::ui
