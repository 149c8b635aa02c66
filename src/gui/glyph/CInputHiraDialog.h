#pragma once

// "読み入力画面": the reading of a glyph is typed here, in hiragana. OK checks the text (at most 32
// bytes, even byte count, a permitted first character, hiragana and ー only), then asks for
// confirmation ("読み確認") before the dialog ends; a failed check shows its message and puts the
// focus back into the edit. ｷｬﾝｾﾙ ends without checks.

#include <QDialog>

#include <functional>
#include <string>

class QLineEdit;

namespace nubo {

class CInputHiraDialog : public QDialog {
    Q_OBJECT
public:
    // The confirmation question: true to accept the reading (code page 932 bytes).
    using Confirm = std::function<bool(QWidget *parent, const std::string &reading)>;

    explicit CInputHiraDialog(QWidget *parent = nullptr);

    // The reading in code page 932 bytes: preset before the dialog runs, read after OK.
    void SetReading(const std::string &cp932);
    const std::string &Reading() const { return m_strReading; }

    // Replaces the confirmation dialog (tests answer it directly).
    void SetConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    QLineEdit *Edit() const { return m_pEdit; }

    // Checks the typed reading; ends the dialog only when it passes and is confirmed.
    void accept() override;

private:
    // Shows the message of a failed check and puts the focus back into the edit.
    void Refuse(int stringId);

    std::string m_strReading;
    QLineEdit *m_pEdit = nullptr;
    Confirm m_confirm;
};

} // namespace nubo
