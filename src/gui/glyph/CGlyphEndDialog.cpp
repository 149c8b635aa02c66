/*
 * Asks a yes/no question about a reading in a small dialog of fixed size. The constructor lays out
 * the controls, and SetReading() fills in the label; the answer is the dialog's result, accepted
 * for yes and rejected for no.
 */
#include "CGlyphEndDialog.h"

#include <QLabel>
#include <QPushButton>

#include "app/CCommandTable.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/TableText.h"
#include "controls/FormMetrics.h"
#include "model/Cp932Codec.h"

namespace nubo {

namespace {

constexpr int kResourceId = 209;

} // namespace

CGlyphEndDialog::CGlyphEndDialog(QWidget *parent) : QDialog(parent)
{
    CCommandTable::SetId(this, kResourceId);
    setWindowTitle(TableText(IDS_READING_END_TITLE));
    setFont(FormFont(QStringLiteral("ＭＳ Ｐゴシック"), 9)); // font face, not a text
    // Taken after setFont(), because the layout units are scaled by the dialog's font.
    const FormMetrics dlu(font());
    setFixedSize(dlu.MapRect(0, 0, 187, 58).size());

    m_pReading = new QLabel(TableText(IDS_READING_END_LABEL), this);
    CCommandTable::SetId(m_pReading, 1059);
    m_pReading->setGeometry(dlu.MapRect(7, 7, 173, 10));
    auto *question = new QLabel(TableText(IDS_READING_END_QUESTION), this);
    question->setGeometry(dlu.MapRect(7, 21, 173, 10));

    auto *yes = new QPushButton(TableText(IDS_BUTTON_YES), this);
    CCommandTable::SetId(yes, 1);
    yes->setDefault(true);
    // The buttons sit symmetrically: yes starts at 37, and no ends at 100 + 50 = 150, leaving 37
    // of 187.
    yes->setGeometry(dlu.MapRect(37, 38, 50, 14));
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    auto *no = new QPushButton(TableText(IDS_BUTTON_NO), this);
    CCommandTable::SetId(no, 2);
    no->setGeometry(dlu.MapRect(100, 38, 50, 14));
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps the code page 932 bytes unchanged and converts only the shown text.
void CGlyphEndDialog::SetReading(const std::string &cp932)
{
    m_strReading = cp932;
    const std::string text = FormatString(IDS_READING_TEXT, {Cp932ToUtf8(cp932)});
    m_pReading->setText(QString::fromStdString(text));
    m_pReading->setAccessibleName(m_pReading->text());
}

} // namespace nubo
