// The one line printed when no window can be shown: what it names for each way of failing.
#include <QTest>

#include "platform/display_failure.h"

namespace {

// Qt's fatal message as Debian's Qt 6.4 prints it, with the plug-ins it found.
QString fatal_message(const QString& plugins) {
    QString text = QStringLiteral(
        "This application failed to start because no Qt platform plugin could be initialized. "
        "Reinstalling the application may fix this problem.\n");
    if (!plugins.isEmpty())
        text += QStringLiteral("\nAvailable platform plugins are: %1.\n").arg(plugins);
    return text;
}

const QString all_plugins = QStringLiteral(
    "eglfs, linuxfb, minimal, minimalegl, offscreen, vkkhrdisplay, vnc, wayland-egl, wayland, xcb");
const QString without_wayland = QStringLiteral("offscreen, xcb");

}  // namespace

class display_failure_test : public QObject {
    Q_OBJECT

private slots:
    void names_what_is_missing_data();
    void names_what_is_missing();
};

void display_failure_test::names_what_is_missing_data() {
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("x11_display");
    QTest::addColumn<QByteArray>("wayland_display");
    QTest::addColumn<QString>("plugins");
    QTest::addColumn<QString>("named");

    const QString plugin_missing = QStringLiteral("Wayland platform plug-in is not installed");
    QTest::newRow("wayland asked, plug-in missing")
        << QByteArray("wayland") << QByteArray() << QByteArray("wl-1") << without_wayland
        << plugin_missing;
    QTest::newRow("only a Wayland display, plug-in missing")
        << QByteArray() << QByteArray() << QByteArray("wl-1") << without_wayland << plugin_missing;
    QTest::newRow("only wayland-egl found")
        << QByteArray("wayland") << QByteArray() << QByteArray("wl-1")
        << QStringLiteral("wayland-egl, xcb") << plugin_missing;
    QTest::newRow("no plug-in found at all")
        << QByteArray("wayland") << QByteArray() << QByteArray() << QString() << plugin_missing;
    QTest::newRow("wayland asked, no compositor")
        << QByteArray("wayland") << QByteArray() << QByteArray("wl-1") << all_plugins
        << QStringLiteral("cannot connect to the Wayland display \"wl-1\"");
    QTest::newRow("only a Wayland display, no compositor")
        << QByteArray() << QByteArray() << QByteArray("wl-1") << all_plugins
        << QStringLiteral("cannot connect to the Wayland display \"wl-1\"");
    // An X server was to be used: a missing Wayland plug-in is beside the point.
    QTest::newRow("X display refused, plug-in missing")
        << QByteArray() << QByteArray(":7") << QByteArray() << without_wayland
        << QStringLiteral("cannot open the X display \":7\"");
    QTest::newRow("X asked beside a Wayland display")
        << QByteArray("xcb") << QByteArray() << QByteArray("wl-1") << without_wayland
        << QStringLiteral("DISPLAY is not set");
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << without_wayland
                                 << QStringLiteral("DISPLAY is not set");
}

void display_failure_test::names_what_is_missing() {
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, x11_display);
    QFETCH(QByteArray, wayland_display);
    QFETCH(QString, plugins);
    QFETCH(QString, named);

    const QString line =
        tallisk::display_failure_line(platform, x11_display, wayland_display,
                                      tallisk::lists_wayland_plugin(fatal_message(plugins)));
    QVERIFY2(line.contains(named), qPrintable(line));
    QVERIFY2(line.startsWith(QStringLiteral("tallisk: ")), qPrintable(line));
    QVERIFY(!line.contains(QLatin1Char('\n')));
    // The package is named exactly where the plug-in is what is missing.
    QCOMPARE(line.contains(QStringLiteral("qt6-wayland")),
             named == QStringLiteral("Wayland platform plug-in is not installed"));
}

QTEST_MAIN(display_failure_test)
#include "display_failure_test.moc"
