// The session properties dialog: every value of one session of one program version, on the pages
// its application key shows, for every suite program through its profile.
#pragma once

#include "client/session_properties/configure_logic.h"
#include "common/window/ui/ctx_form.h"
#include "platform/process/clock.h"

#include <array>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QWidget;

namespace vek::session_properties::ui {

// What the dialog needs of the running program beyond the settings.
struct ConfigureWindowServices {
    // The owner look-up needs a logged-on session; `selectOwner` runs "Select ID" on the node
    // of the session's server. Without them the look-up is "not available".
    std::function<bool()> loggedOn;
    OwnerSelect selectOwner;
    // Plays a sound file (synchronously); by default through the desktop's sound player. The
    // text says why the sound could not be played; empty when it was.
    std::function<std::string(const std::string& file)> playSound;
    // The clock of the print command's pause; the event loop's when none.
    platform::Clock* clock = nullptr;
};

class TfrmConfigure : public common::ui::TVekCtxForm {
public:
    TfrmConfigure(TSessionProfile profile, ConfigureServices services,
                  ConfigureWindowServices window = {}, QWidget* owner = nullptr);
    ~TfrmConfigure() override;

    // Loads the session the record names and shows its pages; false when the record is
    // incomplete or the session cannot be opened: the dialog is then not to be shown.
    bool LoadSession(const common::AppRecord& record);

    TConfigureLogic& Logic() { return logic_; }
    // The controls' values copied into the logic's state.
    void CopyControlsIn();
    // The printable summary of what the dialog shows now.
    std::string BuildSummaryText();
    // The help context of the active page.
    int HelpContext() const;

    QTabWidget* pgcConfig;
    std::array<QWidget*, kPageCount> pages{};
    // General
    QLineEdit *txtAppName, *txtAppVersion, *txtComments, *txtSessUserId, *txtUserPwd, *txtPwdMask;
    QCheckBox *chkSavePwd, *cbPrivateData, *chkEncryption;
    QPushButton* cmdPwdMask;
    QLabel* lblPwdMask;
    QComboBox* cboTimeZone;
    // TCP / IP
    QLineEdit *txtServerProc, *txtGateAddress;
    QSpinBox *spnGatePort, *spnAutoLogoff;
    QSlider* tbGateTimeout;
    QLabel* lblGateTimeout;
    QWidget* pnlAutoOff;
    QCheckBox* chkEnableAutoOff;
    QComboBox* cboEmailProviders;
    // Email
    QCheckBox* chkEmail;
    QRadioButton *rbMapi, *rbSmtp;
    QGroupBox *fraServerInfo, *fraUserInfo;
    QLineEdit *txtSmtpAddress, *txtName, *txtEmail, *txtReply;
    QSpinBox* spnSmtpPort;
    QSlider* tbSmtpTimeout;
    QLabel *lblSmtpTimeout, *lblReply;
    QPushButton* cmdRecipientList;
    // Memory Pool
    QLineEdit *txtMemoryLoad, *txtAvailPhys, *txtAvailPageFile, *txtAvailTotal, *txtTotalPhys,
        *txtTotalPageFile, *txtTotalTotal, *txtMemAlloc;
    QSpinBox* spnMemory;
    // Spooler
    QCheckBox *chkShowGroup, *chkShowAll, *chkShowGridLines;
    QRadioButton *rbTextOnly, *rbTextPages, *rbWebPage, *rbRichText;
    QLineEdit* edtDefaultCollector;
    // Sound Scheme
    std::array<QCheckBox*, kSoundEvents> soundChecks{};
    std::array<QLineEdit*, kSoundEvents> soundFiles{};
    std::array<QPushButton*, kSoundEvents> soundBrowse{};
    std::array<QPushButton*, kSoundEvents> soundTry{};
    std::array<QLabel*, kSoundEvents> soundPictures{}; // imgConInfo ... imgLogTo
    QLabel* lblTryStatus = nullptr;                    // why Try played nothing
    // Options
    QCheckBox* chkAll;
    std::array<QCheckBox*, kFeatures> featureChecks{}; // chkSfgMgmt .. chkHolmgrave
    std::array<QCheckBox*, kConfirmations> confirmChecks{};
    QCheckBox *chkDisUserDel, *chkDisObjectDel, *chkDelFromSfg;
    QRadioButton *rbAlwaysOpenThisPolicy, *rbOpenLastPolicy, *rbNeverOpenPolicy;
    QLineEdit *edtLoadPolicy, *cboHolmgraveLoc;
    QPushButton* cmdHolmgraveLoc; // browse button of cboHolmgraveLoc
    QGroupBox* grpPolicyOpening;
    // Broadcast
    QGroupBox *grpMultiObject, *grpMultiAcl, *grpBroadcast;
    QRadioButton *rbAdd, *rbAlter, *rbBoth, *rbAclAdd, *rbAclReplace;
    QCheckBox *chkPromptOptions, *chkPromptBroadcast, *chkConfirmBroadcast;
    QLineEdit* cboedPolicyNm;
    // Default Subvolume
    QComboBox* cboOwner;
    QPushButton *cmdOwnerLookup, *cmdNew, *cmdModify, *cmdDel;
    QTreeWidget* lvAcl;
    QCheckBox* chkGenerateAcl;
    QPushButton *cmdOk, *cmdCancel;

private:
    QWidget* BuildGeneral();
    QWidget* BuildTcpIp();
    QWidget* BuildEmail();
    QWidget* BuildMemory();
    QWidget* BuildSpooler();
    QWidget* BuildSchemes();
    QWidget* BuildOptions();
    QWidget* BuildBroadcast();
    QWidget* BuildAcl();

    void CustomizeForApplication();
    void Render();
    void RenderAcls();
    void pgcConfigChange();
    void chkSavePwdClick();
    void chkEmailClick();
    void chkEnableAutoOffClick();
    void chkAllClick();
    void chkPolicyMgmtClick();
    void EvtSchemeClick(std::size_t event);
    void cmdTryClick(std::size_t event);
    void cboSchemeClick(std::size_t event);
    void cboHolmgraveLocButtonClick();
    void EnableHolmgraveLoc(bool enabled);
    // dlgOpen: a file of this computer, starting at `current`; empty when cancelled.
    QString ChooseLocalFile(const QString& current, const QString& filter);
    void rbOpenPolicyClick();
    void txtPwdMaskButtonClick();
    void cboOwnerButtonClick();
    int SelectedAcl() const; // -1: none
    void cmdDelClick();
    void EditAcl(AclListCommand command);
    void cmdOkClick();
    void VekCtxFormFormCopy();
    void VekCtxFormFormPrint();

    TConfigureLogic logic_;
    ConfigureWindowServices window_;
    bool rendering_ = false;
};

// Opens the properties of a session modally over `owner`, as the session manager asks; false
// when nothing was saved.
bool ShowSessionProperties(QWidget* owner, const TSessionProfile& profile,
                           ConfigureServices services, const ConfigureWindowServices& window,
                           const common::AppRecord& record);

} // namespace vek::session_properties::ui
