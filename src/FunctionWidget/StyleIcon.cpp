#include "FunctionWidget/StyleIcon.h"

#include <QCoreApplication>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QThread>

#include <memory>
#include <unordered_map>

namespace {

struct Picture {
    bool loaded = false;
    std::unique_ptr<QSvgRenderer> svg;  // an SVG file, parsed once
    QIcon icon;                         // any other picture
    QHash<QPair<int, int>, QPixmap> renderings;  // of the SVG, by size in device pixels
};

Picture& picture(const QString& path) {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    static std::unordered_map<QString, Picture> pictures;  // references stay valid as it grows
    Picture& picture = pictures[path];
    if (!picture.loaded) {
        picture.loaded = true;
        if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
            picture.svg = std::make_unique<QSvgRenderer>(path);
            if (!picture.svg->isValid())
                picture.svg.reset();
        }
        if (!picture.svg)
            picture.icon = QIcon(path);
    }
    return picture;
}

// The size the SVG icon engine renders for a box of `size`: the picture scaled to fit, proportions
// kept (rounded down, so it may come out a pixel short of the box).
QSize fittedSize(const Picture& picture, QSize size) {
    QSize fitted = picture.svg->defaultSize();
    if (!fitted.isNull())
        fitted.scale(size, Qt::KeepAspectRatio);
    return fitted;
}

QPixmap rendering(Picture& picture, QSize size) {
    const QSize fitted = fittedSize(picture, size);
    if (fitted.isEmpty())
        return {};
    QPixmap& pixmap = picture.renderings[{fitted.width(), fitted.height()}];
    if (pixmap.isNull()) {
        QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
        image.fill(0);
        QPainter painter(&image);
        picture.svg->render(&painter);
        painter.end();
        pixmap = QPixmap::fromImage(image);
    }
    return pixmap;
}

void paintIcon(QWidget* widget, const QString& path, const QRect& rect) {
    if (path.isEmpty())
        return;
    QPainter painter(widget);
    StyleIcon::paint(painter, path, rect);
}

} // namespace

void StyleIcon::paint(QPainter& painter, const QString& path, const QRect& rect) {
    Picture& pic = picture(path);
    // The style sheet's painter scales smoothly: a picture whose proportions differ from the box's
    // renders a pixel narrower or lower than the box it is drawn into.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!pic.svg) {
        pic.icon.paint(&painter, rect, Qt::AlignCenter);
    } else {
        // As QIcon::paint does: the box the picture fits in, centred by whole pixels, then a
        // rendering fitted to that box in device pixels, drawn into it.
        const QSize size = fittedSize(pic, rect.size());
        if (!size.isEmpty()) {
            const QRect box(rect.x() + rect.width() / 2 - size.width() / 2,
                            rect.y() + rect.height() / 2 - size.height() / 2, size.width(), size.height());
            const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
            painter.drawPixmap(box, rendering(pic, box.size() * ratio));
        }
    }
    painter.restore();
}

QSize StyleIcon::fixedSizeOf(const QWidget& widget) {
    const QSize minimum = widget.minimumSize();
    return minimum == widget.maximumSize() ? minimum : QSize();
}

StyleIconLabel::StyleIconLabel(QWidget* parent) : QLabel(parent) {}

QSize StyleIconLabel::sizeHint() const {
    const QSize fixed = StyleIcon::fixedSizeOf(*this);
    return fixed.isValid() ? fixed : QLabel::sizeHint();
}

QSize StyleIconLabel::minimumSizeHint() const {
    const QSize fixed = StyleIcon::fixedSizeOf(*this);
    return fixed.isValid() ? fixed : QLabel::minimumSizeHint();
}

void StyleIconLabel::setIconPath(const QString& path) {
    if (path == m_path)
        return;
    m_path = path;
    update();
}

void StyleIconLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    paintIcon(this, m_path, contentsRect());
}

StyleIconButton::StyleIconButton(QWidget* parent) : QPushButton(parent) {
    // The hover picture needs hover events, whether or not a rule with :hover is in the sheet.
    setAttribute(Qt::WA_Hover, true);
}

void StyleIconButton::setPath(State state, const QString& path) {
    if (path == m_path[state])
        return;
    m_path[state] = path;
    update();
}

StyleIconButton::State StyleIconButton::currentState() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    // The sheet's order: a :pressed rule comes after (and so wins over) a :hover one.
    if ((option.state & QStyle::State_Sunken) && !m_path[Pressed].isEmpty())
        return Pressed;
    if ((option.state & QStyle::State_MouseOver) && !m_path[Hover].isEmpty())
        return Hover;
    return Normal;
}

QString StyleIconButton::currentIconPath() const { return m_path[currentState()]; }

QSize StyleIconButton::sizeHint() const {
    const QSize fixed = StyleIcon::fixedSizeOf(*this);
    return fixed.isValid() ? fixed : QPushButton::sizeHint();
}

QSize StyleIconButton::minimumSizeHint() const {
    const QSize fixed = StyleIcon::fixedSizeOf(*this);
    return fixed.isValid() ? fixed : QPushButton::minimumSizeHint();
}

void StyleIconButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QStyleOptionButton option;
    initStyleOption(&option);
    paintIcon(this, m_path[currentState()], style()->subElementRect(QStyle::SE_PushButtonContents, &option, this));
}
