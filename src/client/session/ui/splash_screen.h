// The splash window shown while a logon runs: a borderless picture in the middle of the screen
// with the progress of the encryption negotiation and the program's version.
#pragma once

#include "client/session/logon/vek_session.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;

namespace vek::session::ui {

// The labels' colours (RGB).
inline constexpr int kEncryptionStatusColour[3] = {93, 146, 189};
inline constexpr int kAppVersionColour[3] = {0, 91, 154};

class TfrmSplash : public QWidget, public LogonSplash {
public:
    // `version` and `build` fill "version %s.%s".
    TfrmSplash(const std::string& version, const std::string& build, QWidget* owner = nullptr);

    // LogonSplash: shows the negotiation's progress at once.
    void ShowStatus(std::string_view text) override;

    static QString VersionText(const std::string& version, const std::string& build);

    QLabel* imgSplash;
    QLabel* lblEncryptionStatus;
    QLabel* lbAppVersion;
};

// What the session makes its splash with: a shown TfrmSplash with the program's own version.
std::function<std::unique_ptr<LogonSplash>()> SplashFactory();

} // namespace vek::session::ui
