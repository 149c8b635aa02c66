#pragma once

// The commands of a window: each id has one action (menu item, toolbar button, shortcut), one handler
// and one enabling rule. The rules run when a menu opens, before a shortcut is looked up and when the
// program falls idle after input, so menus, toolbar and keys always agree; a command whose rule says
// no is never executed.

#include <QAction>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

#include "CommandRow.h"

namespace nubo {

class CCommandTable : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using Rule = std::function<bool()>;

    // The table watches input to the given window (and its dialogs) to run the rules.
    explicit CCommandTable(QWidget *window);
    ~CCommandTable() override;

    // Creates the action of a command. text is the menu text; a part after a tab names the key,
    // which is given as shortcut: the action's text is the part before the tab, and the menu shows
    // the shortcut beside it. The status prompt and tool tip come from the string with the id.
    QAction *Add(int id, const QString &text, const QKeySequence &shortcut = {});
    // Creates the action of a row with its text, key, prompt, rule, action and check mark. A second
    // row for an id is refused like a second handler: the first stays and nullptr is returned.
    QAction *Add(const CommandRow &row);
    QAction *Action(int id) const;
    // The row's picture in the tool bar's strip (-1: none).
    int Picture(int id) const;
    bool Contains(int id) const { return m_commands.count(id) != 0; }

    // Gives a command its handler (null: takes it away). A command has one handler: a second one is
    // refused, the first stays, and the id is listed in DuplicateIds, which the start-up test of the
    // window checks.
    void SetHandler(int id, Handler handler);
    const std::vector<int> &DuplicateIds() const { return m_duplicates; }
    // Without a rule a command is enabled.
    void SetRule(int id, Rule rule);
    // A check mark shown while the rule holds (makes the action checkable).
    void SetCheckRule(int id, Rule rule);

    // Whether the command can run now: it has a handler and its rule allows it.
    bool IsEnabled(int id) const;
    // The rule's answer alone (true without a rule), whether or not a handler is set yet.
    bool RuleAllows(int id) const;
    bool HasHandler(int id) const;
    // Runs the rule and, when it allows, the handler; true when the handler ran.
    bool Execute(int id);

    // Runs every rule now and updates the actions; then tells listeners (status bar panes).
    void UpdateAll();
    // Another table updated together with this one (a dialog's own commands), or nullptr.
    void SetChainedTable(CCommandTable *table) { m_chained = table; }

    // Marks an action or widget with the command or control id it stands for, which IdOf reads
    // back. The object name carries the same number, by which tests find the widget.
    static void SetId(QObject *object, int id);
    // The id of a command action or a marked widget, or 0.
    static int IdOf(const QObject *object);

signals:
    void updated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Command {
        QAction *action = nullptr;
        Handler handler;
        Rule rule;
        Rule checkRule;
        int picture = -1;
    };
    void ScheduleUpdate();

    QWidget *m_pWindow;
    std::map<int, Command> m_commands;
    std::vector<int> m_duplicates;
    QPointer<CCommandTable> m_chained;
    bool m_bUpdatePending = false;
};

// The first and second line of the string with this id (status prompt and tool tip); empty when the
// id has no string.
QString PromptText(int id);
QString TipText(int id);

} // namespace nubo
