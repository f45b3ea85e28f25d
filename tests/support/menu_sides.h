#pragma once

#include <algorithm>
#include <cstdlib>
#include <map>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QRect>
#include <QString>

namespace tallisk_test {

// Where a menu draws one item, read from the menu's picture: the columns of the item's row in
// which some pixel differs clearly from the row's background (its most common colour), and
// the row itself. `empty` when nothing is drawn there.
struct item_ink {
    int left = 0;
    int right = -1;
    int row_left = 0;
    int row_right = -1;
    bool empty() const { return right < left; }
    // The drawing lies wholly in the row's right half, or wholly in its left half.
    bool on_the_right() const { return !empty() && 2 * left > row_left + row_right; }
    bool on_the_left() const { return !empty() && 2 * right < row_left + row_right; }
    QString describe() const {
        return QStringLiteral("ink in x %1..%2 of the row %3..%4")
            .arg(left)
            .arg(right)
            .arg(row_left)
            .arg(row_right);
    }
};

inline item_ink ink_of(const QImage& picture, const QRect& row) {
    const QRect inside = row.intersected(picture.rect());
    std::map<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[picture.pixel(x, y)];
    }
    item_ink ink{inside.right() + 1, inside.left() - 1, inside.left(), inside.right()};
    if (counts.empty()) return ink;
    const QRgb background =
        std::max_element(counts.begin(), counts.end(), [](const auto& one, const auto& other) {
            return one.second < other.second;
        })->first;
    const auto differs = [background](QRgb colour) {
        return std::abs(qRed(colour) - qRed(background)) +
                   std::abs(qGreen(colour) - qGreen(background)) +
                   std::abs(qBlue(colour) - qBlue(background)) >
               96;
    };
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!differs(picture.pixel(x, y))) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

// The ink of the menu's item named `action_name` (its object name), on the menu as it shows,
// but for its edges.
inline item_ink ink_of(QMenu& menu, const char* action_name) {
    const QImage picture = menu.grab().toImage();
    const qreal scale = picture.devicePixelRatio();
    for (QAction* action : menu.actions()) {
        if (action->objectName() != QLatin1String(action_name)) continue;
        // The menu's frame may be drawn over the edges of a row: they are left out.
        const QRect row = menu.actionGeometry(action).adjusted(2, 2, -2, -2);
        return ink_of(picture, QRect(row.topLeft() * scale, row.size() * scale));
    }
    return {};
}

}  // namespace tallisk_test
