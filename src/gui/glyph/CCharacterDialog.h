#pragma once

// "文字から作成": asks for the character a glyph is drawn from: the character itself ("文字"), the font
// ("書体", the installed Japanese fonts with the form font first), "太字", and "全サイズ" (every size
// the chosen model offers, not only the one being edited). OK hands the request to the editor, which
// draws it or answers with the program's message; after a message the dialog stays open with the
// focus in the character field, and nothing was drawn.

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "glyph/CharacterFont.h"
#include "glyph/GlyphFromCharacter.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

namespace nubo {

struct CharacterRequest {
    CharacterChoice choice;
    bool allSizes = false;
};

class CCharacterDialog : public QDialog {
    Q_OBJECT
public:
    // Draws the request; the program's message when it cannot be drawn.
    using Apply = std::function<std::optional<std::string>(const CharacterRequest &request)>;

    // families: the fonts offered, in order. preset: the request shown at first (the last one used).
    CCharacterDialog(const std::vector<FontFamily> &families, const CharacterRequest &preset, Apply apply,
                     QWidget *parent = nullptr);

    // The fonts to offer (each shown by its Japanese name where it has one): the form font first when
    // it is installed, then the others in their order.
    static std::vector<FontFamily> OfferedFamilies(std::vector<FontFamily> installed);

    // The request as the controls show it now.
    CharacterRequest Request() const;

    QLineEdit *CharacterEdit() const { return m_pCharacter; }
    QListWidget *FontList() const { return m_pFonts; }
    QCheckBox *BoldBox() const { return m_pBold; }
    QCheckBox *AllSizesBox() const { return m_pAllSizes; }

    // Draws the request; ends the dialog only when that worked.
    void accept() override;

private:
    void Preset(const CharacterRequest &preset);

    Apply m_apply;
    QLineEdit *m_pCharacter = nullptr;
    QListWidget *m_pFonts = nullptr;
    QCheckBox *m_pBold = nullptr;
    QCheckBox *m_pAllSizes = nullptr;
};

} // namespace nubo
