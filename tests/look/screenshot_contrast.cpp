// Measures, on a screenshot of a window's client area, the contrast of every text that the
// window draws in a colour it does not fix itself, and of the check boxes' indicators.
//   screenshot_contrast WINDOW.png FORM.ui
// The controls and their places come from the window's Designer file. Prints one line per
// control and the lowest figure of each control group; exits 1 when a text is below 4.5:1 or
// an indicator below 3:1 (the WCAG AA levels for text and for parts of controls), 2 on bad
// input.
#include <QColor>
#include <QFile>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr double text_minimum = 4.5;
constexpr double indicator_minimum = 3.0;

// WCAG 2 relative luminance of an sRGB colour.
double relative_luminance(QRgb colour) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

double contrast(QRgb a, QRgb b) {
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A control of the Designer file: its class, name, place in the window's client area, and
// whether it fixes its own colours or is hidden.
struct control {
    QString kind;
    QString name;
    QRect place;
    bool own_palette = false;
    bool hidden = false;
};

// Reads every widget below the top-level one, with its geometry made absolute.
QList<control> read_controls(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    QList<control> controls;
    // The open widgets, innermost last, as indexes into `controls` (-1 for the window).
    QList<int> open;
    QList<QPoint> origins;
    QString property;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto tag = xml.name();
            if (tag == u"widget") {
                const bool top = open.isEmpty();
                if (!top) {
                    control added;
                    added.kind = xml.attributes().value(QLatin1String("class")).toString();
                    added.name = xml.attributes().value(QLatin1String("name")).toString();
                    controls.append(added);
                }
                open.append(top ? -1 : int(controls.size() - 1));
                origins.append(QPoint());
            } else if (tag == u"property") {
                property = xml.attributes().value(QLatin1String("name")).toString();
                if (open.size() > 1 && property == u"palette") {
                    controls[open.last()].own_palette = true;
                }
            } else if (tag == u"rect" && property == u"geometry" && open.size() > 1) {
                QRect rect;
                while (xml.readNextStartElement()) {
                    const int value = xml.readElementText().toInt();
                    if (xml.name() == u"x") rect.moveLeft(value);
                    if (xml.name() == u"y") rect.moveTop(value);
                    if (xml.name() == u"width") rect.setWidth(value);
                    if (xml.name() == u"height") rect.setHeight(value);
                }
                QPoint parent_origin;
                for (qsizetype i = 1; i + 1 < origins.size(); ++i) parent_origin += origins[i];
                origins.last() = rect.topLeft();
                controls[open.last()].place = rect.translated(parent_origin);
            } else if (tag == u"bool" && property == u"visible" && open.size() > 1) {
                controls[open.last()].hidden = xml.readElementText() == u"false";
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == u"widget") {
                open.removeLast();
                origins.removeLast();
            } else if (xml.name() == u"property") {
                property.clear();
            }
        }
    }
    if (xml.hasError()) return {};
    return controls;
}

struct measurement {
    double ratio;
    QRgb text;
    QRgb background;
};

// The colours of the area's pixels with how often each occurs, leaving out the pixels that
// other controls cover.
QMap<QRgb, int> colour_counts(const QImage& image, const QRect& area, const QList<QRect>& others) {
    QMap<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint point(x, y);
            const bool covered = std::any_of(others.cbegin(), others.cend(),
                                             [&](const QRect& r) { return r.contains(point); });
            if (!covered) ++counts[image.pixel(point) | 0xff000000u];
        }
    }
    return counts;
}

QRgb most_frequent(const QMap<QRgb, int>& counts) {
    QRgb colour = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            colour = it.key();
        }
    }
    return colour;
}

// What lies behind the text is `behind`, or else the most frequent colour of the area; the
// pixel that differs most from it is the text's own colour (edge pixels are blends, so they
// differ less).
std::optional<measurement> measure(const QImage& image, const QRect& area,
                                   const QList<QRect>& others,
                                   std::optional<QRgb> behind = std::nullopt) {
    if (area.isEmpty() || !image.rect().contains(area)) return std::nullopt;
    const QMap<QRgb, int> counts = colour_counts(image, area, others);
    if (counts.isEmpty()) return std::nullopt;
    const QRgb background = behind.value_or(most_frequent(counts));
    measurement best{1.0, background, background};
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrast(it.key(), background);
        if (ratio > best.ratio) best = {ratio, it.key(), background};
    }
    return best;
}

// Where each kind of control draws the text that takes the theme's colour. Buttons and fields
// lose their borders; a frame's caption is the strip above its box; a check box's text stands
// right of its indicator.
std::optional<QRect> text_area(const control& c) {
    const QRect& r = c.place;
    if (c.kind == u"QPushButton" || c.kind == u"QLineEdit" || c.kind.endsWith(u"line_field")) {
        return r.adjusted(3, 3, -3, -3);
    }
    if (c.kind == u"QGroupBox") return QRect(r.left(), r.top(), r.width(), 14);
    if (c.kind == u"QCheckBox") return r.adjusted(17, 0, 0, 0);
    if (c.kind == u"QLabel") return r;
    return std::nullopt;
}

QString group_of(const control& c) {
    if (c.kind == u"QPushButton") return QStringLiteral("button captions");
    if (c.kind == u"QGroupBox") return QStringLiteral("frame captions");
    if (c.kind == u"QCheckBox") return QStringLiteral("check box texts");
    if (c.kind == u"QLabel") return QStringLiteral("labels");
    return QStringLiteral("field texts");
}

QString hex(QRgb colour) {
    return QColor(colour).name();
}

struct group_low {
    double ratio = 1e9;
    QString name;
    double minimum = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshot_contrast WINDOW.png FORM.ui\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    const QList<control> controls = read_controls(QString::fromLocal8Bit(argv[2]));
    if (image.isNull() || controls.isEmpty()) {
        std::fprintf(stderr, "cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }

    QMap<QString, group_low> lows;
    int failures = 0;
    const auto record = [&](const QString& group, const control& c,
                            const std::optional<measurement>& m, double minimum) {
        if (!m) {
            std::printf("FAIL %s: no pixels of it in the picture\n", qPrintable(c.name));
            ++failures;
            return;
        }
        const bool ok = m->ratio >= minimum;
        if (!ok) ++failures;
        std::printf("%s %-22s %-20s %5.2f:1  %s on %s\n", ok ? "ok  " : "FAIL", qPrintable(c.name),
                    qPrintable(group), m->ratio, qPrintable(hex(m->text)),
                    qPrintable(hex(m->background)));
        group_low& low = lows[group];
        low.minimum = minimum;
        if (m->ratio < low.ratio) low = {m->ratio, c.name, minimum};
    };

    for (const control& c : controls) {
        if (c.hidden || c.own_palette) continue;  // fixed colours and hidden fields: not ours
        const std::optional<QRect> area = text_area(c);
        if (!area) continue;
        // Controls that overlap this one without holding it, such as the maker's name under
        // the product name, are left out.
        QList<QRect> others;
        for (const control& other : controls) {
            if (&other != &c && !other.hidden && !other.place.contains(c.place)) {
                others.append(other.place);
            }
        }
        const std::optional<measurement> text = measure(image, *area, others);
        record(group_of(c), c, text, text_minimum);
        if (c.kind == u"QCheckBox" && text) {
            // The indicator against the window's colour, which surrounds the box's text.
            const QRect indicator(c.place.left(), c.place.top(), 16, c.place.height());
            record(QStringLiteral("check box indicators"), c,
                   measure(image, indicator, others, text->background), indicator_minimum);
        }
    }

    std::printf("lowest per group:\n");
    for (auto it = lows.cbegin(); it != lows.cend(); ++it) {
        std::printf("  %-20s %5.2f:1 (%s; needs %.1f)\n", qPrintable(it.key()), it->ratio,
                    qPrintable(it->name), it->minimum);
    }
    return failures == 0 ? 0 : 1;
}
