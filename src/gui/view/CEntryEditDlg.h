#pragma once

// The editing of one address or name entry: one labelled line a field and the entry's group, by the
// rules a list import applies to each column (lists/CEntryBuilder.h). Each line shows beside it what
// the slot will hold and how many characters are left. A character the printer cannot hold is refused
// as it is typed, with the reason beside the line; a field that breaks its column's rule keeps OK
// disabled and says why. OK builds the entry; the pane that opened the dialog stores it.

#include <QDialog>

#include <vector>

#include "lists/CEntryBuilder.h"
#include "model/MemoryImage.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace nubo {

class CEntryEditDlg : public QDialog {
public:
    // kind is DATAKIND_ADDRESS or DATAKIND_NAME; entry is the slot's entry, or null (or an empty
    // entry) for an empty slot, where the dialog makes a new entry.
    // retyped: entry holds what the user typed before (the dialog brought back after the printer did
    // not take it), so OK stores it even when nothing is typed again.
    CEntryEditDlg(int kind, const MEMORYENTRY *entry, QWidget *parent = nullptr, bool retyped = false);

    // The entry built when OK was pressed (empty before).
    const MEMORYENTRY &Entry() const { return m_entry; }

    void accept() override;

private:
    struct FieldRow {
        QLineEdit *edit = nullptr;
        QLabel *stored = nullptr; // the text as the slot will hold it
        QLabel *left = nullptr;   // the characters left
        QLabel *note = nullptr;   // why the field cannot be stored, or why a character was refused
        QString accepted;         // the text last taken into the builder
    };

    void AddField(QGridLayout *grid, size_t field);
    void OnEdited(size_t field, const QString &text);
    void ShowField(size_t field, const QString &refusal = QString());
    void UpdateOk();

    CEntryBuilder m_builder;
    std::vector<FieldRow> m_rows;
    QSpinBox *m_pGroup = nullptr;
    QPushButton *m_pOk = nullptr;
    MEMORYENTRY m_entry;
    bool m_bChanged = false; // a field was typed or the group changed
};

} // namespace nubo
