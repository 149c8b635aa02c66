#pragma once

// The dialog that opens documents. Below the standard controls a read-only field "内容" names the
// kinds of data the selected file holds; it is empty for a folder, an unreadable file or a file that
// is no document.

#include <QFileDialog>

class QLineEdit;

namespace nubo {

class COpenFileDialog : public QFileDialog {
    Q_OBJECT
public:
    static constexpr int kContentsId = 1029;

    explicit COpenFileDialog(QWidget *parent = nullptr);

    // Puts the contents text of path into the field (empty path: empties it).
    void ShowContents(const QString &path);
    QLineEdit *ContentsField() const { return m_pContents; }

private:
    QLineEdit *m_pContents = nullptr;
};

} // namespace nubo
