/*
 * Declares a style that stands in for another one, for widgets whose layout direction may differ
 * from the application's. Its overrides hand their arguments to whatever base() returns, and the
 * drawing ones first align the painter with the option.
 */
#pragma once

#include <QPointer>
#include <QStyle>

namespace tallisk {

// Proxies another (unowned) style, setting the painter's direction to each option's. Painters
// take the application's direction, so an RTL menu in an LTR app would misplace its labels.
class directed_style : public QStyle {
    Q_OBJECT

public:
    // A null `base` is allowed and means the application's style. The caller keeps ownership of
    // `base` and may delete it before this object.
    explicit directed_style(QStyle* base, QObject* parent = nullptr);

    // Only the widget overloads are forwarded. QStyle's overloads for the application and the
    // palette are not overridden and keep its default, which does nothing.
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    // QStyle has working versions of the item methods and of standardPalette(), so leaving out one
    // of these overrides would still compile but silently lose what the base style does
    // differently.
    QRect itemTextRect(const QFontMetrics& metrics, const QRect& rect, int flags, bool enabled,
                       const QString& text) const override;
    QRect itemPixmapRect(const QRect& rect, int flags, const QPixmap& pixmap) const override;
    // Default arguments come from the static type of the call, not from the override that runs, so
    // they are repeated here to match QStyle's.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole role = QPalette::NoRole) const override;
    void drawItemPixmap(QPainter* painter, const QRect& rect, int alignment,
                        const QPixmap& pixmap) const override;
    QPalette standardPalette() const override;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     const QPoint& point,
                                     const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                         SubControl sub_control, const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* answer = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                const QStyleOption* option) const override;
    int layoutSpacing(QSizePolicy::ControlType one, QSizePolicy::ControlType other,
                      Qt::Orientation orientation, const QStyleOption* option = nullptr,
                      const QWidget* widget = nullptr) const override;

private:
    // Falls back to the application's style once the other is gone.
    QStyle& base() const;

    // Turns null by itself when the style is deleted, which is how base() notices that it must
    // fall back; a plain pointer would be left dangling.
    QPointer<QStyle> base_;
};

}  // namespace tallisk
