/*
 * Puts the program's questions on screen as modal message boxes and keeps track of which prompter
 * is in use. Ask and AskThree both turn their request into a table of choices, each pairing a Qt
 * button with a caption and an answer, and Show builds the box from that table and translates the
 * clicked button back. The order of a table matters: its first entry becomes the default button
 * and its last the Escape button.
 */
#include "QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "app/StringIds.h"
#include "app/StringTable.h"
#include "app/TableText.h"

namespace nubo {

namespace {

QMessageBox::Icon BoxIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::Information:
        return QMessageBox::Information;
    case PromptIcon::Exclamation:
        return QMessageBox::Warning;
    case PromptIcon::Stop:
        return QMessageBox::Critical;
    case PromptIcon::Question:
        return QMessageBox::Question;
    case PromptIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A button's caption: the table keeps its texts for the program's whole run.
const char *Caption(int id)
{
    return LoadString(id).c_str();
}

QtPrompter g_messageBoxPrompter;
// Not owned: whoever sets a prompter must keep it alive until another one, or nullptr, replaces
// it.
Prompter *g_pPrompter = nullptr;

} // namespace

Prompter &GetPrompter()
{
    return g_pPrompter ? *g_pPrompter : g_messageBoxPrompter;
}

void SetPrompter(Prompter *prompter)
{
    g_pPrompter = prompter;
}

int QtPrompter::Ask(const std::string &text, PromptButtons buttons, PromptIcon icon)
{
    // These tables are static, so the captions are looked up once, on the first call, and the
    // pointers kept; the string table must not move or change its texts afterwards.
    static const Choice ok[] = {{QMessageBox::Ok, Caption(IDS_BUTTON_OK), IDOK}};
    static const Choice okCancel[] = {{QMessageBox::Ok, Caption(IDS_BUTTON_OK), IDOK},
                                      {QMessageBox::Cancel, Caption(IDS_BUTTON_CANCEL), IDCANCEL}};
    static const Choice yesNo[] = {{QMessageBox::Yes, Caption(IDS_BUTTON_YES), IDYES},
                                   {QMessageBox::No, Caption(IDS_BUTTON_NO), IDNO}};
    static const Choice yesNoCancel[] = {{QMessageBox::Yes, Caption(IDS_BUTTON_YES), IDYES},
                                         {QMessageBox::No, Caption(IDS_BUTTON_NO), IDNO},
                                         {QMessageBox::Cancel, Caption(IDS_BUTTON_CANCEL), IDCANCEL}};
    switch (buttons) {
    case PromptButtons::Ok:
        // Ok leaves the switch for the one-button box at the end, which also catches a value
        // outside the enumeration.
        break;
    case PromptButtons::OkCancel:
        return Show(text, okCancel, 2, IDCANCEL, icon);
    case PromptButtons::YesNo:
        return Show(text, yesNo, 2, IDNO, icon);
    case PromptButtons::YesNoCancel:
        return Show(text, yesNoCancel, 3, IDCANCEL, icon);
    }
    return Show(text, ok, 1, IDOK, icon);
}

int QtPrompter::AskThree(const std::string &text, const std::array<std::string, 3> &captions, PromptIcon icon)
{
    // The pointers borrow from captions, which is enough because Show blocks until the box closes
    // and keeps none of them.
    const Choice choices[] = {{QMessageBox::Yes, captions[0].c_str(), IDYES},
                              {QMessageBox::No, captions[1].c_str(), IDNO},
                              {QMessageBox::Cancel, captions[2].c_str(), IDCANCEL}};
    return Show(text, choices, 3, IDCANCEL, icon);
}

// Needs at least one choice, since the last button made is taken for Escape. The answer given for
// escapeAnswer should match the last entry of the table.
int QtPrompter::Show(const std::string &text, const Choice *choices, size_t count, int escapeAnswer,
                     PromptIcon icon)
{
    // m_parent is a QPointer and turns null when its window is destroyed, so the active window
    // then takes over.
    QWidget *parent = m_parent ? m_parent.data() : QApplication::activeWindow();
    QString title = TableText(IDS_APP_NAME);
    if (title.isEmpty())
        title = TableText(IDS_APP_NAME);
    QMessageBox box(BoxIcon(icon), title, QString::fromStdString(text), QMessageBox::NoButton, parent);
    // Without this Qt guesses the format, and a text that looks like HTML would be shown as
    // markup.
    box.setTextFormat(Qt::PlainText);

    QList<QPair<QAbstractButton *, int>> made;
    for (size_t i = 0; i < count; ++i) {
        // The standard button supplies the role, by which the platform's style orders the buttons;
        // its own caption is replaced next.
        QPushButton *b = box.addButton(static_cast<QMessageBox::StandardButton>(choices[i].button));
        b->setText(QString::fromUtf8(choices[i].caption));
        b->setAccessibleName(b->text());
        made.append({b, choices[i].answer});
        if (i == 0)
            box.setDefaultButton(b);
    }
    // Escape closes a box without a cancel button with its only safe answer.
    box.setEscapeButton(made.back().first);
    box.exec();
    // The answer comes from comparing button pointers, not from the result of exec.
    for (const auto &[button, answer] : made) {
        if (box.clickedButton() == button)
            return answer;
    }
    return escapeAnswer;
}

} // namespace nubo
