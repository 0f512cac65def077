// An editable combo box that remembers what its user typed, across runs, in a history file below
// the windows' data folder (the folder FORM.ctx is kept in). The window that owns it decides when
// to load (when it is shown), add (when the user confirms a text) and save (when it closes).
#pragma once

#include "common/window/history_list.h"

#include <QComboBox>
#include <QString>
#include <cstdint>
#include <filesystem>

namespace vek::common::ui {

class TVekCtxComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TVekCtxComboBox(QWidget* parent = nullptr);

    // Folder of the history file below the data folder; "nskCache" unless set.
    QString ctxLocation() const { return location_; }
    void SetCtxLocation(const QString& location) { location_ = location; }
    // Most entries kept; 0 means no limit.
    std::uint16_t ctxMaxEntries() const { return history_.MaxEntries(); }
    void SetCtxMaxEntries(std::uint16_t maxEntries) { history_.SetMaxEntries(maxEntries); }
    // Name of the history file without ".ctx"; the object name unless set.
    QString ctxLabel() const;
    void SetCtxLabel(const QString& label) { label_ = label; }

    // Renames the box: a blank location becomes "nskCache", and a label that is empty or was
    // the old name becomes the new name.
    void SetName(const QString& name);

    // Replaces the items by the history file's lines (a missing or unreadable file leaves them)
    // and keeps fewer than ctxMaxEntries, so the next entry fits. The typed text stays.
    void LoadHistory();
    // Writes the items to the history file; failures are ignored (the history is a convenience).
    void SaveHistory();
    // Adds the typed text as the newest item unless an item already is that text, letter case
    // aside; at the limit the oldest item goes.
    void AddHistoryEntry();

    std::filesystem::path HistoryFile() const;

private:
    void TakeItems();
    void ShowItems();

    QString location_;
    QString label_;
    HistoryList history_;
};

} // namespace vek::common::ui
