// The NonStop entry combo box; see vek_combo.h.
#include "common/nsk/ui/vek_combo.h"

#include "common/window/ui/image_library.h"
#include "common/window/ui/qt_message_service.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>

namespace vek::common::ui {

namespace {

constexpr int kFormUpperLimit = 32767;
constexpr QPoint kMenuAtControl{10, 10};

// A combo box that is taking the focus back after an invalid text: the field it leaves does not
// check its own text meanwhile, so two invalid fields never pass the focus to and fro.
QPointer<TVEKCombo> gRefocusing;

QString FromText(const std::string& text)
{
    return QString::fromStdString(text);
}

// Menu captions are plain text: an '&' of a value is no accelerator mark.
QString MenuCaption(const std::string& caption)
{
    return FromText(caption).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The prompt heads the menu in the menu's own text colour: it is read, not clicked.
QWidgetAction* PromptAction(QMenu& menu, const QString& caption)
{
    auto* label = new QLabel(caption);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; padding: 4px 12px; }"));
    auto* action = new QWidgetAction(&menu);
    action->setText(caption);
    action->setDefaultWidget(label);
    return action;
}

} // namespace

TVEKCombo::TVEKCombo(QWidget* parent, Placement placement)
    : QComboBox(parent), ownMessages_(std::make_unique<QtMessageService>()),
      logic_(*this, *ownMessages_), menu_(new QMenu(this))
{
    // The standard combo box takes typed text and never turns it into an item of its own.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    if (placement == Placement::OnForm) {
        logic_.SetcULimit(kFormUpperLimit);
        logic_.SetcOptions(ccoForceEdit);
    }
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    logic_.SetDateFormat({format.toStdString(), [format](const std::string& text) {
                              return QDate::fromString(FromText(text), format).isValid();
                          }});
    QAbstractItemModel* items = model();
    connect(items, &QAbstractItemModel::rowsInserted, this, &TVEKCombo::ItemsChanged);
    connect(items, &QAbstractItemModel::rowsRemoved, this, &TVEKCombo::ItemsChanged);
    connect(items, &QAbstractItemModel::modelReset, this, &TVEKCombo::ItemsChanged);
    connect(items, &QAbstractItemModel::dataChanged, this, &TVEKCombo::ItemsChanged);
    WatchLineEdit();
}

TVEKCombo::~TVEKCombo()
{
    delete button_.data(); // a sibling: its parent would keep it
}

void TVEKCombo::SetcType(TVEKComboType type)
{
    logic_.SetcType(type);
    RenderMenu();
    UpdateButton();
}

void TVEKCombo::SetcULimit(int value)
{
    logic_.SetcULimit(value);
    RenderMenu();
}

void TVEKCombo::SetcLLimit(int value)
{
    logic_.SetcLLimit(value);
    RenderMenu();
}

void TVEKCombo::SetShowButton(bool show)
{
    showButton_ = show;
    UpdateButton();
}

std::string TVEKCombo::Text() const
{
    return currentText().toStdString();
}

void TVEKCombo::SetText(const std::string& text)
{
    if (isEditable())
        setEditText(FromText(text));
    else
        setCurrentIndex(findText(FromText(text)));
}

std::vector<std::string> TVEKCombo::Items() const
{
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i)
        items.push_back(itemText(i).toStdString());
    return items;
}

void TVEKCombo::SetItems(const std::vector<std::string>& items)
{
    // Filling the list must not pick an item as the text.
    const QString text = currentText();
    settingItems_ = true;
    clear();
    for (const std::string& item : items)
        addItem(FromText(item));
    settingItems_ = false;
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(-1);
}

std::string TVEKCombo::SystemText() const
{
    return systemCombo_ ? systemCombo_->currentText().toStdString() : std::string();
}

void TVEKCombo::PopupMenuAtControl()
{
    menu_->popup(mapToGlobal(kMenuAtControl));
}

void TVEKCombo::ItemsChanged()
{
    if (settingItems_ || cType() != cctEnum)
        return;
    logic_.RebuildMenu();
    RenderMenu();
}

void TVEKCombo::RenderMenu()
{
    menu_->clear();
    const std::vector<ComboMenuLine>& lines = logic_.Menu();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ComboMenuRole role = lines[i].role;
        if (role == ComboMenuRole::Separator) {
            menu_->addSeparator();
            continue;
        }
        if (role == ComboMenuRole::Prompt) {
            menu_->addAction(PromptAction(*menu_, FromText(lines[i].caption)));
            continue;
        }
        QAction* action = menu_->addAction(MenuCaption(lines[i].caption));
        action->setEnabled(role != ComboMenuRole::Inert);
        connect(action, &QAction::triggered, this, [this, i] { logic_.ClickMenuLine(i); });
    }
}

void TVEKCombo::UpdateButton()
{
    const std::string_view picture = logic_.ButtonPicture();
    QWidget* owner = parentWidget();
    if (!showButton_ || picture.empty() || owner == nullptr) {
        if (button_)
            button_->hide();
        return;
    }
    if (!button_) {
        button_ = new QToolButton(owner);
        button_->setToolTip(tr("Browse"));
        // Like a speed button it takes no focus, so a click browses without leaving the field.
        button_->setFocusPolicy(Qt::NoFocus);
        connect(button_, &QToolButton::clicked, this, [this] { logic_.Browse(); });
    } else if (button_->parentWidget() != owner) {
        button_->setParent(owner);
    }
    button_->setIcon(QIcon(LoadPicture(picture)));
    button_->setIconSize(QSize(16, 16));
    button_->setEnabled(isEnabled());
    PlaceButton();
    button_->setVisible(!isHidden());
}

void TVEKCombo::PlaceButton()
{
    if (button_ && button_->parentWidget() == parentWidget())
        button_->setGeometry(x() + width(), y(), height(), height());
}

void TVEKCombo::DoubleClicked()
{
    if (OnDblClick)
        OnDblClick();
    else
        logic_.Browse();
}

void TVEKCombo::WatchLineEdit()
{
    if (QLineEdit* edit = lineEdit()) {
        edit->installEventFilter(this);
        // Its right click opens the combo box's menu rather than the edit's own.
        edit->setContextMenuPolicy(Qt::NoContextMenu);
    }
}

bool TVEKCombo::event(QEvent* event)
{
    const bool result = QComboBox::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        PlaceButton();
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ParentChange:
        UpdateButton();
        break;
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
        WatchLineEdit();
        break;
    default:
        break;
    }
    return result;
}

bool TVEKCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonDblClick) {
        DoubleClicked();
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void TVEKCombo::contextMenuEvent(QContextMenuEvent* event)
{
    menu_->popup(event->globalPos());
    event->accept();
}

void TVEKCombo::mouseDoubleClickEvent(QMouseEvent* event)
{
    DoubleClicked();
    event->accept();
}

void TVEKCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // A menu, the list or another window taking the focus is no leaving of the field.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (gRefocusing && gRefocusing != this)
        return;
    const QWidget* next = QApplication::focusWidget();
    if (next != nullptr && next->objectName() == QLatin1String("CancelBtn"))
        return;
    // Checked once the focus has settled: a box shown from inside a focus change would start
    // another one.
    QTimer::singleShot(0, this, &TVEKCombo::LeaveField);
}

void TVEKCombo::LeaveField()
{
    if (!isVisible() || hasFocus())
        return;
    if (logic_.KeepFocusOnLeave()) {
        gRefocusing = this;
        setFocus(Qt::OtherFocusReason);
        gRefocusing = nullptr;
    }
}

void TVEKCombo::keyPressEvent(QKeyEvent* event)
{
    const bool arrow = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    if (arrow && (cOptions() & ccoForceEdit) && !logic_.Validate(false)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TVEKCombo::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && button_)
        button_->setEnabled(isEnabled());
}

} // namespace vek::common::ui
