// The about box; see about_box.h.
#include "xfr/ui/about_box.h"

#include "common/bridge/qt_text.h"
#include "common/identity/maker_contact.h"
#include "common/mail/ui/send_mail_to.h"
#include "xfr/links.h"
#include "xfr/program_version.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>
#include <stdexcept>

namespace vek::xfr {
namespace {

QPointer<TFormSplash> gInstance;
ProgramVersion gVersion;
TFormSplash::UrlOpener gOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

const char* const kTelephone = "+1 555 0100";

} // namespace

// An empty opener leaves the current one in place, which at first is the one that hands the URL to
// QDesktopServices.
void TFormSplash::Configure(const ProgramVersion& version, UrlOpener opener)
{
    gVersion = version;
    if (opener)
        gOpener = std::move(opener);
}

// Request 1 creates an instance only when none exists, so repeated GetInstance calls return the
// same box. Request 2 only drops the reference and never deletes. ReleaseInstance deletes whatever
// request 0 returns, and deleting a null pointer does nothing.
TFormSplash* TFormSplash::AccessInstance(int request)
{
    switch (request) {
    case 0:
        return gInstance;
    case 1:
        if (!gInstance)
            gInstance = new TFormSplash(); // owned by the application until ReleaseInstance
        return gInstance;
    case 2:
        gInstance = nullptr;
        return nullptr;
    default:
        throw std::invalid_argument("Illegal request " + std::to_string(request) +
                                    " in AccessInstance");
    }
}

void TFormSplash::ReleaseInstance()
{
    delete AccessInstance(0);
}

// The dialog has no frame, stays on top and is modal. An outer layout with zero margins holds the
// styled frame that carries every control.
TFormSplash::TFormSplash()
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("FormSplash"));
    setModal(true);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("plMain"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* box = new QVBoxLayout(frame);

    // A non-zero pointDelta enlarges the label's font by that many points and makes it bold. The
    // event filter sends a press on any such label to FormOnClick, so it closes the box.
    auto label = [&](const QString& text, const char* name, int pointDelta = 0) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(QLatin1String(name));
        if (pointDelta) {
            QFont f = l->font();
            f.setPointSize(f.pointSize() + pointDelta);
            f.setBold(true);
            l->setFont(f);
        }
        l->installEventFilter(this);
        box->addWidget(l);
        return l;
    };
    auto* picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(48, 48));
    picture->installEventFilter(this);
    box->addWidget(picture);
    label(QStringLiteral("VEKXFR"), "lblProgram", 8);
    label(QStringLiteral("Orvalent Inc."), "lblMaker", 2);
    label(QStringLiteral("PC to NonStop Server Setup"), "lblTitle1");
    label(QStringLiteral("File Transfer Program\u2122"), "lblTitle2");
    // These stay empty until showEvent fills them at every show, so a Configure made after
    // construction still appears.
    lblVersion_ = label(QString(), "lblVersion");
    lblCopyright_ = label(QString(), "lblCopyright");
    label(QStringLiteral("Contact Information:"), "lblContact");
    label(QStringLiteral("Telephone: %1").arg(QLatin1String(kTelephone)), "lblPhone");
    lnkWeb_ = label(QString(), "JvHotLinkWebAddr");
    lnkMail_ = label(QString(), "JvHotLinkSupportEmail");
    for (auto* link : {lnkWeb_, lnkMail_}) {
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // A click on a link opens the link; it does not close the box. The label lets a press
        // that is not for selecting text go on to its parent, which would close it.
        link->removeEventFilter(this);
        link->setAttribute(Qt::WA_NoMousePropagation);
    }
    lnkWeb_->setText(
        QStringLiteral("<a href=\"web\">%1</a>").arg(QLatin1String(common::kMakerWebAddress)));
    lnkMail_->setText(
        QStringLiteral("<a href=\"mail\">%1</a>").arg(QLatin1String(common::kMakerSupportMail)));
    // The href passed with linkActivated is ignored, because each label holds exactly one link and
    // gets its own handler.
    connect(lnkWeb_, &QLabel::linkActivated, this, [this] { JvHotLinkWebAddrClick(); });
    connect(lnkMail_, &QLabel::linkActivated, this, [this] { JvHotLinkSupportEmailClick(); });
    auto* notice = label(QStringLiteral("This utility is provided by Orvalent Inc. only to "
                                        "transfer its product setup files to the NonStop server "
                                        "during product installation. Any other use is not "
                                        "supported."),
                         "lblNotice");
    notice->setWordWrap(true);
    setMinimumWidth(380);
}

TFormSplash::~TFormSplash()
{
    // The instance is forgotten only when it is the current one, so a later GetInstance builds a
    // fresh box instead of reusing a destroyed one.
    if (gInstance == this)
        AccessInstance(2);
}

void TFormSplash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    lblVersion_->setText(common::ToQString(ReleaseLabel(gVersion)));
    lblCopyright_->setText(
        QStringLiteral("Copyright \u00A9 2024-2026 Orvalent Inc.\nAll rights reserved."));
    // This enables every child, whatever the argument.
    EnableComponent(false);
    // Centred once the window system has placed and sized it.
    QMetaObject::invokeMethod(
        this, [this] { CentreOverMainWindow(); }, Qt::QueuedConnection);
}

// The parent wins. Without one, the first top-level widget named FormMain is used, and with none
// the box stays where it was put. Example: a main frame centred at (500,400) and a 380x200 box,
// whose rect centre is (189,99), move the box's top-left to (311,301).
void TFormSplash::CentreOverMainWindow()
{
    QWidget* main = parentWidget();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!main && w->objectName() == QLatin1String("FormMain"))
            main = w;
    }
    if (main)
        move(main->frameGeometry().center() - rect().center());
}

void TFormSplash::EnableComponent(bool /*enabled*/)
{
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(true);
}

// A press on the frame outside any filtered child closes the box as well.
void TFormSplash::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    FormOnClick();
}

// Presses are consumed here so the child does not handle them as well. Every other event takes the
// dialog's default path.
bool TFormSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        FormOnClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormSplash::JvHotLinkWebAddrClick()
{
    gOpener(WebLink(QLatin1String(common::kMakerWebAddress)));
}

// The subject comes from the version label's text, which is empty before the first show. The mail
// body is empty.
void TFormSplash::JvHotLinkSupportEmailClick()
{
    gOpener(common::ui::MailToUrl(common::kMakerSupportMail,
                                  common::ToStdString(SupportMailSubject(lblVersion_->text())),
                                  ""));
}

} // namespace vek::xfr
