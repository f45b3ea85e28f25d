/*
 * Forwards style calls to a base style and, around the three drawing calls that carry an option,
 * switches the painter to that option's layout direction. Each call finds its target anew through
 * base(), and a painter_direction on the stack restores the painter once the base style has drawn.
 * Calls for geometry, metrics, hints and icons pass straight through, since they have no painter
 * to turn.
 */
#include "directed_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace tallisk {
namespace {

// Turns the painter to the option's direction while it lives, and back after.
class painter_direction {
public:
    // The old direction is saved before it is changed. With a null option the painter keeps its
    // direction, and the destructor then writes back the same value. The painter itself must not
    // be null.
    painter_direction(QPainter* painter, const QStyleOption* option)
        : painter_(painter), before_(painter->layoutDirection()) {
        if (option != nullptr) painter_->setLayoutDirection(option->direction);
    }
    // Runs at the end of the drawing method, after the base style has returned, so whatever the
    // caller paints next has its own direction again. Guards nested on one painter unwind in
    // reverse order, each restoring what it found.
    ~painter_direction() { painter_->setLayoutDirection(before_); }
    // A copy would restore the painter a second time, at the end of its own life.
    painter_direction(const painter_direction&) = delete;
    painter_direction& operator=(const painter_direction&) = delete;

private:
    QPainter* painter_;
    Qt::LayoutDirection before_;
};

}  // namespace

// QStyle's constructor takes no parent, so it is set here. The parent owns this proxy, not the
// base style.
directed_style::directed_style(QStyle* base, QObject* parent) : base_(base) {
    setParent(parent);
}

QStyle& directed_style::base() const {
    // Looked up on every call and never stored, so a later change of the application's style takes
    // effect at once when there is no base. This relies on the application's style being another
    // object than this proxy.
    return base_ != nullptr ? *base_ : *QApplication::style();
}

void directed_style::polish(QWidget* widget) {
    base().polish(widget);
}

void directed_style::unpolish(QWidget* widget) {
    base().unpolish(widget);
}

QRect directed_style::itemTextRect(const QFontMetrics& metrics, const QRect& rect, int flags,
                                   bool enabled, const QString& text) const {
    return base().itemTextRect(metrics, rect, flags, enabled, text);
}

QRect directed_style::itemPixmapRect(const QRect& rect, int flags, const QPixmap& pixmap) const {
    return base().itemPixmapRect(rect, flags, pixmap);
}

void directed_style::drawItemText(QPainter* painter, const QRect& rect, int flags,
                                  const QPalette& palette, bool enabled, const QString& text,
                                  QPalette::ColorRole role) const {
    base().drawItemText(painter, rect, flags, palette, enabled, text, role);
}

// There is no option here to take a direction from, so the painter is used as the caller set it;
// the same goes for drawItemText().
void directed_style::drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                                    const QPixmap& pixmap) const {
    base().drawItemPixmap(painter, rect, alignment, pixmap);
}

QPalette directed_style::standardPalette() const {
    return base().standardPalette();
}

void directed_style::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    // The guard must be a named local: an unnamed temporary would be destroyed at the end of this
    // statement, and the direction would be back before the base style draws.
    const painter_direction direction(painter, option);
    base().drawPrimitive(element, option, painter, widget);
}

void directed_style::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const painter_direction direction(painter, option);
    base().drawControl(element, option, painter, widget);
}

void directed_style::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    const painter_direction direction(painter, option);
    base().drawComplexControl(control, option, painter, widget);
}

// The option already holds the direction, and the base style reads it from there to place or
// mirror the parts.
QRect directed_style::subElementRect(SubElement element, const QStyleOption* option,
                                     const QWidget* widget) const {
    return base().subElementRect(element, option, widget);
}

QStyle::SubControl directed_style::hitTestComplexControl(ComplexControl control,
                                                         const QStyleOptionComplex* option,
                                                         const QPoint& point,
                                                         const QWidget* widget) const {
    return base().hitTestComplexControl(control, option, point, widget);
}

QRect directed_style::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                     SubControl sub_control, const QWidget* widget) const {
    return base().subControlRect(control, option, sub_control, widget);
}

int directed_style::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const {
    return base().pixelMetric(metric, option, widget);
}

QSize directed_style::sizeFromContents(ContentsType type, const QStyleOption* option,
                                       const QSize& size, const QWidget* widget) const {
    return base().sizeFromContents(type, option, size, widget);
}

// The base style fills in `answer`, when given, for hints that need more than an int.
int directed_style::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* answer) const {
    return base().styleHint(hint, option, widget, answer);
}

QPixmap directed_style::standardPixmap(StandardPixmap pixmap, const QStyleOption* option,
                                       const QWidget* widget) const {
    return base().standardPixmap(pixmap, option, widget);
}

QIcon directed_style::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                   const QWidget* widget) const {
    return base().standardIcon(icon, option, widget);
}

QPixmap directed_style::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                            const QStyleOption* option) const {
    return base().generatedIconPixmap(mode, pixmap, option);
}

int directed_style::layoutSpacing(QSizePolicy::ControlType one, QSizePolicy::ControlType other,
                                  Qt::Orientation orientation, const QStyleOption* option,
                                  const QWidget* widget) const {
    return base().layoutSpacing(one, other, orientation, option, widget);
}

}  // namespace tallisk
