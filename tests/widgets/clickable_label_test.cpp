// The clickable label counts clicks as a push button does, a left press and a left release
// over it, except that a double click clicks once; it tells of every press and release, and
// screen readers know it as a link with a press action.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/gui_fixture.h"
#include "widgets/clickable_label.h"

class clickable_label_test : public QObject {
    Q_OBJECT

private slots:
    void counts_clicks_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("releases");
        // Steps: "press" and "release" of the left button over the label, "release-away"
        // outside it, "right" a right click, "dblclick" the event a double click's second
        // press brings after that press, as Qt delivers a double click to a widget.
        QTest::newRow("a click") << "press release" << 1 << 1 << 1;
        QTest::newRow("released away") << "press release-away" << 0 << 1 << 1;
        QTest::newRow("a right click") << "right" << 0 << 1 << 1;
        QTest::newRow("a double click clicks once")
            << "press release press dblclick release" << 1 << 3 << 2;
        QTest::newRow("two clicks") << "press release press release" << 2 << 2 << 2;
        QTest::newRow("a release without its press") << "release" << 0 << 0 << 1;
    }

    void counts_clicks() {
        QFETCH(QString, steps);
        QFETCH(int, clicks);
        QFETCH(int, presses);
        QFETCH(int, releases);
        QWidget window;
        window.resize(200, 100);
        auto* label = new tallisk::clickable_label(&window);
        label->setText(QStringLiteral("a link"));
        label->setGeometry(10, 10, 100, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(label, &tallisk::clickable_label::clicked);
        QSignalSpy pressed(label, &tallisk::clickable_label::pressed);
        QSignalSpy released(label, &tallisk::clickable_label::released);
        const QPoint inside(50, 10);
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("press")) {
                QTest::mousePress(label, Qt::LeftButton, {}, inside);
            } else if (step == QLatin1String("release")) {
                QTest::mouseRelease(label, Qt::LeftButton, {}, inside);
            } else if (step == QLatin1String("release-away")) {
                QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(150, 10));
            } else if (step == QLatin1String("right")) {
                QTest::mouseClick(label, Qt::RightButton, {}, inside);
            } else if (step == QLatin1String("dblclick")) {
                QMouseEvent event(QEvent::MouseButtonDblClick, inside, label->mapToGlobal(inside),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(label, &event);
            }
        }
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(pressed.count(), presses);
        QCOMPARE(released.count(), releases);
    }

    // What the keyboard and a screen reader use: the link's press action clicks it.
    void screen_readers_press_it_as_a_link() {
        QWidget window;
        auto* label = new tallisk::clickable_label(&window);
        label->setText(QStringLiteral("a link"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicked(label, &tallisk::clickable_label::clicked);
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(label);
        QVERIFY(link != nullptr);
        QCOMPARE(link->role(), QAccessible::Link);
        QAccessibleActionInterface* actions = link->actionInterface();
        QVERIFY(actions != nullptr);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);
    }

private:
    tallisk_test::modal_watchdog watchdog_;
};

QTEST_MAIN(clickable_label_test)
#include "clickable_label_test.moc"
