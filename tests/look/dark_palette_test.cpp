// The dark palette for a desktop that prefers dark under a light theme: its texts readable,
// and the windows that exist and those made later following the switch and the switch back.
// The offscreen platform's theme is light.

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QMetaEnum>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include "look/colour_contrast.h"
#include "look/dark_palette.h"
#include "look/window_look.h"

namespace {

QString role_name(QPalette::ColorRole role) {
    return QString::fromLatin1(QMetaEnum::fromType<QPalette::ColorRole>().valueToKey(role));
}

bool is_dark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

// Counts the palette changes a widget is told of.
class palette_changes : public QObject {
public:
    explicit palette_changes(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) ++count;
        return false;
    }
};

// Every colour of every group of `actual` that differs from `expected`, named.
QStringList differences(const QPalette& actual, const QPalette& expected) {
    QStringList found;
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = QPalette::ColorGroup(group);
            const auto r = QPalette::ColorRole(role);
            if (actual.color(g, r) != expected.color(g, r)) {
                found.append(QStringLiteral("%1 in group %2: %3, not %4")
                                 .arg(role_name(r))
                                 .arg(group)
                                 .arg(actual.color(g, r).name(), expected.color(g, r).name()));
            }
        }
    }
    return found;
}

}  // namespace

class dark_palette_test : public QObject {
    Q_OBJECT

private:
    QPalette theme_;

private slots:
    void initTestCase() {
        tallisk::use_window_style();
        theme_ = QApplication::palette();
        QVERIFY2(!is_dark(theme_), "the offscreen platform's palette is expected light");
    }

    void cleanup() { tallisk::use_dark_palette(false); }

    void texts_are_readable_data() {
        QTest::addColumn<QPalette::ColorGroup>("group");
        QTest::addColumn<QPalette::ColorRole>("text");
        QTest::addColumn<QPalette::ColorRole>("background");

        const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
            {QPalette::WindowText, QPalette::Window},
            {QPalette::Text, QPalette::Base},
            {QPalette::ButtonText, QPalette::Button},
            {QPalette::HighlightedText, QPalette::Highlight},
        };
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            for (const auto& [text, background] : pairs) {
                QTest::addRow("%s on %s, %s", qPrintable(role_name(text)),
                              qPrintable(role_name(background)),
                              group == QPalette::Active ? "active" : "inactive")
                    << group << text << background;
            }
        }
    }

    void texts_are_readable() {
        QFETCH(QPalette::ColorGroup, group);
        QFETCH(QPalette::ColorRole, text);
        QFETCH(QPalette::ColorRole, background);
        const QPalette palette = tallisk::dark_palette();
        QVERIFY(is_dark(palette));
        const double ratio =
            tallisk::contrast_ratio(palette.color(group, text), palette.color(group, background));
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3")
                                              .arg(palette.color(group, text).name(),
                                                   palette.color(group, background).name())
                                              .arg(ratio)));
    }

    // Calls of use_dark_palette from the theme's palette, each true for a dark preference.
    void follows_the_preference_data() {
        QTest::addColumn<QList<bool>>("calls");
        QTest::newRow("dark") << QList<bool>{true};
        QTest::newRow("dark twice") << QList<bool>{true, true};
        QTest::newRow("dark and back") << QList<bool>{true, false};
        QTest::newRow("dark and back twice") << QList<bool>{true, false, false};
        QTest::newRow("dark, back, dark") << QList<bool>{true, false, true};
        QTest::newRow("light") << QList<bool>{false};
        QTest::newRow("light, dark, dark") << QList<bool>{false, true, true};
    }

    void follows_the_preference() {
        QFETCH(QList<bool>, calls);

        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Tallisk"), QStringLiteral("Text"),
                        QMessageBox::Ok);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const palette_changes window_changes(window);
        const palette_changes box_changes(box);

        for (const bool prefers_dark : calls) tallisk::use_dark_palette(prefers_dark);
        const bool dark = calls.constLast();
        const QPalette expected = dark ? tallisk::dark_palette() : theme_;

        QWidget later;
        QMessageBox later_box(QMessageBox::Warning, QStringLiteral("Tallisk"),
                              QStringLiteral("Text"), QMessageBox::Ok);
        QCOMPARE(differences(QApplication::palette(), expected), QStringList{});
        QCOMPARE(differences(later.palette(), expected), QStringList{});
        QCOMPARE(differences(later_box.palette(), expected), QStringList{});
        // Qt tells the open windows from the event loop.
        QTRY_COMPARE(differences(window.palette(), expected), QStringList{});
        QTRY_COMPARE(differences(box.palette(), expected), QStringList{});
        // They were told of a change, so that what keeps colours of its own (the main
        // window's lines) can follow; where the calls ended on the palette they started with,
        // nothing changed for them.
        QCOMPARE(window_changes.count > 0, dark);
        QCOMPARE(box_changes.count > 0, dark);
    }
};

QTEST_MAIN(dark_palette_test)
#include "dark_palette_test.moc"
