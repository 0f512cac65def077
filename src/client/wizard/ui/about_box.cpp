// korvane's about box; see about_box.h.
#include "client/wizard/ui/about_box.h"

#include "client/wizard/about_logic.h"
#include "common/identity/maker_contact.h"
#include "common/mail/ui/send_mail_to.h"
#include "common/window/ui/image_library.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace vek::wizard::ui {

TfrmVekAbout::TfrmVekAbout(std::string_view version, std::string_view build,
                           common::MessageService& messages, UrlOpener open, QWidget* owner)
    : QDialog(owner), messages_(messages), open_(std::move(open))
{
    setObjectName("frmVekAbout");
    setWindowTitle(kAboutCaption);
    // The help context is stored as a dynamic property on the dialog, where it can be read by
    // name.
    setProperty("helpContext", kAboutHelpContext);
    auto* outer = new QVBoxLayout(this);
    // A dialog border: the box keeps the size of what it shows.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    // eventFilter watches the picture for the mouse chord that shows the release letter.
    imgPicture = new QLabel(this);
    imgPicture->setObjectName("imgPicture");
    imgPicture->setPixmap(common::ui::LoadPicture("IDB_32_WIZ_PASSWORD"));
    imgPicture->setAlignment(Qt::AlignTop);
    imgPicture->installEventFilter(this);
    body->addWidget(imgPicture);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // The name and version text is built from the version and build strings passed in.
    pnlAppName = new QLabel(QString::fromStdString(AboutAppName(version, build)), this);
    pnlAppName->setObjectName("pnlAppName");
    pnlAppName->setFrameShape(QFrame::Panel);
    pnlAppName->setFrameShadow(QFrame::Raised);
    pnlAppName->setAlignment(Qt::AlignCenter);
    pnlAppName->setMargin(6);
    // The name panel is never narrower than 240 pixels, however short the version text is.
    pnlAppName->setMinimumWidth(240);
    QFont bold = pnlAppName->font();
    bold.setBold(true);
    pnlAppName->setFont(bold);
    texts->addWidget(pnlAppName);
    texts->addSpacing(6);
    texts->addWidget(new QLabel("Copyright \u00A9 1999-2026", this));
    texts->addWidget(new QLabel("Orvalent Inc.", this));
    texts->addWidget(new QLabel("Telephone: +1 555 0100", this));
    // The href values "web" and "mail" are only markers. The slots below build the real addresses,
    // so the shown text and the opened target are set separately.
    JvHotLinkWeb =
        new QLabel(QString("<a href=\"web\">%1</a>").arg(common::kMakerWebAddress), this);
    JvHotLinkEmail =
        new QLabel(QString("<a href=\"mail\">%1</a>").arg(common::kMakerSupportMail), this);
    JvHotLinkWeb->setObjectName("JvHotLinkWeb");
    JvHotLinkEmail->setObjectName("JvHotLinkEmail");
    // Tab reaches each link and Enter follows it, as a click does.
    for (QLabel* link : {JvHotLinkWeb, JvHotLinkEmail}) {
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The filter on each link handles focus arriving by Tab; see eventFilter.
        link->installEventFilter(this);
    }
    connect(JvHotLinkWeb, &QLabel::linkActivated, this, [this] {
        // With no opener set, clicking a link does nothing.
        if (open_)
            open_(QUrl(QString("https://%1").arg(common::kMakerWebAddress)));
    });
    connect(JvHotLinkEmail, &QLabel::linkActivated, this, [this] {
        if (open_)
            open_(common::ui::MailToUrl(common::kMakerSupportMail, SupportMailSubject(), ""));
    });
    texts->addWidget(JvHotLinkWeb);
    texts->addWidget(JvHotLinkEmail);
    body->addLayout(texts, 1);
    outer->addLayout(body);
    outer->addSpacing(8);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // OK accepts the dialog; it is the only button.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    outer->addWidget(buttons);
    // The box opens on OK, so Enter closes it; Tab goes on to the links, in the order shown.
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QWidget::setTabOrder(ok, JvHotLinkWeb);
    QWidget::setTabOrder(JvHotLinkWeb, JvHotLinkEmail);
    ok->setFocus();
    adjustSize(); // its size is known before it is centred on its owner
}

bool TfrmVekAbout::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == JvHotLinkWeb || watched == JvHotLinkEmail) &&
        event->type() == QEvent::FocusIn) {
        // A label Tab enters has no link chosen yet; choose its link at once, as the one Tab
        // stop it is, so it shows and Enter follows it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Both Tab and Shift+Tab send a plain Tab; since the label holds one link, either
        // direction chooses it.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            // The synthetic Tab goes straight to the label, which moves its keyboard link choice
            // onto its one link, so the link is highlighted and Enter activates it.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(watched, &tab);
        }
    }
    if (watched == imgPicture && event->type() == QEvent::MouseButtonPress) {
        // Only a press on the picture is read. The buttons are those held at the moment of the
        // press, including the one just pressed.
        const auto* press = static_cast<QMouseEvent*>(event);
        const Qt::KeyboardModifiers keys = press->modifiers();
        const Qt::MouseButtons held = press->buttons();
        MouseChord chord;
        chord.shift = keys & Qt::ShiftModifier;
        chord.ctrl = keys & Qt::ControlModifier;
        chord.alt = keys & Qt::AltModifier;
        chord.meta = keys & Qt::MetaModifier;
        chord.left = held & Qt::LeftButton;
        chord.right = held & Qt::RightButton;
        chord.middle = held & Qt::MiddleButton;
        // IsReleaseLetterChord decides which keys and buttons open the release letter; this method
        // only gathers them.
        if (IsReleaseLetterChord(chord))
            common::ShowMessage(messages_, common::MessageIcon::Information, kReleaseLetterText);
    }
    // The base filter is always called and its result returned, so this filter adds behaviour
    // without changing how the labels and picture handle their events.
    return QDialog::eventFilter(watched, event);
}

} // namespace vek::wizard::ui
