#include "CListImportDialog.h"

#include <QBrush>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/StringIds.h"
#include "app/TableText.h"
#include "link/CWaitCursor.h"
#include "model/Cp932Codec.h"

namespace nubo {

namespace {

// The encodings of the choice, in the order of the list.
constexpr ListEncoding kEncodings[] = {ListEncoding::Detect, ListEncoding::Cp932, ListEncoding::Utf8};
// Runs parallel to kEncodings: the list index picks from both, so index 2 shows the UTF-8 name and
// reads as UTF-8. A new encoding needs an entry at the same place in each array.
constexpr int kEncodingNames[] = {IDS_IMPORT_ENCODING_AUTO, IDS_IMPORT_ENCODING_CP932,
                                  IDS_IMPORT_ENCODING_UTF8};

// Replaces "%1" and leaves other markers alone, so CountText can fill "%2" in the same text
// afterwards.
QString Fill(int id, const QString &arg)
{
    return TableText(id).replace(QStringLiteral("%1"), arg);
}

// The column names of the kind: the header line of its lists.
QStringList ColumnNames(int kind)
{
    // The header line is CP932 and is converted before it is split at the commas: "A,B,C" gives
    // three column names.
    return QString::fromStdString(Cp932ToUtf8(ListHeaderLine(kind))).split(QLatin1Char(','));
}

QLabel *ValueLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The accessible name is set along with the text, so a screen reader does not go on reading an
// earlier value after a refresh.
void SetLabel(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

// What a cell says of its text beside it: a lost character or what the column's rule took; empty
// for a cell stored as it was read.
QString CellNote(const ListPreviewField &field)
{
    if (field.loss == FieldLoss::Emptied)
        return TableText(IDS_IMPORT_EMPTIED_CELL);
    if (field.loss == FieldLoss::Cut)
        return TableText(IDS_IMPORT_CUT_CELL);
    return field.substitutedAt.empty() ? QString() : TableText(IDS_IMPORT_REPLACED_CELL);
}

// A cell of the preview; one holding a "■" that stands for a lost character, or one the column's rule
// emptied or cut, is coloured and says so.
QTableWidgetItem *PreviewCell(const ListPreviewField &field)
{
    QString text;
    for (const ListPreviewPiece &piece : PreviewPieces(field))
        text += QString::fromStdString(piece.text);
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (const QString note = CellNote(field); !note.isEmpty()) {
        item->setBackground(QBrush(QColor(255, 214, 214)));
        item->setForeground(QBrush(QColor(160, 0, 0)));
        item->setToolTip(note);
        item->setData(Qt::AccessibleDescriptionRole, note);
    }
    return item;
}

} // namespace

CListImportDialog::CListImportDialog(int kind, ListImportPlan plan, Reread reread, QWidget *parent,
                                     int firstSlot)
    : QDialog(parent), m_nKind(kind), m_nFirstSlot(firstSlot), m_bDetectedUtf8(plan.preview.IsUtf8()),
      m_plan(std::move(plan)), m_reread(std::move(reread))
{
    setWindowTitle(TableText(IDS_IMPORT_CHECK_TITLE));
    setAccessibleName(windowTitle());
    auto *layout = new QVBoxLayout(this);

    auto *facts = new QGridLayout;
    m_pDetected = ValueLabel(this);
    m_pSeparator = ValueLabel(this);
    facts->addWidget(m_pDetected, 0, 0, 1, 2);
    facts->addWidget(m_pSeparator, 1, 0, 1, 2);
    auto *encodingLabel = new QLabel(TableText(IDS_IMPORT_ENCODING_LABEL), this);
    m_pEncoding = new QComboBox(this);
    for (const int id : kEncodingNames)
        m_pEncoding->addItem(TableText(id));
    // Qt names a list box by the entry it shows; the description says what the list is for.
    m_pEncoding->setAccessibleName(TableText(IDS_IMPORT_ENCODING_LABEL));
    m_pEncoding->setAccessibleDescription(TableText(IDS_IMPORT_ENCODING_LABEL));
    encodingLabel->setBuddy(m_pEncoding);
    // A workbook holds its own characters: there is nothing to choose.
    m_pEncoding->setEnabled(!m_plan.spreadsheet && m_reread);
    facts->addWidget(encodingLabel, 2, 0);
    facts->addWidget(m_pEncoding, 2, 1);
    facts->setColumnStretch(1, 1);
    layout->addLayout(facts);

    auto *previewLabel = new QLabel(TableText(IDS_IMPORT_PREVIEW), this);
    m_pTable = new QTableWidget(this);
    m_pTable->setAccessibleName(TableText(IDS_IMPORT_PREVIEW));
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->verticalHeader()->setVisible(false);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    previewLabel->setBuddy(m_pTable);
    layout->addWidget(previewLabel);
    layout->addWidget(m_pTable, 1);

    m_pCount = ValueLabel(this);
    layout->addWidget(m_pCount);

    auto *buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(TableText(IDS_IMPORT_OK), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(TableText(IDS_IMPORT_CANCEL), QDialogButtonBox::RejectRole);
    m_pOk->setAccessibleName(m_pOk->text());
    cancel->setAccessibleName(cancel->text());
    m_pOk->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(m_pEncoding, &QComboBox::currentIndexChanged, this,
            [this](int index) { OnEncodingChosen(index); });
    Refresh();
    resize(760, 460);
}

void CListImportDialog::OnEncodingChosen(int index)
{
    // A combo box reports -1 when it has no current entry; the test also keeps the index within
    // kEncodings.
    if (!m_reread || index < 0 || index >= int(std::size(kEncodings)))
        return;
    {
        const CWaitCursor wait;
        // The old plan is replaced even if this read fails. Refresh then disables OK, and the user
        // can still choose another encoding or cancel.
        m_plan = m_reread(kEncodings[index]);
    }
    Refresh();
}

void CListImportDialog::SetDetected(const QString &name)
{
    m_detectedName = name;
    Refresh();
}

void CListImportDialog::Refresh()
{
    const QString detected =
        m_plan.spreadsheet ? TableText(IDS_IMPORT_SPREADSHEET)
        : !m_detectedName.isEmpty()
            ? m_detectedName
            : TableText(m_bDetectedUtf8 ? IDS_IMPORT_ENCODING_UTF8 : IDS_IMPORT_ENCODING_CP932);
    SetLabel(m_pDetected, Fill(IDS_IMPORT_DETECTED, detected));
    const bool tab = m_plan.preview.Separator() == '\t';
    SetLabel(m_pSeparator, Fill(IDS_IMPORT_SEPARATOR, TableText(tab ? IDS_IMPORT_TAB : IDS_IMPORT_COMMA)));
    m_pSeparator->setVisible(!m_plan.spreadsheet); // a workbook has cells, no separator
    FillTable();
    // A file that can no longer be read (removed or changed since it was chosen) cannot be imported.
    SetLabel(m_pCount, m_plan.ok ? CountText() : TableText(IDS_LIST_READ_FAILED));
    // A text whose every record was left out as blank has nothing to store.
    m_pOk->setEnabled(m_plan.ok && !(m_plan.preview.Rows().empty() && m_plan.preview.Blank() > 0));
}

void CListImportDialog::FillTable()
{
    const QStringList names = ColumnNames(m_nKind);
    const std::vector<ListPreviewRow> &rows = m_plan.preview.Rows();
    m_pTable->clear();
    m_pTable->setColumnCount(int(names.size()) + 1);
    m_pTable->setHorizontalHeaderLabels(QStringList{TableText(IDS_IMPORT_SLOT_COLUMN)} + names);
    m_pTable->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        auto *slot = new QTableWidgetItem(QString::number(m_nFirstSlot + r + 1));
        slot->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_pTable->setItem(r, 0, slot);
        for (int f = 0; f < int(rows[size_t(r)].size()) && f < int(names.size()); ++f)
            m_pTable->setItem(r, f + 1, PreviewCell(rows[size_t(r)][size_t(f)]));
    }
    m_pTable->resizeColumnsToContents();
}

QString CListImportDialog::CountText() const
{
    const QString count = QString::number(m_plan.preview.Rows().size());
    QString text = m_plan.preview.Dropped() == 0
                       ? Fill(IDS_IMPORT_COUNT, count)
                       : Fill(IDS_IMPORT_COUNT_DROPPED, count)
                             .replace(QStringLiteral("%2"), QString::number(m_plan.preview.Dropped()));
    if (m_plan.preview.Replaced() > 0)
        text += QLatin1Char(' ') + Fill(IDS_IMPORT_REPLACED, QString::number(m_plan.preview.Replaced()));
    if (m_plan.preview.Lost() > 0)
        text += QLatin1Char(' ') + Fill(IDS_IMPORT_LOST, QString::number(m_plan.preview.Lost()));
    if (m_plan.preview.Blank() > 0)
        text += QLatin1Char(' ') + Fill(IDS_IMPORT_BLANK, QString::number(m_plan.preview.Blank()));
    return text;
}

} // namespace nubo
