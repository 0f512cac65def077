// The Guardian open/save dialog; see dlg_nsk_open.h.
#include "client/nsk/ui/dlg_nsk_open.h"

#include "client/nsk/ui/dlg_new_subvolume.h"
#include "client/nsk/ui/nsk_browser.h"
#include "client/nsk/ui/nsk_name_validator.h"
#include "client/nsk/ui/transfer_progress_dialog.h"
#include "common/bridge/qt_text.h"
#include "common/nsk/nsk_names.h"
#include "common/window/ui/image_library.h"
#include "common/window/ui/widget_parts.h"
#include "platform/text/text.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vek::nsk::ui {

namespace {

using common::ui::Button;
using common::ui::Caption;
using common::ui::Named;

// The small pictures, by the file side's ImageIndex (0 to 4) and the dialog's own.
constexpr const char* kFileOpenImages[] = {
    "IDB_16_NSK_NEIGHBORHOOD",
    "IDB_16_NSK_SYSTEM",
    "IDB_16_NSK_VOLUME",
    "IDB_16_NSK_SUBVOLUME",
    "IDB_16_NSK_FILE",
    "IDB_16_BACK",
    "IDB_16_UPDIR",
    "IDB_16_DELETE",
    "IDB_16_CREATEDIR",
    "IDB_16_VIEWS",
    "IDB_16_REFRESH",
    "IDB_16_NSK_HISTORY",
    "IDB_16_NSK_FAVORITES",
    "IDB_16_NSK_MYDOCUMENTS",
};
// Indexes into kFileOpenImages for the dialog's own toolbar pictures, after the five pictures of
// the file side at 0 to 4.
enum : std::size_t {
    kBack = 5,
    kUpDir = 6,
    kDelete = 7,
    kCreateDir = 8,
    kViews = 9,
    kRefresh = 10
};
// The table must end with the default location's picture: with 14 entries, kDefaultLocationImage
// has to be 13, so a picture added anywhere else stops the build here.
static_assert(std::size(kFileOpenImages) == kDefaultLocationImage + 1);

// Host texts (names, identifiers) are 8-bit; the boxes show them as Latin-1.
using common::FromHostText;
using common::ToHostText;

// Checked in the order subvolume, volume, system; a null node fails every cast and gives Other.
NskEntryKind KindOf(const TVekNsk* node)
{
    if (dynamic_cast<const TVekNskSubvolume*>(node))
        return NskEntryKind::Subvolume;
    if (dynamic_cast<const TVekNskVolume*>(node))
        return NskEntryKind::Volume;
    if (dynamic_cast<const TVekNskSystem*>(node))
        return NskEntryKind::System;
    return NskEntryKind::Other;
}

// The box in which a file's caption is renamed in place, over its item: at most 8 characters.
// Enter ends the edit and Esc drops it; leaving the box does neither, so the dialog's OK ends it
// and its Cancel drops it (a click on Cancel never renames on its way).
class CaptionEditor final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Called with true for Return or Enter and false for Esc; it may be empty, and EndRename
    // clears it before the editor goes.
    std::function<void(bool commit)> OnEnd;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        // Both Return and the keypad Enter commit. The key is accepted so it does not travel on to
        // the dialog, where Enter would press the default OK button and Esc would cancel.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->accept();
            if (OnEnd)
                OnEnd(key != Qt::Key_Escape);
            return;
        }
        // Any other key edits the text as usual.
        QLineEdit::keyPressEvent(event);
    }
};

} // namespace

// Impl is the TNskNavigator that NavigateTo drives, working on the dialog's browser and controls
// through d_; it also keeps the state of an in-place rename.
class TfrmVekDlgNskOpen::Impl final : public TNskNavigator {
public:
    explicit Impl(TfrmVekDlgNskOpen& d) : d_(d) {}

    void SelectRoot(const std::string& pattern) override
    {
        // The pattern is set before loading entry 0, so that load can use it.
        Filter(pattern);
        d_.browser->LoadEntry(0, false);
    }
    bool OpenItem(const std::string& caption, const std::string& pattern) override
    {
        TVekNsk* found = nullptr;
        // Searches the shown list for an exact caption match; with no match it returns false and
        // leaves the filter and the list untouched.
        d_.browser->SelectCaption([&](TVekNsk& node) {
            if (node.Caption != caption)
                return false;
            found = &node;
            return true;
        });
        if (!found)
            return false;
        // The filter is set only once the item is found, then the node opens with it.
        Filter(pattern);
        d_.browser->OpenNode(found);
        return true;
    }
    void RefreshCurrent() override { d_.browser->RefreshCurrent(); }
    void AddSubvolume(const std::string& name) override
    {
        // AddSubvolumeNode returns null when there is no current node or AddChild gives nothing;
        // then nothing opens.
        if (TVekNsk* node = AddSubvolumeNode(name))
            d_.browser->OpenNode(node);
    }

    // A subvolume known only here until a file is written into it, listed and made current.
    TVekNsk* AddSubvolumeNode(const std::string& name)
    {
        TVekNsk* parent = d_.CurrentNode();
        if (!parent)
            return nullptr;
        // The full name is the parent's plus a dot and the name: under "$DATA1", "WORK" becomes
        // "$DATA1.WORK".
        TVekNsk* node = parent->AddChild(name, parent->FullName + "." + name);
        if (node)
            d_.browser->ReshowList(node);
        return node;
    }

    void Filter(const std::string& pattern)
    {
        // The pattern is always recorded in ListPattern; an empty one sets no NextFilter and
        // leaves the browser's filter as it was.
        d_.ListPattern = pattern;
        if (pattern.empty())
            return;
        // The pattern is copied into the filter, so it stays valid after this call returns.
        d_.browser->NextFilter = [pattern](const TVekNsk& child) {
            return common::WildcardMatch(pattern, child.Caption, true);
        };
    }

    // Each action is enabled only for an item whose node allows that operation; a null node
    // disables all six.
    void UpdateActions(TVekNsk* node)
    {
        d_.actDelete->setEnabled(node && node->CanDelete());
        d_.actRename->setEnabled(node && node->CanRename());
        d_.actProperties->setEnabled(node && node->CanShowProperties());
        d_.actMail->setEnabled(node && node->CanMail());
        d_.actCopy->setEnabled(node && node->CanCopy());
        d_.actCut->setEnabled(node && node->CanCut());
    }

    // Whether `node` is the volume or subvolume a dialog for one asks for.
    bool ChosenPlace(const TVekNsk* node) const
    {
        const NskEntryKind kind = KindOf(node);
        // Options is a bit set: kNskOpenChooseVolume makes a volume a choice, kNskOpenChooseSubvol
        // a subvolume, and both bits may be set at once.
        return ((d_.Options & kNskOpenChooseVolume) && kind == NskEntryKind::Volume) ||
               ((d_.Options & kNskOpenChooseSubvol) && kind == NskEntryKind::Subvolume);
    }
    // Whether a picked item is what the dialog chooses, and so goes into the name box.
    bool NamesTheChoice(TVekNsk* node) const
    {
        // A file is always a choice; volumes and subvolumes only as the options allow.
        return dynamic_cast<TVekNskFile*>(node) != nullptr || ChosenPlace(node);
    }

    // The side bar shows the place the list is in: My Default, the systems (Neighborhood), or
    // neither.
    void ShowPlace()
    {
        const TVekNsk* shown = d_.CurrentNode();
        // An empty DefaultLocation never checks My Default, even at a node whose full name is
        // empty.
        d_.tbbMyDefault->setChecked(shown && !d_.DefaultLocation.empty() &&
                                    shown->FullName == d_.DefaultLocation);
        // Level 0 is the list of systems.
        d_.tbbNeighborhood->setChecked(shown && shown->Level == 0);
    }

    void SetOtherControlsEnabled(bool on)
    {
        // All eight controls follow the loading state together. When enabling, two are narrowed
        // again: My Default by the layout for the options, Create Subvolume to where the list is
        // in a volume.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 d_.cboFileName, d_.cboFileType, d_.chkReadOnly, d_.cmdOk, d_.tbbMyDefault,
                 d_.tbbNeighborhood, d_.tbbDelete, d_.tbbCreateSubVolume})
            w->setEnabled(on);
        if (on) {
            d_.tbbMyDefault->setEnabled(NskOpenLayout(d_.Options).myDefaultEnabled);
            d_.tbbCreateSubVolume->setEnabled(KindOf(d_.CurrentNode()) == NskEntryKind::Volume);
        }
    }

    // Opens the caption editor over the current item, a file.
    void StartRename()
    {
        TVekNsk* node = d_.CurrentItemNode();
        // Nothing opens while an editor is already up or a list is loading, or for an item that is
        // not a file that can be renamed.
        if (editor || !node || !dynamic_cast<TVekNskFile*>(node) || !node->CanRename() ||
            d_.Loading())
            return;
        QAbstractItemView* view = d_.lvMain->CurrentView();
        // Column 0 holds the caption, whichever column the current index is in.
        const QModelIndex index = view->currentIndex().siblingAtColumn(0);
        editor = new CaptionEditor(view->viewport());
        editor->setObjectName("edtCaption");
        editor->setMaxLength(kNskRenameMax);
        editor->setText(FromHostText(node->Caption));
        // The editor sits over the caption cell with its left edge moved 18 pixels to the right.
        editor->setGeometry(view->visualRect(index).adjusted(18, 0, 0, 0));
        // The node and the view are captured as raw pointers and used again in EndRename.
        editor->OnEnd = [this, node, view](bool commit) { EndRename(commit, node, view); };
        renaming = node;
        editor->show();
        editor->setFocus();
        editor->selectAll();
    }
    // Closes the editor; with `commit` the text typed renames the file when it is a valid name.
    void EndRename(bool commit, TVekNsk* node, QAbstractItemView* view)
    {
        // Guards a second end: OnEnd is cleared and editor is nulled before anything else, so a
        // call that comes back in here finds no editor.
        if (!editor)
            return;
        // The text is read before the editor goes, and deleteLater defers its deletion to the
        // event loop, so the editor is not destroyed inside its own key handler.
        const std::string text = ToHostText(editor->text());
        editor->OnEnd = nullptr;
        editor->hide();
        editor->deleteLater();
        editor = nullptr;
        renaming = nullptr;
        // Focus returns to the list whether or not the rename is kept.
        view->setFocus();
        if (!commit)
            return;
        TVekNsk* parent = d_.CurrentNode();
        // The typed name is checked against the current node's full name, or the empty string when
        // there is none; no value means the name is not valid.
        const std::optional<std::string> caption =
            RenamedNskCaption(parent ? parent->FullName : std::string(), text);
        if (!caption) {
            // The error text shows the typed name trimmed and upper-cased.
            d_.engine_.Messages().Show(
                kRenameErrorCaption, RenameErrorText(platform::UpperCase(platform::TrimView(text))),
                common::MessageIcon::Error, common::MessageButtons::Ok);
            return;
        }
        // A caption equal to the old one, or a Rename that fails, leaves the list as it is.
        if (*caption == node->Caption || !node->Rename(*caption))
            return;
        d_.browser->ReshowList(node);
        // After a rename the name box shows the file's new full name.
        d_.cboFileName->setEditText(FromHostText(node->FullName));
    }
    bool Editing() const { return editor != nullptr; }
    // Ends the edit as Enter or Esc would; with no editor open, nothing happens.
    void EndEditing(bool commit)
    {
        if (editor && editor->OnEnd)
            editor->OnEnd(commit);
    }

    TfrmVekDlgNskOpen& d_;
    // QPointer turns null if the editor is destroyed with its viewport, so Editing() does not see
    // a freed widget.
    QPointer<CaptionEditor> editor;
    TVekNsk* renaming = nullptr;
    // Set by reject during a load; OnLoading closes the dialog once the load ends.
    bool rejectAfterLoad = false;
};

TfrmVekDlgNskOpen::TfrmVekDlgNskOpen(NskEngine& engine, QWidget* owner)
    : common::ui::TVekCtxForm(owner), impl_(std::make_unique<Impl>(*this)), engine_(engine)
{
    // The engine's busy state shows the hourglass for every BeginBusy made below.
    engine_.Busy().UseHourglass();
    // Mail and Copy read a file from here: their reads show the progress dialog.
    UseTransferProgressDialog();
    setObjectName("frmVekDlgNskOpen");
    setWindowTitle("Open");
    setProperty("helpContext", kNskOpenHelpContext);
    // Keeps the system menu and drops the context help button from the title bar.
    setWindowFlags((windowFlags() | Qt::WindowSystemMenuHint) & ~Qt::WindowContextHelpButtonHint);

    const std::vector<QIcon> images = LoadNskPictures(kFileOpenImages);
    auto* outer = new QVBoxLayout(this);
    // The browser part is built into outer and told which pictures to use for Up One Level,
    // Refresh and Views.
    MakeBrowser(*this, *outer, images, kUpDir, kRefresh, kViews);
    browser->SelectFirst = false;
    lblLookIn->setText("Look &in:");

    // Each action starts disabled; UpdateActions enables it once an item allows it.
    const auto action = [&](const char* name, const char* text) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        a->setEnabled(false);
        return a;
    };
    actDelete = action("actDelete", "&Delete");
    actDelete->setIcon(images[kDelete]);
    actDelete->setToolTip("Delete");
    actDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    // Del deletes from the list only, never while a name is typed.
    actDelete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The action is added to the list, so its Del shortcut works only there.
    lvMain->addAction(actDelete);
    actRename = action("actRename", "Rena&me");
    actMail = action("actMail", "Email To...");
    actCopy = action("actCopy", "&Copy");
    actCut = action("actCut", "Cu&t");
    // Cut and Add to History exist but are hidden; Cut still goes into the item menu, hidden there
    // too.
    actCut->setVisible(false);
    actProperties = action("actProperties", "P&roperties");
    actAddToHistory = action("actAddToHistory", "Add to &History");
    actAddToHistory->setVisible(false);

    tbbBack = Named(new QToolButton(this), "tbbBack");
    tbbBack->setIcon(images[kBack]);
    tbbBack->setVisible(false);
    // The Back button is placed before the toolbar's first action and hidden. With an empty
    // toolbar, value(0) gives null and insertWidget appends instead.
    browser->tbMain->insertWidget(browser->tbMain->actions().value(0), tbbBack)->setVisible(false);
    tbbDelete = Named(new QToolButton(this), "tbbDelete");
    tbbDelete->setDefaultAction(actDelete);
    browser->AddTool(tbbDelete);
    tbbCreateSubVolume = Named(new QToolButton(this), "tbbCreateSubVolume");
    tbbCreateSubVolume->setIcon(images[kCreateDir]);
    tbbCreateSubVolume->setToolTip("Create Subvolume");
    tbbCreateSubVolume->setEnabled(false);
    browser->AddTool(tbbCreateSubVolume);
    browser->mnuTools->addAction(actDelete);
    browser->mnuTools->addAction(actRename);
    browser->mnuTools->addAction(actAddToHistory);
    browser->mnuTools->addSeparator();
    browser->mnuTools->addAction(actProperties);

    // The side bar: "History" and "Favourites" are kept but never shown.
    auto* side = Named(new QFrame(this), "pnlSideBar");
    side->setFrameShape(QFrame::StyledPanel);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(2, 2, 2, 2);
    const auto sideButton = [&](const char* name, const char* text, const char* picture) {
        auto* b = Named(new QToolButton(side), name);
        b->setText(text);
        b->setIcon(common::ui::LoadPicture(picture));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setCheckable(true);
        b->setMinimumWidth(84);
        sideLayout->addWidget(b);
        return b;
    };
    tbbHistory = sideButton("tbbHistory", "History", "IDB_32_NSK_HISTORY");
    tbbFavourites = sideButton("tbbFavourites", "Favourites", "IDB_32_NSK_FAVORITES");
    tbbMyDefault = sideButton("tbbMyDefault", "My Default", "IDB_32_NSK_MYDOCUMENTS");
    tbbNeighborhood = sideButton("tbbNeighborhood", " Neighborhood ", "IDB_32_NSK_NEIGHBORHOOD");
    tbbHistory->setVisible(false);
    tbbFavourites->setVisible(false);
    sideLayout->addStretch(1);
    browser->SetSideBar(side);

    cboFileName = NskHistoryBox(*this, "cboFileName");
    // The name box holds at most kNskFileNameMax characters, and its validator passes text through
    // FilterNskNameText.
    cboFileName->lineEdit()->setMaxLength(kNskFileNameMax);
    cboFileName->lineEdit()->setValidator(
        new TNskNameValidator(kNskFileNameMax, FilterNskNameText, cboFileName));
    lblFileName = Named(Caption(this, "File &name:", cboFileName), "lblFileName");
    cboFileType = Named(new QComboBox(this), "cboFileType");
    lblFileType = Named(Caption(this, "Files of &type:", cboFileType), "lblFileType");
    chkReadOnly = common::ui::Check(this, "chkReadOnly", "&Read-Only");
    cmdOk = Button(this, "cmdOk", "&Open");
    cmdOk->setDefault(true);
    cmdCancel = Button(this, "cmdCancel", "Cancel");
    QGridLayout* bottom = NskChoiceRows(lblFileName, cboFileName, cmdOk, cmdCancel);
    bottom->addWidget(lblFileType, 1, 0);
    bottom->addWidget(cboFileType, 1, 1);
    bottom->addWidget(chkReadOnly, 2, 1);
    bottom->setColumnMinimumWidth(0, 90);
    outer->addLayout(bottom);
    // Tab moves from the browser on into the rows at the bottom, in this order.
    browser->ChainTabOrder({cboFileName, cboFileType, chkReadOnly, cmdOk, cmdCancel});

    // In-place rename of a file's caption.
    NskColumnModel& model = browser->Model();
    // The node at the default location shows the dialog's own picture in place of its ImageIndex.
    model.ImageOf = [this](const TVekNsk& node) {
        return !DefaultLocation.empty() && node.FullName == DefaultLocation ? kDefaultLocationImage
                                                                            : node.ImageIndex;
    };
    // Sort keys are switched on for the list.
    lvMain->SetSortKeys(true);

    // The browser calls this with true when a load starts and false when it ends. BeginBusy and
    // EndBusy pair across those two calls, and a rename in progress is dropped first because its
    // item goes with the old list.
    browser->OnLoading = [this](bool loading) {
        if (loading) {
            impl_->EndEditing(false); // its item goes with the list
            engine_.Busy().BeginBusy();
        }
        impl_->SetOtherControlsEnabled(!loading);
        if (!loading) {
            engine_.Busy().EndBusy();
            if (impl_->rejectAfterLoad) {
                impl_->rejectAfterLoad = false;
                // QDialog::reject is called directly, since the dialog's own reject would check
                // Editing and Loading again.
                QDialog::reject();
            }
        }
    };
    browser->BeforeLoad = [this](TVekNsk& node) {
        // The file-type code from the combo box is given to a subvolume before it lists, narrowed
        // to 16 bits; -1, which AddFileType and the combo give for no type, stays -1.
        if (auto* sub = dynamic_cast<TVekNskSubvolume*>(&node))
            sub->FileCodeFilter = static_cast<std::int16_t>(FileTypeFilter);
    };
    browser->AfterLoad = [this](TVekNsk& node) {
        // ListPattern holds for one load only and is cleared once that load is in.
        ListPattern.clear();
        tbbCreateSubVolume->setEnabled(KindOf(&node) == NskEntryKind::Volume);
        impl_->UpdateActions(CurrentItemNode());
        impl_->ShowPlace();
    };

    connect(browser, &TNskBrowser::ItemChanged, this, [this](TVekNsk* node) {
        impl_->UpdateActions(node);
        // The item a list selects as it loads (the subvolume left on Up One Level) is not the
        // user's choice: in the Save modes the name typed stays. A place the user only passes
        // through (a system, volume or subvolume the dialog does not choose) leaves it too.
        if (node && !(Loading() && Mode != NskOpenMode::Open) && impl_->NamesTheChoice(node))
            cboFileName->setEditText(FromHostText(node->FullName));
    });
    connect(browser, &TNskBrowser::ItemActivated, this, [this](TVekNsk* node) {
        // A chosen volume or subvolume goes into the name box and is taken through OK at once.
        if (impl_->ChosenPlace(node)) {
            cboFileName->setEditText(FromHostText(node->FullName));
            cmdOkClick();
        } else if (dynamic_cast<TVekNskFile*>(node)) {
            // A file is the choice itself, never a file set.
            cboFileName->setEditText(FromHostText(node->FullName));
            // The file-set bit is cleared for that one OK and then restored, even when OK has
            // accepted the dialog.
            const std::uint8_t kept = Options;
            Options = static_cast<std::uint8_t>(Options & ~kNskOpenFileSets);
            cmdOkClick();
            Options = kept;
        } else {
            // Any other place opens as the new list.
            browser->OpenNode(node);
        }
    });
    connect(browser, &TNskBrowser::ItemMenuRequested, this,
            [this](TVekNsk* node, const QPoint& at) {
                // Right-clicking empty space shows no menu.
                if (!node)
                    return;
                QMenu menu(this);
                // The menu holds the same action objects, so their enabled state is the one
                // UpdateActions last set.
                menu.addActions({actCopy, actDelete, actRename, actMail, actProperties, actCut});
                menu.exec(at);
            });
    connect(actDelete, &QAction::triggered, this, [this] {
        TVekNsk* node = CurrentItemNode();
        TVekNsk* parent = CurrentNode();
        // Nothing is deleted without both an item and a place, for a node that refuses deletion,
        // or while loading.
        if (!node || !parent || !node->CanDelete() || Loading())
            return;
        // Only a Yes answer goes on; the box's default is No.
        if (engine_.Messages().Show(kDeleteCaption, kDeleteText, common::MessageIcon::Warning,
                                    common::MessageButtons::YesNoDefaultNo) !=
            common::MessageAnswer::Yes)
            return;
        // When the host delete fails, the tree and the list are left as they were.
        if (!node->Delete())
            return;
        auto& items = parent->Children.Items();
        // The node is found by pointer among the parent's children; its index is narrowed to int
        // for Children.Delete.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i]->Node() == node) {
                browser->Model().Show(nullptr); // no row points at the node while it goes
                parent->Children.Delete(static_cast<int>(i));
                break;
            }
        }
        // The list is shown again without the deleted row, and with no item picked all actions go
        // off.
        browser->ReshowList();
        impl_->UpdateActions(nullptr);
    });
    connect(actRename, &QAction::triggered, this, [this] { impl_->StartRename(); });
    connect(actMail, &QAction::triggered, this, [this] {
        if (TVekNsk* node = CurrentItemNode(); node && node->CanMail())
            node->Mail();
    });
    connect(actCopy, &QAction::triggered, this, [this] {
        if (TVekNsk* node = CurrentItemNode(); node && node->CanCopy())
            node->Copy();
    });
    connect(actProperties, &QAction::triggered, this, [this] {
        TVekNsk* node = CurrentItemNode();
        if (!node || !node->CanShowProperties())
            return;
        // ShowProperties may rename the item or change its columns.
        node->ShowProperties();
        browser->ReshowList(node); // the item's caption and columns again
    });
    connect(tbbCreateSubVolume, &QToolButton::clicked, this, [this] {
        TVekNsk* volume = CurrentNode();
        // A subvolume can be made only while the list is in a volume and nothing is loading.
        if (KindOf(volume) != NskEntryKind::Volume || Loading())
            return;
        TfrmVekNewSubvolume ask(volume->FullName, engine_.Messages(), this);
        if (ask.exec() != QDialog::Accepted)
            return;
        // NavigateTo is tried first with volume.name; when it fails, the subvolume is added as a
        // node known only here.
        if (!NavigateTo(volume->FullName + "." + ask.Subvolume()))
            impl_->AddSubvolumeNode(ask.Subvolume());
    });
    connect(tbbMyDefault, &QToolButton::clicked, this, [this] {
        NavigateTo(DefaultLocation);
        // ShowPlace runs even when the default location could not be reached, so the side bar
        // matches the list actually shown.
        impl_->ShowPlace(); // also where the place could not be reached
    });
    connect(tbbNeighborhood, &QToolButton::clicked, this, [this] {
        browser->LoadEntry(0, false);
        impl_->ShowPlace();
    });
    connect(chkReadOnly, &QCheckBox::toggled, this, [this](bool on) {
        // Only the read-only bit is flipped here; SetOptions may still change it and others for
        // the Mode.
        SetOptions(on ? static_cast<std::uint8_t>(Options | kNskOpenReadOnly)
                      : static_cast<std::uint8_t>(Options & ~kNskOpenReadOnly));
    });
    connect(cboFileType, &QComboBox::currentIndexChanged, this, [this](int index) {
        // No selection gives -1; otherwise the code stored with the item. An unchanged code
        // reloads nothing.
        const std::int32_t code = index < 0 ? -1 : cboFileType->itemData(index).toInt();
        if (code == FileTypeFilter)
            return;
        FileTypeFilter = code;
        // While hidden, the new filter is only stored and is used by the next load.
        if (isVisible())
            browser->RefreshCurrent();
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOkClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    resize(613, 357);
    // The controls follow the default Options before any tree exists.
    SetOptions(Options);
    // The dialog owns the root; the browser is given a raw pointer to it.
    root_ = std::make_unique<TVekNskMyFiles>(&engine_);
    browser->SetRoot(root_.get());
    // The first list, entry 0, loads while the dialog is being built.
    browser->LoadEntry(0, false);
}

TfrmVekDlgNskOpen::~TfrmVekDlgNskOpen()
{
    // The model is emptied first, so no row still points into the tree while the dialog's members
    // are destroyed.
    browser->Model().Show(nullptr);
}

TVekNsk* TfrmVekDlgNskOpen::CurrentNode() const
{
    return browser->CurrentNode();
}

TVekNsk* TfrmVekDlgNskOpen::CurrentItemNode() const
{
    return browser->CurrentItemNode();
}

bool TfrmVekDlgNskOpen::Loading() const
{
    return browser->Loading();
}

std::string TfrmVekDlgNskOpen::FileName() const
{
    return ToHostText(cboFileName->currentText());
}

void TfrmVekDlgNskOpen::SetOptions(std::uint8_t options)
{
    // AdjustNskOpenOptions may change bits for the Mode, so Options can differ from what was
    // passed.
    Options = AdjustNskOpenOptions(Mode, options);
    const TNskOpenLayout layout = NskOpenLayout(Options);
    chkReadOnly->setVisible(layout.readOnlyVisible);
    {
        // Blocking signals stops toggled from calling SetOptions again from inside SetOptions.
        const QSignalBlocker quiet(chkReadOnly);
        chkReadOnly->setChecked((Options & kNskOpenReadOnly) != 0);
    }
    lblFileType->setVisible(layout.fileTypeVisible);
    cboFileType->setVisible(layout.fileTypeVisible);
    tbbMyDefault->setEnabled(layout.myDefaultEnabled);
    lblFileName->setText(FromHostText(layout.nameLabel));
}

int TfrmVekDlgNskOpen::AddFileType(std::string_view caption, std::int32_t code, bool select)
{
    int index = 0;
    {
        // An entry only added is not chosen: the filter stays as it was.
        const QSignalBlocker quiet(cboFileType);
        // The current index is restored after adding: an item added to an empty box becomes
        // current (0), and restoring puts -1 back, with signals blocked so the filter does not
        // change.
        const int current = cboFileType->currentIndex();
        cboFileType->addItem(FromHostText(caption), code);
        index = cboFileType->count() - 1;
        cboFileType->setCurrentIndex(current);
    }
    if (select) {
        // This fires currentIndexChanged, whose handler already sets FileTypeFilter (and refreshes
        // if shown); the assignment after it also covers an index that was already current.
        cboFileType->setCurrentIndex(index);
        FileTypeFilter = code;
    }
    return index;
}

int TfrmVekDlgNskOpen::Execute(std::string_view initialName)
{
    // The default location is read anew on each Execute, so the side bar and the picture follow
    // it.
    DefaultLocation = GetDefaultLocation(engine_, "");
    LoadNskHistory(*cboFileName, HistoryLabel);
    const TNskOpenTexts texts = NskOpenTexts(Mode);
    setWindowTitle(FromHostText(texts.caption));
    lblLookIn->setText(FromHostText(texts.lookIn));
    lblFileType->setText(FromHostText(texts.fileType));
    cmdOk->setText(FromHostText(texts.okButton));
    // Options are applied again after the texts, since the layout sets the name label's text.
    SetOptions(Options);

    // Whether navigation reaches the initial name or not, the name box still shows it.
    NavigateTo(initialName);
    cboFileName->setEditText(FromHostText(initialName));

    cboFileName->setFocus();
    // The dialog runs modally here, with the name box and HistoryLabel handed to ExecNskDialog;
    // its result is returned as Execute's.
    return ExecNskDialog(*this, *cboFileName, HistoryLabel);
}

bool TfrmVekDlgNskOpen::NavigateTo(std::string_view path)
{
    // CheckNskPath checks each path against the host and may set create; NavigateNskPath moves the
    // list through Impl's TNskNavigator calls.
    return NavigateNskPath(
        path, [this](std::string_view p, bool& create) { return CheckNskPath(engine_, p, create); },
        *impl_);
}

void TfrmVekDlgNskOpen::cmdOkClick()
{
    // OK during a rename only ends the rename, keeping the typed name.
    if (impl_->Editing()) {
        impl_->EndEditing(true);
        return;
    }
    if (Loading())
        return;
    // The dialog is disabled while NskOpenOk runs its checks and boxes, so no second click starts
    // another.
    setEnabled(false);
    const TVekNsk* entry = CurrentNode();
    // The list's place goes in as its kind and full name, or Other and an empty name when there is
    // none.
    const TNskOkResult result = NskOpenOk(
        {Mode, Options, FileName(), KindOf(entry), entry ? entry->FullName : std::string()},
        [this](std::string_view name, NskLevel level) {
            return NskNameExistsEx(engine_, name, level);
        },
        engine_.Messages());
    // The name box always takes the name NskOpenOk gives back, whatever the action.
    cboFileName->setEditText(FromHostText(result.name));
    setEnabled(true);
    switch (result.action) {
    case NskOkAction::Accept:
        accept();
        return;
    case NskOkAction::Navigate:
        NavigateTo(result.name);
        break;
    case NskOkAction::StayOpen:
        break;
    }
    cboFileName->setFocus();
}

void TfrmVekDlgNskOpen::reject()
{
    // Esc or Cancel during a rename only drops the rename.
    if (impl_->Editing()) {
        impl_->EndEditing(false);
        return;
    }
    if (Loading()) {
        // Closed once the list on its way is in; nothing frees the tree under its loader.
        impl_->rejectAfterLoad = true;
        return;
    }
    QDialog::reject();
}

std::optional<std::string> BrowseNskSaveAs(NskEngine& engine, QWidget* owner,
                                           std::string_view initialName,
                                           std::string_view fileTypeCaption, std::int32_t fileCode,
                                           std::uint8_t options)
{
    // The dialog lives on the stack for this one call.
    TfrmVekDlgNskOpen dialog(engine, owner);
    // Mode is set before SetOptions, since AdjustNskOpenOptions adjusts options by Mode.
    dialog.Mode = NskOpenMode::SaveAs;
    dialog.SetOptions(options);
    // The given file type is added and selected, so lists are filtered by fileCode.
    dialog.AddFileType(fileTypeCaption, fileCode, true);
    if (dialog.Execute(initialName) != QDialog::Accepted)
        return std::nullopt;
    // The name in the name box when OK accepted, as host text.
    return dialog.FileName();
}

} // namespace vek::nsk::ui
