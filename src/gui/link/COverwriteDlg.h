#pragma once

// "上書き確認": asked for each used slot of a multi-slot transfer. The answer is m_nResult:
// 0 "はい" (default), 1 "すべて上書き", 2 "いいえ", 3 "ｷｬﾝｾﾙ" (also Escape).

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace nubo {

class COverwriteDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMessageId = 1003;

    explicit COverwriteDlg(QWidget *parent = nullptr);

    // Shows the dialog modally and returns m_nResult.
    int Run();
    // The button with the given id (1 はい, 3 すべて上書き, 4 いいえ, 2 ｷｬﾝｾﾙ); null for another id.
    QPushButton *Button(int id) const;

    QString m_strMessage;
    int m_nResult = 3;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void AddButton(int id, int stringId, int result);
    void Finish(int result);

    QLabel *m_pMessage = nullptr;
    QList<QPair<int, QPushButton *>> m_buttons;
};

} // namespace nubo
