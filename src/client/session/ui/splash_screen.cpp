// The splash window; see splash_screen.h.
#include "client/session/ui/splash_screen.h"

#include "common/bridge/qt_text.h"
#include "common/identity/version_info.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/window_placement.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace vek::session::ui {

namespace {

// The fixed window size; the background label covers exactly this rectangle.
constexpr int kWidth = 420;
constexpr int kHeight = 220;

// The background is transparent so the gradient label shows through. {0, 91, 154} with bold gives
// "background: transparent; color: rgb(0, 91, 154); font-weight: bold;".
QString ColourStyle(const int (&rgb)[3], bool bold)
{
    return QStringLiteral("background: transparent; color: rgb(%1, %2, %3);%4")
        .arg(rgb[0])
        .arg(rgb[1])
        .arg(rgb[2])
        .arg(bold ? QStringLiteral(" font-weight: bold;") : QString());
}

} // namespace

QString TfrmSplash::VersionText(const std::string& version, const std::string& build)
{
    // A version "4" and build "12" give "version 4.12".
    return QStringLiteral("version %1.%2")
        .arg(QString::fromStdString(version), QString::fromStdString(build));
}

TfrmSplash::TfrmSplash(const std::string& version, const std::string& build, QWidget* owner)
    // Not kept on top: the boxes a logon may show open above it (they are its own).
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(kWidth, kHeight);

    // The picture fills the window; the labels lie on it.
    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    // Outside the layout, with geometry fixed to the whole window. It is created first, so Qt
    // paints the later labels over it.
    imgSplash->setGeometry(0, 0, kWidth, kHeight);
    imgSplash->setStyleSheet(QStringLiteral(
        "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dce8f4);"
        " border: 1px solid rgb(0, 91, 154);"));

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(common::ui::LoadPicture("IDB_32_VEK_APP"));
    logo->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* title = new QLabel(QStringLiteral("VEK Korvane"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    // The title uses the version colour in bold, with a larger font size appended.
    title->setStyleSheet(ColourStyle(kAppVersionColour, true) +
                         QStringLiteral(" font-size: 20pt;"));

    lbAppVersion = new QLabel(VersionText(version, build), this);
    lbAppVersion->setObjectName(QStringLiteral("lbAppVersion"));
    lbAppVersion->setStyleSheet(ColourStyle(kAppVersionColour, true));
    lblEncryptionStatus = new QLabel(this);
    lblEncryptionStatus->setObjectName(QStringLiteral("lblEncryptionStatus"));
    lblEncryptionStatus->setStyleSheet(ColourStyle(kEncryptionStatusColour, false));
    // The status comes from host text and is shown as plain text, never as markup.
    lblEncryptionStatus->setTextFormat(Qt::PlainText);

    auto* heading = new QHBoxLayout;
    heading->addWidget(logo);
    heading->addWidget(title, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addLayout(heading);
    layout->addWidget(lbAppVersion);
    // The stretch keeps the status label at the bottom of the window.
    layout->addStretch();
    layout->addWidget(lblEncryptionStatus);

    // Centred once, after setFixedSize, so the final size is used.
    common::ui::CentreOnScreen(*this);
}

void TfrmSplash::ShowStatus(std::string_view text)
{
    lblEncryptionStatus->setText(common::FromHostText(text));
    // repaint paints at once rather than waiting for the event loop, so each step of the
    // negotiation shows up as it happens.
    lblEncryptionStatus->repaint();
}

std::function<std::unique_ptr<LogonSplash>()> SplashFactory()
{
    // Each call of the returned function makes and shows a new splash. The caller owns it through
    // the unique_ptr, and destroying it closes the window.
    return [] {
        const common::DisplayVersion version = common::GetExeVersion();
        auto splash = std::make_unique<TfrmSplash>(version.version, version.build);
        splash->show();
        return splash;
    };
}

} // namespace vek::session::ui
