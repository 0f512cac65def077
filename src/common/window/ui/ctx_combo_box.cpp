// The history combo box; see ctx_combo_box.h.
#include "common/window/ui/ctx_combo_box.h"

#include "common/window/form_placement.h"
#include "common/window/ui/ctx_form.h"

namespace vek::common::ui {

TVekCtxComboBox::TVekCtxComboBox(QWidget* parent)
    : QComboBox(parent), location_(QString::fromLatin1(kDefaultCtxLocation))
{
    setEditable(true);
    // Entries are added when the owning window confirms a text, not on every Return.
    setInsertPolicy(QComboBox::NoInsert);
}

QString TVekCtxComboBox::ctxLabel() const
{
    // The fallback is read on each call, so a box never given a label follows later renames.
    return label_.isEmpty() ? objectName() : label_;
}

void TVekCtxComboBox::SetName(const QString& name)
{
    // A location emptied through SetCtxLocation gets the default back here, so the history file
    // keeps a folder.
    if (location_.trimmed().isEmpty())
        location_ = QString::fromLatin1(kDefaultCtxLocation);
    // A label still equal to the old name counts as never set and follows the rename; a label set
    // apart from it is kept.
    if (label_.isEmpty() || label_ == objectName())
        label_ = name;
    setObjectName(name);
}

std::filesystem::path TVekCtxComboBox::HistoryFile() const
{
    return HistoryFilePath(CtxDataFolder(), location_.toStdString(), ctxLabel().toStdString());
}

// Copies the shown items into history_ first, so Load, Save and Add work from what the box shows
// now, including items changed by code.
void TVekCtxComboBox::TakeItems()
{
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i)
        items.push_back(itemText(i).toStdString());
    history_.SetEntries(std::move(items));
}

void TVekCtxComboBox::ShowItems()
{
    // clear() wipes the edit text as well, so it is saved here and put back after the new items.
    const QString typed = currentText();
    QStringList items;
    for (const auto& entry : history_.Entries())
        items.push_back(QString::fromStdString(entry));
    clear();
    addItems(items);
    setEditText(typed);
}

void TVekCtxComboBox::LoadHistory()
{
    TakeItems();
    history_.Load(HistoryFile());
    ShowItems();
}

void TVekCtxComboBox::SaveHistory()
{
    TakeItems();
    history_.Save(HistoryFile());
}

void TVekCtxComboBox::AddHistoryEntry()
{
    TakeItems();
    // Redraws only when Add reports a change; on a duplicate the list and the typed text stay as
    // they are.
    if (history_.Add(currentText().toStdString()))
        ShowItems();
}

} // namespace vek::common::ui
