#pragma once

// Asked for each used name slot of a multi-slot transfer: name entries are never overwritten, so the
// only answers are "OK" (skip this slot, m_nResult 2, the default) and "ｷｬﾝｾﾙ" (stop, 3, also Escape).

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace nubo {

class COverwriteDlg1 : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMessageId = 1004;

    explicit COverwriteDlg1(QWidget *parent = nullptr);

    // Shows the dialog modally and returns m_nResult.
    int Run();
    // The button with the given id (4 OK, 2 ｷｬﾝｾﾙ); null for another id.
    QPushButton *Button(int id) const;

    QString m_strMessage; // preset to the used-slot message
    int m_nResult = 2;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Finish(int result);

    QLabel *m_pMessage = nullptr;
    QPushButton *m_pOk = nullptr;
    QPushButton *m_pCancel = nullptr;
};

} // namespace nubo
