#pragma once

// What the two overwrite questions of a transfer share: the caption, the message (set before showing),
// a row of answer buttons, and the answer kept in m_nResult, where 3 means stop (also Escape).

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace nubo {

class COverwriteQuestion : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog modally and returns m_nResult.
    int Run();
    // The button with the given id; null for another id.
    QPushButton *Button(int id) const;

    QString m_strMessage;
    int m_nResult;

public slots:
    void reject() override;

protected:
    COverwriteQuestion(const QString &objectName, int messageId, int initialResult, QWidget *parent);

    // Adds an answer button to the row: a click ends the dialog with result.
    QPushButton *AddButton(int id, int stringId, int result);
    void showEvent(QShowEvent *event) override;

    QHBoxLayout *m_pButtonRow = nullptr;

private:
    void Finish(int result);

    QLabel *m_pMessage = nullptr;
    QList<QPair<int, QPushButton *>> m_buttons;
};

} // namespace nubo
