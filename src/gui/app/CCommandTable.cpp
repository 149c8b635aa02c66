#include "CCommandTable.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>

#include "app/StringTable.h"
#include "app/TableText.h"
#include "link/CBatchWorker.h"

namespace nubo {

namespace {

constexpr const char *kIdProperty = "nuboCommandId";

QString Line(int id, int index)
{
    const QString text = TableText(id);
    const QStringList lines = text.split(QLatin1Char('\n'));
    return index < lines.size() ? lines[index] : QString();
}

} // namespace

QString PromptText(int id)
{
    return Line(id, 0);
}

QString TipText(int id)
{
    return Line(id, 1);
}

CCommandTable::CCommandTable(QWidget *window) : QObject(window), m_pWindow(window)
{
    qApp->installEventFilter(this);
}

CCommandTable::~CCommandTable()
{
    qApp->removeEventFilter(this);
}

QAction *CCommandTable::Add(int id, const QString &text, const QKeySequence &shortcut)
{
    // The key named after a tab is the action's shortcut, which the menu shows beside the item and
    // the accessibility interface reports on its own; the item's name is the text before the tab.
    auto *action = new QAction(text.section(QLatin1Char('\t'), 0, 0), m_pWindow);
    SetId(action, id);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        m_pWindow->addAction(action);
    }
    action->setStatusTip(PromptText(id));
    const QString tip = TipText(id);
    if (!tip.isEmpty())
        action->setToolTip(tip);
    connect(action, &QAction::triggered, this, [this, id]() { Execute(id); });
    m_commands[id].action = action;
    return action;
}

QAction *CCommandTable::Add(const CommandRow &row)
{
    const auto known = m_commands.find(row.id);
    if (known != m_commands.end() && known->second.action) {
        m_duplicates.push_back(row.id);
        return nullptr;
    }
    QAction *action = Add(row.id, row.textId ? TableText(row.textId) : QString(), row.shortcut);
    if (row.promptId) {
        action->setStatusTip(PromptText(row.promptId));
        // The tool tip names a tool bar button; a menu item keeps its text as its tip.
        if (row.picture >= 0)
            action->setToolTip(TipText(row.promptId));
    }
    Command &c = m_commands[row.id];
    c.picture = row.picture;
    c.handler = row.action;
    c.rule = row.enabled;
    if (row.checked)
        SetCheckRule(row.id, row.checked);
    return action;
}

int CCommandTable::Picture(int id) const
{
    const auto it = m_commands.find(id);
    return it == m_commands.end() ? -1 : it->second.picture;
}

QAction *CCommandTable::Action(int id) const
{
    const auto it = m_commands.find(id);
    return it == m_commands.end() ? nullptr : it->second.action;
}

void CCommandTable::SetHandler(int id, Handler handler)
{
    Handler &current = m_commands[id].handler;
    if (handler && current) {
        m_duplicates.push_back(id);
        return;
    }
    current = std::move(handler);
}

void CCommandTable::SetRule(int id, Rule rule)
{
    m_commands[id].rule = std::move(rule);
}

void CCommandTable::SetCheckRule(int id, Rule rule)
{
    Command &c = m_commands[id];
    c.checkRule = std::move(rule);
    // Only an action that already exists becomes checkable here, so Add has to come before this
    // call.
    if (c.action)
        c.action->setCheckable(true);
}

bool CCommandTable::IsEnabled(int id) const
{
    return HasHandler(id) && RuleAllows(id);
}

bool CCommandTable::RuleAllows(int id) const
{
    const auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    return !it->second.rule || it->second.rule();
}

bool CCommandTable::HasHandler(int id) const
{
    const auto it = m_commands.find(id);
    return it != m_commands.end() && static_cast<bool>(it->second.handler);
}

bool CCommandTable::Execute(int id)
{
    if (!IsEnabled(id)) {
        // A refusal means the action looked enabled although its rule now says no, so the display
        // is brought up to date at once.
        UpdateAll();
        return false;
    }
    // Copy the handler: it may replace the table's entry while it runs.
    const Handler handler = m_commands[id].handler;
    handler();
    ScheduleUpdate();
    return true;
}

void CCommandTable::UpdateAll()
{
    // The rules read what a printer batch's worker may be changing (what discovery found): they are
    // looked at again once the work is done or waits. Nothing can be chosen meanwhile anyway.
    if (CBatchWorker::Working()) {
        m_bUpdatePending = true;
        CBatchWorker::WhenWorkWaits([this]() { UpdateAll(); });
        return;
    }
    m_bUpdatePending = false;
    if (m_chained)
        m_chained->UpdateAll();
    for (auto &[id, c] : m_commands) {
        if (!c.action)
            continue;
        c.action->setEnabled(IsEnabled(id));
        if (c.checkRule)
            c.action->setChecked(c.checkRule());
    }
    emit updated();
}

void CCommandTable::ScheduleUpdate()
{
    if (m_bUpdatePending)
        return;
    m_bUpdatePending = true;
    // A zero timer fires once the events already queued are handled, so the rules see their
    // outcome.
    QTimer::singleShot(0, this, [this]() {
        if (m_bUpdatePending)
            UpdateAll();
    });
}

void CCommandTable::SetId(QObject *object, int id)
{
    object->setProperty(kIdProperty, id);
    object->setObjectName(QString::number(id));
}

int CCommandTable::IdOf(const QObject *object)
{
    // An object without the property yields an invalid variant, which toInt turns into 0; 0
    // therefore cannot serve as a command id.
    return object ? object->property(kIdProperty).toInt() : 0;
}

bool CCommandTable::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Before the shortcut map is consulted: the key's command must have its current state.
        UpdateAll();
        break;
    case QEvent::Show:
        if (qobject_cast<QMenu *>(watched))
            UpdateAll();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::FocusIn:
    case QEvent::Clipboard:
    case QEvent::WindowActivate:
        ScheduleUpdate();
        break;
    default:
        break;
    }
    // The filter only observes: returning false lets the event go on to its receiver.
    return false;
}

} // namespace nubo
