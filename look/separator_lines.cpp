#include "look/separator_lines.h"

#include <QColor>
#include <QEvent>
#include <QFrame>
#include <QObject>
#include <QWidget>

namespace tallisk {
namespace {

// Fusion's light window grey and the layout's line grey.
constexpr int light_window = 0xef;
constexpr int line_grey = 0xe0;
constexpr char layout_colour[] = "tallisk_layout_line_colour";

QColor faint_line_colour(const QColor& window, const QColor& text) {
    const double towards_text = double(light_window - line_grey) / light_window;
    const auto blend = [&](int from, int to) { return from + int((to - from) * towards_text); };
    return QColor(blend(window.red(), text.red()), blend(window.green(), text.green()),
                  blend(window.blue(), text.blue()));
}

bool is_line(const QFrame& frame) {
    return frame.frameShape() == QFrame::HLine || frame.frameShape() == QFrame::VLine;
}

void colour_lines(QWidget& window) {
    const QColor background = window.palette().color(QPalette::Window);
    const QColor text = window.palette().color(QPalette::WindowText);
    const bool dark = background.lightness() < text.lightness();
    for (QFrame* frame : window.findChildren<QFrame*>()) {
        if (!is_line(*frame)) continue;
        // The layout's colour, remembered on the first visit.
        QVariant kept = frame->property(layout_colour);
        if (!kept.isValid()) {
            kept = frame->palette().color(QPalette::WindowText);
            frame->setProperty(layout_colour, kept);
        }
        QPalette colours = frame->palette();
        const QColor line = dark ? faint_line_colour(background, text) : kept.value<QColor>();
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            colours.setColor(group, QPalette::WindowText, line);
        }
        frame->setPalette(colours);
    }
}

class line_colourer : public QObject {
public:
    explicit line_colourer(QWidget& window) : QObject(&window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) colour_lines(*static_cast<QWidget*>(watched));
        return false;
    }
};

}  // namespace

void keep_separator_lines_faint(QWidget& window) {
    colour_lines(window);
    window.installEventFilter(new line_colourer(window));
}

}  // namespace tallisk
