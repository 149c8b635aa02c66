#include "CEntryEditDlg.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/StringIds.h"
#include "app/TableText.h"
#include "controls/FormMetrics.h"

namespace nubo {

namespace {

constexpr int kHighestGroup = 9;

// Problems that no typing can come to accept: the character just typed is taken back at once.
bool RefusedAsTyped(EntryFieldProblem problem)
{
    return problem == EntryFieldProblem::Refused || problem == EntryFieldProblem::Undisplayable ||
           problem == EntryFieldProblem::Control;
}

QString FromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// A label whose text a screen reader reads as its name.
void SetLabel(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

// A label beside a line; its place is kept while it is hidden, so that the dialog does not jump.
QLabel *ValueLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    return label;
}

// A label beside a line shows its text; without one it is hidden, so that a screen reader does not
// stop on an empty label.
void SetHelper(QLabel *label, const QString &text)
{
    SetLabel(label, text);
    label->setVisible(!text.isEmpty());
}

} // namespace

CEntryEditDlg::CEntryEditDlg(int kind, const MEMORYENTRY *entry, QWidget *parent, bool retyped)
    : QDialog(parent), m_builder(kind), m_bChanged(retyped)
{
    setWindowTitle(TableText(kind == DATAKIND_NAME ? IDS_NAME_EDIT_TITLE : IDS_ADDRESS_EDIT_TITLE));
    setAccessibleName(windowTitle());
    setFont(FormFont(QStringLiteral("ＭＳ Ｐゴシック"), 9)); // font face, not a text
    if (entry && entry->bPresent)
        m_builder.Load(*entry);

    auto *layout = new QVBoxLayout(this);
    if (m_builder.KeptWhole()) {
        auto *kept = new QLabel(TableText(IDS_ENTRY_KEPT_WHOLE), this);
        kept->setWordWrap(true);
        kept->setAccessibleName(kept->text());
        layout->addWidget(kept);
    }
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    m_rows.resize(m_builder.FieldCount());
    for (size_t f = 0; f < m_rows.size(); ++f)
        AddField(grid, f);

    auto *groupLabel = new QLabel(TableText(IDS_ENTRY_EDIT_GROUP), this);
    m_pGroup = new QSpinBox(this);
    // A group the printer reported above the digits the lists show is kept as it is, not cut down.
    m_pGroup->setRange(0, std::max<int>(kHighestGroup, m_builder.Group()));
    m_pGroup->setValue(m_builder.Group());
    m_pGroup->setAccessibleName(groupLabel->text());
    groupLabel->setBuddy(m_pGroup);
    const int groupRow = 2 * int(m_rows.size());
    grid->addWidget(groupLabel, groupRow, 0);
    grid->addWidget(m_pGroup, groupRow, 1, Qt::AlignLeft);
    connect(m_pGroup, &QSpinBox::valueChanged, this, [this](int value) {
        m_builder.SetGroup(static_cast<uint16_t>(value));
        m_bChanged = true;
    });
    m_pGroup->setReadOnly(m_builder.KeptWhole());
    layout->addLayout(grid);

    auto *buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(TableText(IDS_BUTTON_OK), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(TableText(IDS_BUTTON_CANCEL), QDialogButtonBox::RejectRole);
    m_pOk->setAccessibleName(m_pOk->text());
    cancel->setAccessibleName(cancel->text());
    m_pOk->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CEntryEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    UpdateOk();
    const FormMetrics dlu(font());
    resize(dlu.MapRect(0, 0, 330, 0).width(), sizeHint().height());
}

void CEntryEditDlg::AddField(QGridLayout *grid, size_t field)
{
    FieldRow &row = m_rows[field];
    auto *label = new QLabel(FromUtf8(EntryFieldLabel(m_builder.Kind(), field)), this);
    row.edit = new QLineEdit(this);
    row.edit->setAccessibleName(label->text());
    label->setBuddy(row.edit);
    row.left = ValueLabel(this);
    row.stored = ValueLabel(this);
    row.note = ValueLabel(this);
    row.note->setStyleSheet(QStringLiteral("color: #a00000"));
    row.note->setWordWrap(true);

    const int line = 2 * int(field);
    grid->addWidget(label, line, 0);
    grid->addWidget(row.edit, line, 1);
    grid->addWidget(row.left, line, 2);
    auto *below = new QHBoxLayout;
    below->addWidget(row.stored);
    below->addWidget(row.note, 1);
    grid->addLayout(below, line + 1, 1, 1, 2);

    row.accepted = FromUtf8(m_builder.Field(field).shown);
    row.edit->setText(row.accepted);
    // A field holding codes that no typing gives back is kept as it is stored: its text could not be
    // changed without turning those codes into the "■" the line shows.
    row.edit->setReadOnly(m_builder.Field(field).kept || m_builder.KeptWhole());
    connect(row.edit, &QLineEdit::textEdited, this,
            [this, field](const QString &text) { OnEdited(field, text); });
    ShowField(field);
}

void CEntryEditDlg::OnEdited(size_t field, const QString &text)
{
    FieldRow &row = m_rows[field];
    const EntryFieldCheck check = CEntryBuilder::CheckField(m_builder.Kind(), field, text.toStdString());
    // A character the printer cannot hold is taken back as it is typed. A field that came with one (an
    // entry read from the printer) takes every edit, so that the character can be deleted.
    if (RefusedAsTyped(check.problem) && !RefusedAsTyped(m_builder.Field(field).problem)) {
        const int cursor = row.edit->cursorPosition() - int(text.size() - row.accepted.size());
        row.edit->setText(row.accepted);
        row.edit->setCursorPosition(std::clamp(cursor, 0, int(row.accepted.size())));
        ShowField(field, FromUtf8(check.Message()));
        return;
    }
    m_builder.SetField(field, text.toStdString());
    m_bChanged = true;
    row.accepted = text;
    ShowField(field);
    UpdateOk();
}

void CEntryEditDlg::ShowField(size_t field, const QString &refusal)
{
    FieldRow &row = m_rows[field];
    const EntryFieldCheck &check = m_builder.Field(field);
    const QString left = TableText(IDS_FIELD_CHARS_LEFT)
                             .replace(QStringLiteral("%1"), QString::number(std::max(0, check.charsLeft)));
    const QString stored = FromUtf8(check.shown);
    const QString note = !refusal.isEmpty() ? refusal
                         : check.kept       ? TableText(IDS_FIELD_KEPT_CODES)
                                            : FromUtf8(check.Message());
    SetHelper(row.left, left);
    SetHelper(row.stored, stored);
    SetHelper(row.note, note);
    // A screen reader reads the line's label as its name, its text as its value, and then what the
    // slot will hold, what is left and what is wrong.
    QStringList description;
    if (!stored.isEmpty())
        description << TableText(IDS_FIELD_STORED_AS).replace(QStringLiteral("%1"), stored);
    description << left;
    if (!note.isEmpty())
        description << note;
    row.edit->setAccessibleDescription(description.join(QLatin1Char(' ')));
}

void CEntryEditDlg::UpdateOk()
{
    m_pOk->setEnabled(!m_builder.FirstProblem() && !m_builder.KeptWhole());
}

void CEntryEditDlg::accept()
{
    // OK with nothing typed changes nothing: the slot keeps its bytes and no undo step is made.
    if (!m_bChanged) {
        reject();
        return;
    }
    if (!m_builder.Build(m_entry))
        return;
    QDialog::accept();
}

} // namespace nubo
