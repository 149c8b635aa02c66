#pragma once

// "読み確認": shows the reading about to be stored and asks "この内容でよろしいですか?" with はい (OK,
// the default button) and いいえ (Cancel).

#include <QDialog>

#include <string>

class QLabel;

namespace nubo {

class CGlyphEndDialog : public QDialog {
    Q_OBJECT
public:
    explicit CGlyphEndDialog(QWidget *parent = nullptr);

    // The reading in code page 932 bytes; the text "読み : %1" is filled from it.
    void SetReading(const std::string &cp932);
    const std::string &Reading() const { return m_strReading; }

    QLabel *ReadingLabel() const { return m_pReading; }

private:
    std::string m_strReading;
    QLabel *m_pReading = nullptr;
};

} // namespace nubo
