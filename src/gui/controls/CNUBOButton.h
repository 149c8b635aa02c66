#pragma once

// A push button drawn entirely as a picture: one of three images of equal size, normal, hot (the
// pointer is over it or it has the focus) and pressed. The view tells the button when it is hot.
// Pixels of the key colour RGB(212, 0, 127) are transparent and show the form behind the button.

#include <QAbstractButton>
#include <QPixmap>

#include <array>

namespace nubo {

class CNUBOButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr QRgb kTransparentKey = 0xFFD4007F; // RGB(212, 0, 127)

    explicit CNUBOButton(QWidget *parent = nullptr);

    // Loads the three pictures (resource paths), their double-size variants on a screen of higher pixel
    // density, and the frame flag. Fails, leaving the button without pictures, when any of them cannot
    // be loaded or the three differ in size.
    bool LoadBitmaps(const QString &normal, const QString &hot, const QString &pressed, bool frame);
    bool HasImages() const { return !m_images[0].isNull(); }
    // The size the pictures are drawn at, in the widget's (logical) pixels.
    QSize ImageSize() const;

    // Resizes the button to the size of its pictures without moving it.
    void SizeToContent();

    // The hot look; repaints only when it changes.
    void SetHot(bool hot);
    bool IsHot() const { return m_bHot; }
    bool HasFrame() const { return m_bFrame; }

    // The picture drawn for the present state: 0 normal, 1 hot, 2 pressed.
    virtual int StateIndex() const;

    QSize sizeHint() const override;

signals:
    // Sent when the hot look changes.
    void hotChanged(bool hot);

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual bool DrawsFrame() const { return m_bFrame; }

private:
    void DrawFrame(QPainter &painter) const;

    bool m_bFrame = false;
    bool m_bHot = false;
    std::array<QPixmap, 3> m_images;
};

} // namespace nubo
