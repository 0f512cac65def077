// The about box: border-less, always on top, centred over the main window; a click anywhere in it
// closes it. One instance at a time.
#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;

namespace vek::xfr {

struct ProgramVersion;

class TFormSplash : public QDialog {
    Q_OBJECT
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    // Request codes: 0 the current instance, 1 create one when there is none, 2 forget it.
    // Any other code throws std::invalid_argument "Illegal request %d in AccessInstance".
    static TFormSplash* AccessInstance(int request);
    static TFormSplash* GetInstance() { return AccessInstance(1); }
    static void ReleaseInstance();
    // What the box shows and opens; set before GetInstance.
    static void Configure(const ProgramVersion& version, UrlOpener opener);

    ~TFormSplash() override;

    // Enables every control of the box, whatever the argument (kept for the main window's call).
    void EnableComponent(bool enabled);
    void FormOnClick() { accept(); }

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFormSplash();
    void CentreOverMainWindow();
    void JvHotLinkWebAddrClick();
    void JvHotLinkSupportEmailClick();

    QLabel* lblVersion_;
    QLabel* lblCopyright_;
    QLabel* lnkWeb_;
    QLabel* lnkMail_;
};

} // namespace vek::xfr
