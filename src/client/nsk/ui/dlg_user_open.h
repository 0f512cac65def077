// "Select ID": a modal dialog in which the user chooses one NonStop identifier (a user, an alias
// or a group) by browsing the systems with their aliases, user groups and file-sharing groups,
// or by typing it in the "ID:" box. Either way the choice is resolved against the host before
// the dialog closes. Its decisions live in select_id_logic.h; this is the window over them.
#pragma once

#include "client/nsk/ui/nsk_browser.h"
#include "client/nsk/ui/nsk_dialog_parts.h"
#include "client/nsk/users/select_id_logic.h"
#include "client/nsk/users/user_tree.h"
#include "common/window/ui/ctx_combo_box.h"
#include "common/window/ui/ctx_form.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;

namespace vek::nsk::ui {

inline constexpr int kSelectIdHelpContext = 1014;
inline constexpr int kIdentifierTypedMax = 36; // the "ID:" box takes this many typed characters

class TfrmVekDlgUserOpen : public common::ui::TVekCtxForm, public TNskBrowserControls {
    Q_OBJECT

public:
    // A new dialog forgets the group filter and any Cancel of an earlier one.
    explicit TfrmVekDlgUserOpen(NskEngine& engine, QWidget* owner = nullptr);
    ~TfrmVekDlgUserOpen() override;

    // The only system listed ("\*" or empty: all); while the dialog shows, the systems reload.
    void SetNodeFilter(std::string_view system);
    // Runs the dialog modally, starting at `id` (may be empty); QDialog::Accepted when the
    // Selected fields hold a choice.
    int Execute(std::string_view id);
    // Execute with the lists restricted to one group's aliases and user groups.
    int ExecuteInGroup(std::string_view id, std::uint16_t group);

    // The dialog's state and results, in the order of their fields.
    std::string NodeFilter;
    std::string SpecNode;
    std::string SpecRest;
    std::string HistoryLabel; // empty: the "ID:" box keeps no history
    std::uint8_t Options = kIdMustExist;
    std::string SelectedNode;
    std::string SelectedName;
    std::int32_t SelectedUserId = -1;
    std::int32_t SelectedGroupId = -1;
    bool SelectedIsAlias = false;
    bool IdsKnown = false;

    // The error sound of a refused choice (the desktop's beep unless set).
    std::function<void()> OnBeep;

    // Controls, by their names; the browsing part (TNskBrowserControls) is the one the
    // Guardian dialogs share.
    QLabel* lblIdentifier;
    common::ui::TVekCtxComboBox* cboIdentifier;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QAction* actProperties;
    QAction* actOpen;

    // OK: resolves the "ID:" text and closes when the options accept it, else beeps.
    void cmdOkClick();
    // Loads the path box's current entry into the list, from the host with `refresh`.
    void cboNskRootChange(bool refresh);

    TVekNskMyUsers* Root() const { return root_.get(); }
    // The node of the path box's current entry and of the list's current item.
    TVekNsk* CurrentNode() const;
    TVekNsk* CurrentItemNode() const;
    bool Loading() const { return browser->Loading(); }

protected:
    void reject() override;

private:
    void BuildWidgets();
    void SetFormEnabled(bool on);
    void ItemChanged(TVekNsk* node);
    void ItemActivated(TVekNsk* node);
    void ShowItemProperties();
    bool SelectItemByCaption(std::string_view caption);
    bool SelectItemByColumn(int column, std::string_view text);
    void Preselect(std::string_view id);
    bool Resolve(std::string_view id, std::uint8_t options, TResolvedId& out);

    NskEngine& engine_;
    std::unique_ptr<TVekNskMyUsers> root_;
    bool showing_ = false;
    bool identifierEnabled_ = true;
};

} // namespace vek::nsk::ui
