// Contrast between colours as the WCAG defines it, and the colours chosen from it: text that
// reads on a fixed background and an edge that shows on the window.

#include <QColor>
#include <QTest>

#include "look/colour_contrast.h"

class colour_contrast_test : public QObject {
    Q_OBJECT

private slots:
    // Figures published with the WCAG's formula; the grey pair around 4.5:1 shows that the
    // sRGB curve is applied, not a plain average of the channels.
    void ratio_data() {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("expected");
        QTest::newRow("black on white") << QColor(0, 0, 0) << QColor(255, 255, 255) << 21.0;
        QTest::newRow("same colour") << QColor(60, 90, 120) << QColor(60, 90, 120) << 1.0;
        QTest::newRow("#777777 on white, just below AA")
            << QColor(0x77, 0x77, 0x77) << QColor(255, 255, 255) << 4.478;
        QTest::newRow("#767676 on white, just above AA")
            << QColor(0x76, 0x76, 0x76) << QColor(255, 255, 255) << 4.542;
        QTest::newRow("red on white") << QColor(255, 0, 0) << QColor(255, 255, 255) << 3.998;
        QTest::newRow("blue on white") << QColor(0, 0, 255) << QColor(255, 255, 255) << 8.592;
        QTest::newRow("light text on the About grey")
            << QColor(240, 240, 240) << QColor(224, 224, 224) << 1.158;
        QTest::newRow("order does not matter")
            << QColor(224, 224, 224) << QColor(128, 128, 128) << 2.992;
    }

    void ratio() {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, expected);
        const double actual = tallisk::contrast_ratio(first, second);
        QVERIFY2(qAbs(actual - expected) < 0.001,
                 qPrintable(QString::number(actual, 'f', 4) + " instead of " +
                            QString::number(expected, 'f', 4)));
    }

    void readable_text_colour_data() {
        QTest::addColumn<QColor>("preferred");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("expected");
        const QColor about_grey(224, 224, 224);
        QTest::newRow("a light theme's dark text stays")
            << QColor(0x2e, 0x34, 0x36) << about_grey << QColor(0x2e, 0x34, 0x36);
        QTest::newRow("a dark theme's light text turns black")
            << QColor(0xee, 0xee, 0xec) << about_grey << QColor(Qt::black);
        QTest::newRow("a mid grey that misses 4.5 turns black")
            << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("on a dark background it turns white")
            << QColor(0x40, 0x40, 0x40) << QColor(0x30, 0x30, 0x30) << QColor(Qt::white);
    }

    void readable_text_colour() {
        QFETCH(QColor, preferred);
        QFETCH(QColor, background);
        QFETCH(QColor, expected);
        QCOMPARE(tallisk::readable_text_colour(preferred, background), expected);
    }

    // The edge keeps 3:1 against the window and stays softer than the text, on the windows of
    // the light and dark themes the program meets.
    void visible_edge_colour_data() {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(0xef, 0xef, 0xef) << QColor(Qt::black);
        QTest::newRow("Adwaita dark") << QColor(0x35, 0x35, 0x35) << QColor(0xee, 0xee, 0xec);
        QTest::newRow("black on white") << QColor(Qt::white) << QColor(Qt::black);
    }

    void visible_edge_colour() {
        QFETCH(QColor, window);
        QFETCH(QColor, text);
        const QColor edge = tallisk::visible_edge_colour(window, text);
        const double edge_contrast = tallisk::contrast_ratio(edge, window);
        QVERIFY2(edge_contrast >= 3.0, qPrintable(edge.name()));
        QVERIFY2(edge_contrast < tallisk::contrast_ratio(text, window), qPrintable(edge.name()));
    }

    // Text too faint for any blend to reach 3:1 gives the text colour itself.
    void edge_falls_back_to_the_text_colour() {
        const QColor window(0x80, 0x80, 0x80);
        const QColor faint(0x90, 0x90, 0x90);
        QCOMPARE(tallisk::visible_edge_colour(window, faint), faint);
    }
};

QTEST_MAIN(colour_contrast_test)
#include "colour_contrast_test.moc"
