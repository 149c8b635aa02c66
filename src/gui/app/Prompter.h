#pragma once

// Every question and message of the program goes through one prompter: a text, the buttons and an
// icon in, the button chosen out. The program shows message boxes; tests put a scripted prompter in
// its place.

#include <array>
#include <string>

class QWidget;

namespace nubo {

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptIcon { None, Information, Exclamation, Stop, Question };

// The answers, numbered as the message boxes of the original design return them.
enum PromptAnswer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the text (UTF-8) and returns the chosen answer.
    virtual int Ask(const std::string &text, PromptButtons buttons, PromptIcon icon) = 0;
    // A question with three buttons of its own captions (UTF-8), the first one the default. Returns
    // IDYES, IDNO or IDCANCEL for the first, second and third button; Escape gives IDCANCEL. A prompter
    // without buttons of its own asks it as Yes / No / Cancel.
    virtual int AskThree(const std::string &text, const std::array<std::string, 3> & /*captions*/,
                         PromptIcon icon)
    {
        return Ask(text, PromptButtons::YesNoCancel, icon);
    }

    // Shortcuts for the common forms.
    void Message(const std::string &text, PromptIcon icon = PromptIcon::Exclamation)
    {
        Ask(text, PromptButtons::Ok, icon);
    }
    bool AskYesNo(const std::string &text, PromptIcon icon = PromptIcon::Question)
    {
        return Ask(text, PromptButtons::YesNo, icon) == IDYES;
    }
};

// The prompter in use: the message-box prompter unless a test has put another one in place.
Prompter &GetPrompter();
// Puts a prompter in place (not owned); nullptr goes back to the message-box prompter.
void SetPrompter(Prompter *prompter);

// Puts a prompter in place for the lifetime of this object.
class ScopedPrompter {
public:
    explicit ScopedPrompter(Prompter &prompter) { SetPrompter(&prompter); }
    ~ScopedPrompter() { SetPrompter(nullptr); }
    ScopedPrompter(const ScopedPrompter &) = delete;
    ScopedPrompter &operator=(const ScopedPrompter &) = delete;
};

} // namespace nubo
