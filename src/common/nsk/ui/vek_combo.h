// The NonStop entry combo box: a combo box that knows the kind of value it holds, offers the
// allowed values on its right-click menu, browses through the host program's events (double
// click or the browse button) and checks its text when the user leaves it. What it decides lives
// in VekComboLogic; the widget forwards to it and renders the menu and the button.
#pragma once

#include "common/nsk/entry_combo_logic.h"

#include <QComboBox>
#include <QPointer>
#include <QToolButton>
#include <functional>
#include <memory>

class QMenu;

namespace vek::common::ui {

class TVEKCombo : public QComboBox, private VekComboHost {
    Q_OBJECT

public:
    // A combo box placed on a form starts with the upper limit 32767 and ccoForceEdit; one made
    // in code with 0 and no options.
    enum class Placement { InCode, OnForm };

    explicit TVEKCombo(QWidget* parent = nullptr, Placement placement = Placement::InCode);
    ~TVEKCombo() override;

    TVEKComboType cType() const { return logic_.cType(); }
    void SetcType(TVEKComboType type);
    tONameType cOnameType() const { return logic_.cOnameType(); }
    void SetcOnameType(tONameType kind) { logic_.SetcOnameType(kind); }
    int cULimit() const { return logic_.cULimit(); }
    void SetcULimit(int value);
    int cLLimit() const { return logic_.cLLimit(); }
    void SetcLLimit(int value);
    TVEKComboOptions cOptions() const { return logic_.cOptions(); }
    void SetcOptions(TVEKComboOptions options) { logic_.SetcOptions(options); }
    bool ShowButton() const { return showButton_; }
    void SetShowButton(bool show);
    TVEKCombo* SystemCombo() const { return systemCombo_; }
    void SetSystemCombo(TVEKCombo* combo) { systemCombo_ = combo; }

    // The host program's handlers (OnBrowse, OnValidID, OnLoggedOn, ...).
    TVEKComboEvents& Events() { return logic_.events; }
    // A double-click handler of the host's own; without one a double click browses.
    std::function<void()> OnDblClick;
    // Boxes go to the programs' message boxes unless another service is given; it must outlive
    // the combo box.
    void SetMessageService(MessageService& messages) { logic_.SetMessages(messages); }

    void Browse() { logic_.Browse(); }
    bool Validate(bool silent = false) { return logic_.Validate(silent); }

    QMenu* PopupMenu() const { return menu_; }
    QToolButton* BrowseButton() const { return button_; }
    const VekComboLogic& Logic() const { return logic_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // VekComboHost
    std::string Text() const override;
    void SetText(const std::string& text) override;
    std::vector<std::string> Items() const override;
    void SetItems(const std::vector<std::string>& items) override;
    bool Editable() const override { return isEditable(); }
    std::string SystemText() const override;
    void PopupMenuAtControl() override;

    void RenderMenu();
    void UpdateButton();
    void PlaceButton();
    void DoubleClicked();
    void ItemsChanged();
    void LeaveField();
    void WatchLineEdit();

    std::unique_ptr<MessageService> ownMessages_;
    VekComboLogic logic_;
    QMenu* menu_;
    QPointer<QToolButton> button_;
    QPointer<TVEKCombo> systemCombo_;
    bool showButton_ = false;
    bool settingItems_ = false;
};

} // namespace vek::common::ui
