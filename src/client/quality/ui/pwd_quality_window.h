// The password-quality window: the session's systems on the left, the selected system's rules on
// two pages, the sample mask with its Update button. Everything it decides comes from
// TPwdQuality; the window forwards its events and renders what comes back.
#pragma once

#include "client/quality/pwd_quality.h"
#include "client/session/logon/vek_session.h"
#include "client/session/settings/ini.h"
#include "common/print/ui/form_printing.h"
#include "common/window/ui/ctx_form.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace vek::quality::ui {

class TfrmVekPwdQuality : public common::ui::TVekCtxForm {
public:
    TfrmVekPwdQuality(PwdQualityEnvironment env, QWidget* owner = nullptr);

    TPwdQuality& Logic() { return logic_; }

    // The value box of a row and its caption.
    QLineEdit* Box(QualityBox box) const { return boxes_[static_cast<std::size_t>(box)]; }
    QLabel* Caption(QualityBox box) const { return captions_[static_cast<std::size_t>(box)]; }

    // How Print Window prints: a pause after the page.
    common::ui::PlainTextPrintSteps printSteps{1500, nullptr};

    QTreeWidget* tvSystems;
    QLabel* imgGeneral;
    QLabel* lblPwdQuality;
    QLineEdit* txtPwdQuality;
    QTabWidget* pgcQuality;
    QPushButton* btnUpdateMask;
    QPushButton* btnClose;

    // What ShowPasswordQuality does before the window shows: the row layout, the systems, the
    // home node (else the first system) selected, which sends its request.
    void Fill(bool hasGE, const std::function<std::vector<std::string>()>& readNodes,
              std::string_view homeNode);

private:
    QWidget* MakeGeneral();
    QWidget* MakeNumerical();
    void MakeRow(QualityBox box, QWidget* page);
    // Places the general page's rows as the logic orders them.
    void LayOutGeneralRows();
    // The tree from the logic's systems, the one at `selected` current (which shows it).
    void FillTree(std::optional<std::size_t> selected);
    void Render();

    void tvSystemsChange();
    void btnUpdateMaskClick();
    void VekCtxFormFormCopy();
    void VekCtxFormFormPrint();
    void PrintNow();

    common::MessageService& messages_;
    TPwdQuality logic_;
    QGridLayout* generalGrid_ = nullptr;
    std::array<QLineEdit*, kQualityBoxCount> boxes_{};
    std::array<QLabel*, kQualityBoxCount> captions_{};
};

// Fills the window (Fill) and shows it modally; returns the modal result.
int ShowPasswordQuality(TfrmVekPwdQuality& window, bool hasGE,
                        const std::function<std::vector<std::string>()>& readNodes,
                        std::string_view homeNode);

// Options > Password Quality: the window over the running session (its requests, its logon's
// features, its home node; Update writes `runningSession`), modal on `owner`, freed when it
// closes. `readNodes` gives this run's systems from the cache.
int OpenPasswordQuality(QWidget* owner, session::TVekSession& session,
                        session::TIni& runningSession,
                        const std::function<std::vector<std::string>()>& readNodes,
                        common::MessageService& messages);

} // namespace vek::quality::ui
