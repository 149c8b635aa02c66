/*
 * Asks for a character, a font family, bold and all sizes, and hands the answer to a callback
 * while the dialog is still open. The constructor builds the widgets and fills them from a preset
 * request. OK reads them back into a new request and passes it to the callback; a returned problem
 * is shown and the dialog stays, otherwise it closes. Cancel closes it without calling the
 * callback.
 */
#include "CCharacterDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

#include "app/Prompter.h"
#include "app/StringIds.h"
#include "app/TableText.h"
#include "controls/FormMetrics.h"
#include "glyph/CharacterFont.h"

namespace nubo {

CCharacterDialog::CCharacterDialog(const std::vector<FontFamily> &families, const CharacterRequest &preset,
                                   Apply apply, QWidget *parent)
    : QDialog(parent), m_apply(std::move(apply))
{
    setWindowTitle(TableText(IDS_CHARACTER_TITLE));
    setFont(FormFont(QStringLiteral("ＭＳ Ｐゴシック"), 9)); // font face, not a text

    auto *characterLabel = new QLabel(TableText(IDS_CHARACTER_LABEL), this);
    m_pCharacter = new QLineEdit(this);
    m_pCharacter->setAccessibleName(TableText(IDS_CHARACTER));
    characterLabel->setBuddy(m_pCharacter);

    auto *fontLabel = new QLabel(TableText(IDS_CHARACTER_FONT_LABEL), this);
    m_pFonts = new QListWidget(this);
    m_pFonts->setAccessibleName(TableText(IDS_CHARACTER_FONT));
    for (const FontFamily &family : families) {
        // Constructing the item with the list as parent appends it and gives the list ownership.
        // The shown name is the row's text, and the font's own name travels in the user role so
        // that Preset can match either.
        auto *item = new QListWidgetItem(QString::fromStdString(family.shown), m_pFonts);
        item->setData(Qt::UserRole, QString::fromStdString(family.name));
    }
    fontLabel->setBuddy(m_pFonts);

    m_pBold = new QCheckBox(TableText(IDS_CHARACTER_BOLD), this);
    m_pAllSizes = new QCheckBox(TableText(IDS_CHARACTER_ALL_SIZES), this);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(TableText(IDS_BUTTON_OK), QDialogButtonBox::AcceptRole);
    buttons->addButton(TableText(IDS_BUTTON_CANCEL), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCharacterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QGridLayout(this);
    layout->addWidget(characterLabel, 0, 0);
    layout->addWidget(m_pCharacter, 0, 1);
    layout->addWidget(fontLabel, 1, 0, Qt::AlignTop);
    layout->addWidget(m_pFonts, 1, 1);
    layout->addWidget(m_pBold, 2, 1);
    layout->addWidget(m_pAllSizes, 3, 1);
    layout->addWidget(buttons, 4, 0, 1, 2);

    // Comes after the family loop, because Preset selects among the rows already in the list.
    Preset(preset);
    m_pCharacter->setFocus();
}

std::vector<FontFamily> CCharacterDialog::OfferedFamilies(std::vector<FontFamily> installed)
{
    const auto form = std::find_if(installed.begin(), installed.end(),
                                   [](const FontFamily &f) { return f.name == kDefaultCharacterFamily; });
    // Rotating moves just the default family to the front and keeps the order of the rest: A, B,
    // F, C with F as default becomes F, A, B, C. Without it the list is returned unchanged.
    if (form != installed.end())
        std::rotate(installed.begin(), form, form + 1);
    return installed;
}

void CCharacterDialog::Preset(const CharacterRequest &preset)
{
    m_pCharacter->setText(QString::fromStdString(preset.choice.text));
    m_pCharacter->selectAll();
    // The family is found by the name shown or the font's own name.
    const QString family = QString::fromStdString(preset.choice.family);
    QListWidgetItem *named = nullptr;
    // An empty family skips the search, and the first matching row ends it.
    for (int row = 0; !family.isEmpty() && !named && row < m_pFonts->count(); ++row) {
        QListWidgetItem *item = m_pFonts->item(row);
        if (item->text() == family || item->data(Qt::UserRole).toString() == family)
            named = item;
    }
    // With no match the first row is selected, so a request lacks a family only if the list has no
    // current row.
    if (named)
        m_pFonts->setCurrentItem(named);
    else if (m_pFonts->count() > 0)
        m_pFonts->setCurrentRow(0);
    m_pBold->setChecked(preset.choice.bold);
    m_pAllSizes->setChecked(preset.allSizes);
}

CharacterRequest CCharacterDialog::Request() const
{
    CharacterRequest request;
    request.choice.text = m_pCharacter->text().toStdString();
    // The family goes out as the shown name, which Preset also accepts, so a request can serve as
    // the next preset.
    if (const QListWidgetItem *font = m_pFonts->currentItem())
        request.choice.family = font->text().toStdString();
    request.choice.bold = m_pBold->isChecked();
    request.allSizes = m_pAllSizes->isChecked();
    return request;
}

void CCharacterDialog::accept()
{
    // An empty callback counts as success.
    const std::optional<std::string> problem = m_apply ? m_apply(Request()) : std::nullopt;
    if (problem) {
        GetPrompter().Message(*problem, PromptIcon::Exclamation);
        m_pCharacter->setFocus();
        m_pCharacter->selectAll();
        // Returning before QDialog::accept keeps the dialog open with its entries intact; the
        // selected text is replaced by the next typing.
        return;
    }
    QDialog::accept();
}

} // namespace nubo
