/*
 * Takes a typed reading through conversion to code page 932, a length check, the reading rules and
 * a confirmation, and stores it only when all of them pass. Each refusal returns before the base
 * class's accept, so the dialog stays open with the text still in the edit. The confirmation is a
 * replaceable function that starts out as the modal question dialog.
 */
#include "CInputHiraDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "CGlyphEndDialog.h"
#include "Cp932LimitValidator.h"
#include "app/CCommandTable.h"
#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/TableText.h"
#include "controls/FormMetrics.h"
#include "glyph/ReadingRules.h"
#include "model/Cp932Codec.h"

namespace nubo {

namespace {

constexpr int kResourceId = 208;
constexpr int kEditId = 1056;

bool AskEndDialog(QWidget *parent, const std::string &reading)
{
    CGlyphEndDialog dialog(parent);
    dialog.SetReading(reading);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

CInputHiraDialog::CInputHiraDialog(QWidget *parent) : QDialog(parent), m_confirm(AskEndDialog)
{
    CCommandTable::SetId(this, kResourceId);
    setWindowTitle(TableText(IDS_READING_INPUT_TITLE));
    // Set before the metrics are built from font(), since every position and size below is
    // computed through them.
    setFont(FormFont(QStringLiteral("ＭＳ Ｐゴシック"), 9)); // font face, not a text
    const FormMetrics dlu(font());
    setFixedSize(dlu.MapRect(0, 0, 207, 51).size());

    auto *prompt = new QLabel(TableText(IDS_READING_INPUT_PROMPT), this);
    prompt->setGeometry(dlu.MapRect(7, 7, 69, 16));

    m_pEdit = new QLineEdit(this);
    CCommandTable::SetId(m_pEdit, kEditId);
    m_pEdit->setAccessibleName(TableText(IDS_READING));
    m_pEdit->setGeometry(dlu.MapRect(79, 8, 120, 14));
    m_pEdit->setValidator(new Cp932LimitValidator(kReadingMaxBytes, m_pEdit));
    prompt->setBuddy(m_pEdit);

    auto *ok = new QPushButton(TableText(IDS_BUTTON_OK), this);
    CCommandTable::SetId(ok, 1);
    ok->setDefault(true);
    ok->setGeometry(dlu.MapRect(45, 30, 50, 14));
    connect(ok, &QPushButton::clicked, this, &CInputHiraDialog::accept);
    auto *cancel = new QPushButton(TableText(IDS_BUTTON_CANCEL), this);
    CCommandTable::SetId(cancel, 2);
    cancel->setGeometry(dlu.MapRect(111, 30, 50, 14));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Sets the stored reading as well as the edit, so after a cancel Reading() still returns this
// preset and not what was typed.
void CInputHiraDialog::SetReading(const std::string &cp932)
{
    m_strReading = cp932;
    m_pEdit->setText(QString::fromStdString(Cp932ToUtf8(cp932)));
}

void CInputHiraDialog::Refuse(int stringId)
{
    GetPrompter().Message(LoadString(stringId), PromptIcon::Exclamation);
    m_pEdit->setFocus();
    // With everything selected, the next key typed replaces the refused text.
    m_pEdit->selectAll();
}

void CInputHiraDialog::accept()
{
    // Characters without a code page 932 form become '?', which the hiragana check refuses.
    const std::string reading = Utf8ToCp932(m_pEdit->text().toStdString(), "?").bytes;
    // The edit's validator limits typing only; text set by the program passes it by, so the length
    // is checked again here.
    if (reading.size() > kReadingMaxBytes) {
        // The limit is in bytes but the message counts full-width characters of two bytes each: a
        // limit of 32 is shown as 16.
        GetPrompter().Message(FormatString(IDS_READING_TOO_LONG, {std::to_string(kReadingMaxBytes / 2)}),
                              PromptIcon::Exclamation);
        m_pEdit->setFocus();
        m_pEdit->selectAll();
        return;
    }
    switch (CheckReading(reading)) {
    case ReadingProblem::NotHiragana:
        Refuse(IDS_NOT_HIRAGANA);
        return;
    case ReadingProblem::BadFirstChar:
        Refuse(IDS_BAD_FIRST_CHAR);
        return;
    case ReadingProblem::None:
        break;
    }
    // Declining returns to the edit with the stored reading unchanged; an empty function skips the
    // question.
    if (m_confirm && !m_confirm(this, reading))
        return;
    // Stored before the base class ends the dialog, so that whoever reacts to its end already
    // reads the new value.
    m_strReading = reading;
    QDialog::accept();
}

} // namespace nubo
