// The main window FormMain: setup folder and its files, host, port, subvolume, logon name and
// password, OK to upload. A thin widget over MainWindowLogic.
#pragma once

#include "common/window/component_ctx.h"
#include "common/window/ui/elided_label.h"
#include "xfr/main_window_logic.h"
#include "xfr/program_version.h"

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <filesystem>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QSplitter;
class QFrame;

namespace vek::xfr {

class TFormMain : public QMainWindow, private MainView, private TransferDialogRunner {
    Q_OBJECT
public:
    struct Services {
        FtpSession& ftp;
        const platform::RegistryStore* store; // nullptr: recent lists are not kept
        FtpSettings settings;
        common::MessageService& messages;
        common::ComponentCtx& ctx;
        ProgramVersion version;
        std::filesystem::path setupFolder;
        int transferStartDelayMs = 600;
    };

    explicit TFormMain(Services services, QWidget* parent = nullptr);
    ~TFormMain() override;

    // For tests and scripted use: the controls by their names.
    QLineEdit* dedDirectoryEdit() const { return dedDirectoryEdit_; }
    QListWidget* flstbxFiles() const { return flstbxFiles_; }
    QComboBox* cbxHost() const { return cbxHost_; }
    QSpinBox* edtPort() const { return edtPort_; }
    QComboBox* cbxVolSvol() const { return cbxVolSvol_; }
    QComboBox* cbxUser() const { return cbxUser_; }
    QLineEdit* edtPassword() const { return edtPassword_; }
    QPushButton* btnOK() const { return btnOK_; }
    QString StatusText() const;
    QString EncryptionNote() const;

public slots:
    void btnOKClick();
    void btnCancelClick();
    void cbxHostChange();
    void dedDirectoryEditAfterDialog();
    void miAboutClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void BuildControls();
    // Moves the window, and shrinks it when larger, so that `frame` lies whole on a screen.
    void BringOntoScreen(const QRect& frame);
    void LoadRecentLists();
    MainFields Fields() const;
    void BrowseFolder();
    void WriteControlState();

    // MainView
    void SetStatusText(const std::string& text) override;
    void FocusHost() override;
    void SetEncryptionNote(const std::string& text) override;
    void RunStep(const std::function<void()>& step) override;
    // TransferDialogRunner
    TransferDialogResult Run(FtpSession& ftp, const UploadPlan& plan,
                             const Relogon& relogon) override;

    Services services_;
    MainWindowLogic logic_;
    bool stateWritten_ = false;
    bool shown_ = false;
    bool placing_ = false; // the first placement waits for the window manager's frame
    QPoint placedAt_;      // where the first placement put the frame
    QFrame* plLeft_ = nullptr;
    QFrame* plRight_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QLineEdit* dedDirectoryEdit_ = nullptr;
    QListWidget* flstbxFiles_ = nullptr;
    QComboBox* cbxHost_ = nullptr;
    QSpinBox* edtPort_ = nullptr;
    QComboBox* cbxVolSvol_ = nullptr;
    QComboBox* cbxUser_ = nullptr;
    QLineEdit* edtPassword_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    common::ui::ElidedLabel* sbStatus_ = nullptr;
    QLabel* sbEncryption_ = nullptr;
};

} // namespace vek::xfr
