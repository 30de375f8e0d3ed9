#pragma once
// Widgets showing a picture that the style sheet names with `qproperty-iconPath: url(...)` (and,
// for buttons, `qproperty-hoverIconPath` and `qproperty-pressedIconPath`), painted as the sheet's
// own `image` property paints it: centred in the contents rectangle, scaled to fit while keeping
// its proportions.
//
// Why not `image`: Qt re-reads a picture declared with `image` (to learn its size) every time it
// builds a widget's style for a new state, and makes a new icon for every rule that names it, so
// for SVG pictures each widget costs a few parses of its file before it is first shown. Here each
// file is read once for the whole program, when it is first painted.

#include <QLabel>
#include <QPushButton>

namespace StyleIcon {
// The size a widget of fixed size (the same minimum and maximum) is laid out at whatever it hints,
// or an invalid size for one that is not fixed. The hints of QLabel and QPushButton measure text in
// the widget's font even when there is none (a button measures a sample text), which loads a font
// engine; a picture of fixed size needs neither.
QSize fixedSizeOf(const QWidget& widget);

// Paints the picture file at `path` into `rect` as QIcon(path).paint(painter, rect, Qt::AlignCenter)
// does with smooth scaling, the way the style sheet draws `image` (GUI thread only). An SVG file is
// parsed once for the whole program, when first painted, where an icon parses it once to check it
// and again for every size it renders.
void paint(QPainter& painter, const QString& path, const QRect& rect);
} // namespace StyleIcon

class StyleIconLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString iconPath READ iconPath WRITE setIconPath)
public:
    explicit StyleIconLabel(QWidget* parent = nullptr);

    QString iconPath() const { return m_path; }
    void setIconPath(const QString& path);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_path;
};

// The sheet's `:hover` and `:pressed` pictures cannot be set per state through properties, so the
// button's base rule names all three; an empty one falls back to the next (pressed, hover, normal).
class StyleIconButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString iconPath READ iconPath WRITE setIconPath)
    Q_PROPERTY(QString hoverIconPath READ hoverIconPath WRITE setHoverIconPath)
    Q_PROPERTY(QString pressedIconPath READ pressedIconPath WRITE setPressedIconPath)
public:
    explicit StyleIconButton(QWidget* parent = nullptr);

    QString iconPath() const { return m_path[Normal]; }
    void setIconPath(const QString& path) { setPath(Normal, path); }
    QString hoverIconPath() const { return m_path[Hover]; }
    void setHoverIconPath(const QString& path) { setPath(Hover, path); }
    QString pressedIconPath() const { return m_path[Pressed]; }
    void setPressedIconPath(const QString& path) { setPath(Pressed, path); }

    // The picture painted now, after the button's state (hovered, pressed); empty for none.
    QString currentIconPath() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum State { Normal, Hover, Pressed, StateCount };
    void setPath(State state, const QString& path);
    State currentState() const;

    QString m_path[StateCount];
};
