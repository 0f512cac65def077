// The Guardian open/save dialog: the user browses systems, volumes, subvolumes and files (or types
// a name or a path) and the choice is checked against the host before the dialog closes. Three
// modes (Open, Save, Save As); with its options it chooses a volume, a subvolume or a file set
// instead. From its list a file can be deleted, renamed in place, mailed, copied and shown.
// Its decisions live in nsk_open_logic.h; this is the window over them.
#pragma once

#include "client/nsk/nsk_file_tree.h"
#include "client/nsk/nsk_open_logic.h"
#include "client/nsk/ui/nsk_dialog_parts.h"
#include "common/window/ui/ctx_combo_box.h"
#include "common/window/ui/ctx_form.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace vek::nsk::ui {

class TfrmVekDlgNskOpen : public common::ui::TVekCtxForm, public TNskBrowserControls {
    Q_OBJECT

public:
    // The tree's root is made and its systems loaded here; " Neighborhood " is pressed.
    explicit TfrmVekDlgNskOpen(NskEngine& engine, QWidget* owner = nullptr);
    ~TfrmVekDlgNskOpen() override;

    // The dialog's state, in the order of its fields; `Mode` is set before Execute.
    NskOpenMode Mode = NskOpenMode::Open;
    std::uint8_t Options = 0;
    std::int32_t FileTypeFilter = -1; // -1: every file code
    std::string HistoryLabel;         // empty: the name box keeps no history
    std::string DefaultLocation;      // the home node's default location, read by Execute
    std::string ListPattern;          // filters the next list load, then cleared

    // Stores the options as the mode keeps them and shows what they allow.
    void SetOptions(std::uint8_t options);
    // Adds a file-type entry (code -1: all files); with `select` it becomes the current one and
    // its code the filter. The entry's index.
    int AddFileType(std::string_view caption, std::int32_t code, bool select);
    // Runs the dialog modally, starting at `initialName` (may be empty); on QDialog::Accepted
    // FileName() holds the chosen name, file set, volume or subvolume.
    int Execute(std::string_view initialName);
    // Walks to a dotted path when the host accepts it; false otherwise.
    bool NavigateTo(std::string_view path);
    // OK: the decision of NskOpenOk, with its boxes; closes, stays open or walks to a path.
    void cmdOkClick();
    // The name box's text (Latin-1 as the host spells names).
    std::string FileName() const;

    TVekNskMyFiles* Root() const { return root_.get(); }
    // The node of the path box's current entry and of the list's current item.
    TVekNsk* CurrentNode() const;
    TVekNsk* CurrentItemNode() const;
    bool Loading() const;

    // Controls, by their names (the browser's are TNskBrowserControls').
    QToolButton* tbbBack;
    QToolButton* tbbDelete;
    QToolButton* tbbCreateSubVolume;
    QToolButton* tbbHistory;
    QToolButton* tbbFavourites;
    QToolButton* tbbMyDefault;
    QToolButton* tbbNeighborhood;
    QLabel* lblFileName;
    common::ui::TVekCtxComboBox* cboFileName;
    QLabel* lblFileType;
    QComboBox* cboFileType;
    QCheckBox* chkReadOnly;
    QPushButton* cmdOk;
    QPushButton* cmdCancel;
    QAction* actDelete;
    QAction* actRename;
    QAction* actMail;
    QAction* actCopy;
    QAction* actCut;
    QAction* actProperties;
    QAction* actAddToHistory;

protected:
    void reject() override;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    NskEngine& engine_;
    std::unique_ptr<TVekNskMyFiles> root_;
};

// The dialog in Save As mode on `engine`'s session with one file type: the Guardian name the user
// chose (checked on the host as the options ask), or nothing after Cancel. `options` as for
// SetOptions (the Save modes always hide "Read-Only"; add kNskOpenAskReplace to be asked before
// an existing file is chosen).
std::optional<std::string> BrowseNskSaveAs(NskEngine& engine, QWidget* owner,
                                           std::string_view initialName,
                                           std::string_view fileTypeCaption, std::int32_t fileCode,
                                           std::uint8_t options = kNskOpenHideReadOnly);

} // namespace vek::nsk::ui
