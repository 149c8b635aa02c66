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
    // density, and the frame flag. Fails, leaving the button as it was, when any of them cannot be
    // read or the three differ in size. The hot and pressed pictures are decoded when first drawn.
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
    // The picture of a state, decoded on first use.
    const QPixmap &Picture(int state) const;

    bool m_bFrame = false;
    bool m_bHot = false;
    qreal m_ratio = 1.0;
    std::array<QString, 3> m_paths;
    mutable std::array<QPixmap, 3> m_images;
};

} // namespace nubo
