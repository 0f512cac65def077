// The user window's three personnel pages, each a frame of its own: the employee identification
// with the alternate contact, the address and telephone numbers, and the notes.
#pragma once

#include "client/properties/personnel_record.h"

#include <QWidget>
#include <array>
#include <string>

namespace vek::properties::ui {

class TfraVekPiId : public QWidget {
public:
    explicit TfraVekPiId(QWidget* parent = nullptr);
};

class TfraVekPiAddr : public QWidget {
public:
    explicit TfraVekPiAddr(QWidget* parent = nullptr);
};

class TfraVekPiNotes : public QWidget {
public:
    explicit TfraVekPiNotes(QWidget* parent = nullptr);
};

// Puts each text of the record into its field of the frame its page names.
void PersonnelRecordToFrames(const std::array<std::string, kPersonnelFieldCount>& texts,
                             TfraVekPiId& ident, TfraVekPiAddr& addr, TfraVekPiNotes& notes);

} // namespace vek::properties::ui
