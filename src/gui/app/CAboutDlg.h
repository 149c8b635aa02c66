#pragma once

// The About box: the program's picture, its name and version, and OK.

#include <QDialog>

class QLabel;

namespace nubo {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    QLabel *Picture() const { return m_pPicture; }

private:
    QLabel *m_pPicture = nullptr;
};

} // namespace nubo
