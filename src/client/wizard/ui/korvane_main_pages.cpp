// korvane's main window: the wizard's pages, its menus and its status bar, built and wired to the
// handlers.
#include "client/wizard/ui/korvane_main.h"
#include "client/wizard/ui/summary_secret_text.h"
#include "common/bridge/qt_text.h"
#include "common/password/ui/password_edit.h"
#include "common/window/ui/elided_label.h"
#include "common/window/ui/widget_parts.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMovie>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vek::wizard::ui {

using common::ToQString;
using common::ui::Check;
using common::ui::Text;

namespace {

// The most characters the new and confirm password boxes make room for; the same value is passed
// to both boxes in MakePassword.
constexpr int kMaxPasswordChars = 64;
// These are the starting column widths for the three lists MakeList builds. The description width
// is only a floor: MakeList widens it to fit the longest of the validation's own descriptions.
constexpr int kColumnWidths[] = {100, 100, 388}; // System, Status, Description

} // namespace

// Builds the first page on a two-column grid. At the top is the read-only user box with its "..."
// button beside it. Below that is the system check list, whose right-click menu checks or unchecks
// every entry and holds the Load, Save and KVCSTM entries. The page is created without a parent,
// so it only joins the window once the caller places it.
QWidget* TfrmVekKorvaneMain::MakeWelcome()
{
    auto* page = new QWidget;
    page->setObjectName("wwpgWelcome");
    auto* grid = new QGridLayout(page);
    grid->addWidget(
        Text(page, QStringLiteral(
                       "This entry identifies the NSK user that will have its password updated:")),
        0, 0, 1, 2);
    txtUser = new QLineEdit(page);
    txtUser->setObjectName("txtUser");
    // The user box only looks read-only. The "..." button next to it is the control meant to
    // change the user.
    common::ui::SetReadOnlyLook(*txtUser);
    cmdUser = new QPushButton("...", page);
    cmdUser->setObjectName("cmdUser");
    cmdUser->setFixedWidth(32);
    grid->addWidget(txtUser, 1, 0);
    grid->addWidget(cmdUser, 1, 1);
    lblUserID = new QLabel(kUserIdDesignText, page);
    lblUserID->setObjectName("lblUserID");
    grid->addWidget(lblUserID, 2, 0, 1, 2);
    grid->addWidget(
        Text(page,
             QStringLiteral(
                 "Check the system(s) for which the NSK user's password change is to apply.")),
        3, 0, 1, 2);
    // The checkable system list takes all the spare height because row 4 is given the grid's only
    // row stretch.
    chklstSystem = new QListWidget(page);
    chklstSystem->setObjectName("chklstSystem");
    chklstSystem->setIconSize(QSize(16, 16));
    // With a custom policy the list sends customContextMenuRequested instead of showing a menu of
    // its own. The connection below turns that signal into pmnuSystem's popup.
    chklstSystem->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is parented to the list, so it lives and dies with the list. That lets the popup
    // lambda capture its raw pointer.
    auto* pmnuSystem = new QMenu(chklstSystem);
    pmnuSystem->setObjectName("pmnuSystem");
    // Both entries call the same handler: true checks every system and false unchecks them all.
    connect(pmnuSystem->addAction("Check All"), &QAction::triggered, this,
            [this] { pmnuCheckAllClick(true); });
    connect(pmnuSystem->addAction("Uncheck All"), &QAction::triggered, this,
            [this] { pmnuCheckAllClick(false); });
    pmnuSystem->addSeparator();
    // Load, Save and KVCSTM are kept in members, unlike the check entries, so other code can reach
    // them after the page is built.
    pmnuSystemLoad = pmnuSystem->addAction("Load");
    pmnuSystemLoad->setObjectName("pmnuSystemLoad");
    pmnuSystemSave = pmnuSystem->addAction("Save");
    pmnuSystemSave->setObjectName("pmnuSystemSave");
    pmnuSystemKvcstm = pmnuSystem->addAction("Create KVCSTM File");
    pmnuSystemKvcstm->setObjectName("pmnuSystemKvcstm");
    pmnuSystemKvcstm->setEnabled(false); // until the program gives the host side
    connect(pmnuSystemLoad, &QAction::triggered, this, [this] { pmnuSystemLoadClick(); });
    connect(pmnuSystemSave, &QAction::triggered, this, [this] { pmnuSystemSaveClick(); });
    connect(pmnuSystemKvcstm, &QAction::triggered, this, [this] { pmnuSystemKvcstmClick(); });
    connect(chklstSystem, &QListWidget::customContextMenuRequested, this,
            [this, pmnuSystem](const QPoint& at) {
                // For a scroll area such as this list, Qt gives the request position in viewport
                // coordinates. It must therefore be mapped to the screen through the viewport, not
                // the list itself, or the menu would appear offset by the list's frame and header.
                pmnuSystem->popup(chklstSystem->viewport()->mapToGlobal(at));
            });
    grid->addWidget(chklstSystem, 4, 0, 1, 2);
    grid->setRowStretch(4, 1);
    return page;
}

// Builds the password page. The first four check boxes each sit in column 0 with an explanation
// spanning columns 1 and 2. The generate box follows with its own explanation, and then the new
// and confirm password rows fill columns 1 and 2.
QWidget* TfrmVekKorvaneMain::MakePassword()
{
    auto* page = new QWidget;
    page->setObjectName("wipgPwd");
    auto* grid = new QGridLayout(page);
    chkExpirePwd = Check(page, "chkExpirePwd", QStringLiteral("E&xpire password "));
    chkPwdVerify = Check(page, "chkPwdVerify", QStringLiteral("&Pre-validate new password"));
    // Pre-validation is the only option that starts checked.
    chkPwdVerify->setChecked(true);
    chkSuppress = Check(page, "chkSuppress", QStringLiteral("&Suppress user ID mismatches"));
    chkEmail = Check(page, "chkEmail", QStringLiteral("E-&Mail password change notification"));
    chkGenerate = Check(page, "chkGenerate", QStringLiteral("&Generate new password"));
    lblExpirePwd = Text(page, ToQString(kExpireDesignText));
    lblExpirePwd->setObjectName("lblExpirePwd");
    int row = 0;
    // The lambda captures row by reference. Each call fills one grid row and moves row on, so the
    // four calls below take rows 0 to 3.
    const auto pair = [&](QCheckBox* box, QLabel* text) {
        // The box aligns to the top so that it stays level with the first line of an explanation
        // that wraps over several lines.
        grid->addWidget(box, row, 0, Qt::AlignTop);
        grid->addWidget(text, row, 1, 1, 2);
        ++row;
    };
    pair(chkExpirePwd, lblExpirePwd);
    pair(chkPwdVerify,
         Text(page,
              QStringLiteral(
                  "Check this to verify that the new password will be accepted by all selected "
                  "systems.")));
    pair(chkSuppress,
         Text(page,
              QStringLiteral(
                  "Check this to apply password changes even if the Guardian ID does not match.")));
    pair(chkEmail,
         Text(page,
              QStringLiteral("Check this if you want to send an E-Mail notification regarding the "
                             "password change.")));
    // Traced through: after the four pairs row is 4. The generate box and its label take row 4,
    // the new password row is 5, the confirm row is 6, and row 7 gets the stretch.
    grid->addWidget(chkGenerate, row, 0);
    lblPassword = Text(page, ToQString(PasswordExplanation(true)));
    lblPassword->setObjectName("lblPassword");
    grid->addWidget(lblPassword, row++, 1, 1, 2);
    txtNew = new QLineEdit(page);
    txtConfirm = new QLineEdit(page);
    txtNew->setObjectName("txtNew");
    txtConfirm->setObjectName("txtConfirm");
    lblNew = common::ui::Caption(page, QStringLiteral("Ne&w Password:"), txtNew);
    lblConfirm = common::ui::Caption(page, QStringLiteral("&Confirm Password:"), txtConfirm);
    // Both boxes get the same room and the same masking, so what is typed in one can always be
    // retyped in the other.
    for (QLineEdit* box : {txtNew, txtConfirm}) {
        common::ui::SetPasswordRoom(*box, kMaxPasswordChars);
        common::ui::SetPasswordMasked(*box);
    }
    grid->addWidget(lblNew, row, 1);
    grid->addWidget(txtNew, row++, 2);
    grid->addWidget(lblConfirm, row, 1);
    grid->addWidget(txtConfirm, row++, 2);
    // Column 2 holds the password boxes and takes any spare width. The empty row after the last
    // box takes any spare height, which keeps the page's controls packed at the top.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    return page;
}

// Builds the confirm page: a single read-only summary box with a Copy and Print right-click menu.
QWidget* TfrmVekKorvaneMain::MakeConfirm()
{
    auto* page = new QWidget;
    page->setObjectName("wipgConfirm");
    auto* layout = new QVBoxLayout(page);
    rheConfirmation = new QTextEdit(page);
    rheConfirmation->setObjectName("rheConfirmation");
    // The secret text object is parented to the window, not to the box, so it outlives any
    // document the box replaces. It only reaches the box's document once TSummarySecretText::Show
    // registers it there.
    summarySecret_ = new TSummarySecretText(this);
    rheConfirmation->setReadOnly(true);
    // The keyboard reaches the whole summary, the generated password at its end included.
    rheConfirmation->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                             Qt::TextSelectableByMouse);
    // Strong focus lets both Tab and a click put the caret in the read-only box, so the keyboard
    // selection flags above can take effect.
    rheConfirmation->setFocusPolicy(Qt::StrongFocus);
    // Tab moves focus out of the box instead of being consumed by the text edit.
    rheConfirmation->setTabChangesFocus(true);
    rheConfirmation->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* pmnuMain = new QMenu(rheConfirmation);
    pmnuMain->setObjectName("pmnuMain");
    connect(pmnuMain->addAction("Copy"), &QAction::triggered, this,
            [this] { pmnuMainCopyClick(); });
    connect(pmnuMain->addAction("Print"), &QAction::triggered, this,
            [this] { OutputActivePage(reports::ReportDevice::Printer); });
    connect(rheConfirmation, &QTextEdit::customContextMenuRequested, this,
            [this, pmnuMain](const QPoint& at) {
                pmnuMain->popup(rheConfirmation->viewport()->mapToGlobal(at));
            });
    layout->addWidget(rheConfirmation);
    return page;
}

// Builds an unparented three-column list used by the verify and progress pages. Its description
// column is widened to the widest of the validation's own descriptions, and its minimum width
// keeps all three columns visible.
QTreeWidget* TfrmVekKorvaneMain::MakeList(const char* name)
{
    auto* list = new QTreeWidget;
    list->setObjectName(name);
    list->setUniformRowHeights(true); // a long description is cut short, never wrapped
    list->setWordWrap(false);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({"System", "Status", "Description"});
    // The validation's own descriptions are shown whole, however wide the font draws them.
    const int textMargin =
        list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    int description = kColumnWidths[2];
    for (const char* text : kLongestOwnDescriptions)
        description =
            std::max(description, list->fontMetrics().horizontalAdvance(QString::fromUtf8(text)) +
                                      2 * textMargin + 2);
    // This totals the three widths actually set. In the example above it is 100 + 100 + 408 = 608.
    int columns = 0;
    for (int i = 0; i < 3; ++i) {
        const int width = i == 2 ? description : kColumnWidths[i];
        list->setColumnWidth(i, width);
        columns += width;
    }
    // The three columns fit side by side, with room for the scroll bar of a long list.
    list->setMinimumWidth(columns + 2 * list->frameWidth() +
                          list->verticalScrollBar()->sizeHint().width());
    return list;
}

// Builds the verify or the progress page around a centred animation label and a list from
// MakeList. Both are handed back through the reference parameters. The page's object name is
// wipgVerify only for the list name "lvVerify"; any other name gives wipgProgress.
QWidget* TfrmVekKorvaneMain::MakeResultsPage(QTreeWidget*& list, QLabel*& animation,
                                             const char* listName, const char* aniName)
{
    auto* page = new QWidget;
    page->setObjectName(listName == std::string_view("lvVerify") ? "wipgVerify" : "wipgProgress");
    auto* layout = new QVBoxLayout(page);
    animation = new QLabel(page);
    animation->setObjectName(aniName);
    animation->setAlignment(Qt::AlignCenter);
    list = MakeList(listName);
    // MakeList returns a list with no parent, so it is attached to this page before it is laid
    // out.
    list->setParent(page);
    layout->addWidget(animation);
    // The list gets stretch 1 and the animation none, so extra height all goes to the list.
    layout->addWidget(list, 1);
    return page;
}

// Builds the notification page. It holds a group with subject, user, password and text fields, the
// include-password check box, and a warning row that starts hidden.
QWidget* TfrmVekKorvaneMain::MakeResult()
{
    auto* page = new QWidget;
    page->setObjectName("wipgResult");
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(page);
    group->setObjectName("grpNotify");
    auto* grid = new QGridLayout(group);
    txtNotifySubject = new QLineEdit(group);
    txtNotifySubject->setObjectName("txtNotifySubject");
    // The subject length is capped at the report's limit and starts at the default subject.
    txtNotifySubject->setMaxLength(reports::kMaxNoticeSubject);
    txtNotifySubject->setText(ToQString(reports::kDefaultNoticeSubject));
    txtNskUser = new QLineEdit(group);
    txtNskUser->setObjectName("txtNskUser");
    txtNotifyPwd = new QLineEdit(group);
    txtNotifyPwd->setObjectName("txtNotifyPwd");
    for (QLineEdit* box : {txtNskUser, txtNotifyPwd})
        common::ui::SetReadOnlyLook(*box);
    memNotifyText = new QPlainTextEdit(group);
    memNotifyText->setObjectName("memNotifyText");
    memNotifyText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without this, Tab would insert a tab character into the notification text instead of moving
    // on.
    memNotifyText->setTabChangesFocus(true);
    memNotifyText->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* pmnuEmail = new QMenu(memNotifyText);
    pmnuEmail->setObjectName("pmnuEmail");
    connect(pmnuEmail->addAction("Load"), &QAction::triggered, this,
            [this] { pmnuEmailLoadClick(); });
    connect(pmnuEmail->addAction("Save"), &QAction::triggered, this,
            [this] { pmnuEmailSaveClick(); });
    connect(memNotifyText, &QPlainTextEdit::customContextMenuRequested, this,
            [this, pmnuEmail](const QPoint& at) {
                pmnuEmail->popup(memNotifyText->viewport()->mapToGlobal(at));
            });
    // This caption is kept in a member, unlike the other captions on this group.
    lblNskUser = common::ui::Caption(group, QStringLiteral("User:"), txtNskUser);
    lblNskUser->setObjectName("lblNskUser");
    grid->addWidget(common::ui::Caption(group, QStringLiteral("S&ubject:"), txtNotifySubject), 0,
                    0);
    grid->addWidget(txtNotifySubject, 0, 1);
    grid->addWidget(lblNskUser, 1, 0);
    grid->addWidget(txtNskUser, 1, 1);
    grid->addWidget(common::ui::Caption(group, QStringLiteral("New Password:"), txtNotifyPwd), 2,
                    0);
    grid->addWidget(txtNotifyPwd, 2, 1);
    grid->addWidget(common::ui::Caption(group, QStringLiteral("&Text:"), memNotifyText), 3, 0,
                    Qt::AlignTop);
    grid->addWidget(memNotifyText, 3, 1);
    // Row 3, the message text, takes all the group's spare height, and the group in turn takes the
    // page's.
    grid->setRowStretch(3, 1);
    layout->addWidget(group, 1);
    chkNotifyIncPwd =
        Check(page, "chkNotifyIncPwd", QStringLiteral("Include new passwor&d in notification"));
    layout->addWidget(chkNotifyIncPwd);
    auto* warning = new QHBoxLayout;
    imgWarn = new QLabel(page);
    imgWarn->setObjectName("imgWarn");
    // The warning icon is the style's standard one, drawn at 32 by 32.
    imgWarn->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    lblEmailWarning = Text(page, QStringLiteral("WARNING:"));
    lblEmailWarning->setObjectName("lblEmailWarning");
    // The font is a copy of the label's own, so only its weight changes.
    QFont bold = lblEmailWarning->font();
    bold.setBold(true);
    lblEmailWarning->setFont(bold);
    lblEmailWarn = Text(page, QStringLiteral("It is recommended that the new password not be sent "
                                             "via email unless the email message is properly "
                                             "encrypted."));
    lblEmailWarn->setObjectName("lblEmailWarn");
    warning->addWidget(imgWarn, 0, Qt::AlignTop);
    warning->addWidget(lblEmailWarning, 0, Qt::AlignTop);
    warning->addWidget(lblEmailWarn, 1);
    layout->addLayout(warning);
    // All three warning widgets start hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{imgWarn, lblEmailWarning, lblEmailWarn})
        w->hide();
    // clicked is only sent for a user's click, not for setChecked from code, so setting the box
    // from code does not run chkNotifyIncPwdClick.
    connect(chkNotifyIncPwd, &QCheckBox::clicked, this, [this] { chkNotifyIncPwdClick(); });
    return page;
}

// Fills the menu bar with File, Options and Help. File's Save, Print Preview and Print entries all
// send the active page to a report device. Three of the four Options entries are enabled here and
// call optional callbacks. Help calls the help and about callbacks.
void TfrmVekKorvaneMain::MakeMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    mnuFileSave = file->addAction("&Save");
    mnuFileSave->setShortcut(QKeySequence("Ctrl+S"));
    mnuFilePrintPreview = file->addAction("Print Pre&view...");
    mnuFilePrint = file->addAction("&Print...");
    mnuFilePrint->setShortcut(QKeySequence("Ctrl+P"));
    file->addSeparator();
    mnuFileExit = file->addAction("E&xit");
    mnuFileExit->setShortcut(QKeySequence("Alt+F4"));
    connect(mnuFileExit, &QAction::triggered, this, [this] { close(); });
    mnuFileSave->setObjectName("mnuFileSave");
    mnuFilePrintPreview->setObjectName("mnuFilePrintPreview");
    mnuFilePrint->setObjectName("mnuFilePrint");
    mnuFileExit->setObjectName("mnuFileExit");
    // The device is copied into d because a structured binding cannot be captured by a lambda
    // before C++20.
    for (const auto& [item, device] :
         {std::pair{mnuFileSave, reports::ReportDevice::HTMLFile},
          std::pair{mnuFilePrintPreview, reports::ReportDevice::Screen},
          std::pair{mnuFilePrint, reports::ReportDevice::Printer}})
        connect(item, &QAction::triggered, this, [this, d = device] { OutputActivePage(d); });

    // The windows behind these entries come with their own parts of the program, which enable
    // the entries they serve (the program body does so for the session manager).
    QMenu* options = menuBar()->addMenu("&Options");
    // Every Options entry is created disabled, with an object name so it can be found by name
    // later. Only the session entry is left disabled by this method.
    for (const auto& [name, text] :
         {std::pair{"mnuOptCatalog", "&Catalog..."},
          std::pair{"mnuOptPwdQuality", "Password &Quality..."},
          std::pair{"mnuOptStatus", "S&tatus..."}, std::pair{"mnuOptSession", "&Session..."}}) {
        QAction* action = options->addAction(text);
        action->setObjectName(name);
        action->setEnabled(false);
    }
    // QMenu::addAction parents the new action to the menu, so the menu's findChild finds it by the
    // name just set above.
    QAction* catalog = options->findChild<QAction*>("mnuOptCatalog");
    catalog->setEnabled(true);
    connect(catalog, &QAction::triggered, this, [this] {
        // An empty callback makes the entry do nothing, although it stays enabled.
        if (OnCatalog)
            OnCatalog();
    });
    QAction* quality = options->findChild<QAction*>("mnuOptPwdQuality");
    quality->setEnabled(true);
    connect(quality, &QAction::triggered, this, [this] {
        if (OnPasswordQuality)
            OnPasswordQuality();
    });
    QAction* status = options->findChild<QAction*>("mnuOptStatus");
    status->setEnabled(true);
    connect(status, &QAction::triggered, this, [this] {
        if (OnStatus)
            OnStatus();
    });
    QMenu* help = menuBar()->addMenu("&Help");
    QAction* contents = help->addAction("VEK Korvane &Help");
    contents->setObjectName("mnuHelpContents");
    contents->setShortcut(QKeySequence("F1"));
    // The page's section: the page's help context is the wizard's.
    connect(contents, &QAction::triggered, this, [this] {
        if (OnHelp)
            OnHelp(HelpContext());
    });
    QAction* aboutItem = help->addAction("&About VEK Korvane...");
    aboutItem->setObjectName("mnuHelpAbout");
    connect(aboutItem, &QAction::triggered, this, [this] {
        // The about callback is given the window itself.
        if (about_)
            about_(*this);
    });
}

// Fills the status bar with four text panels and a hidden encryption lock.
void TfrmVekKorvaneMain::MakeStatusBar()
{
    // Each panel is an ElidedLabel with a hint and a styled frame, added with stretch 1 so the
    // four panels share the bar's width evenly.
    const auto panel = [this](const char* name, const char* hint) {
        auto* label = common::ui::Named(new common::ui::ElidedLabel(this), name);
        label->SetHint(QString::fromUtf8(hint));
        label->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(label, 1);
        return label;
    };
    pnlSystem = panel("pnlSystem", "System Logged Into");
    pnlInfo = panel("pnlInfo", "Logon User Name Type");
    pnlUser = panel("pnlUser", "Logon User Name");
    pnlAdmin = panel("pnlAdmin", "Administration Level");
    // The lock is a permanent widget, so it sits at the bar's right end and is not covered by
    // temporary messages, unlike the four panels.
    pnlLockImg = common::ui::Named(new QFrame(this), "pnlLockImg");
    pnlLockImg->setToolTip("Encryption status");
    auto* lock = new QHBoxLayout(pnlLockImg);
    lock->setContentsMargins(2, 0, 2, 0);
    imgLockImg = common::ui::Picture(pnlLockImg, "IDB_16_LOCK", "imgLockImg");
    lock->addWidget(imgLockImg);
    // The lock starts hidden; nothing in this method shows it.
    pnlLockImg->hide();
    statusBar()->addPermanentWidget(pnlLockImg);
    statusBar()->setSizeGripEnabled(false); // the window keeps its size
}
} // namespace vek::wizard::ui
