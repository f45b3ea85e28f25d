// The real desktop layer: the failure box as the user sees it, the hand-off to xdg-open and
// the clock.

#include <QAbstractButton>
#include <QFile>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QTimer>

#include "look/window_look.h"
#include "platform/system_desktop.h"
#include "tests/support/gui_fixture.h"

namespace {

// What a failure box showed, read while it was open.
struct box_seen {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* parent = nullptr;
};

}  // namespace

class system_desktop_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { tallisk::use_window_style(); }
    void cleanup() { tallisk_test::modal_watchdog::close_modal_window(); }

    void failure_box_data() {
        QTest::addColumn<tallisk::failure_buttons>("buttons");
        QTest::addColumn<QMessageBox::StandardButtons>("shown_buttons");
        QTest::addColumn<QMessageBox::StandardButton>("default_button");
        QTest::addColumn<QMessageBox::StandardButton>("pressed");

        QTest::newRow("OK") << tallisk::failure_buttons::ok
                            << QMessageBox::StandardButtons(QMessageBox::Ok) << QMessageBox::Ok
                            << QMessageBox::Ok;
        QTest::newRow("Retry and Cancel, Retry pressed")
            << tallisk::failure_buttons::retry_cancel << (QMessageBox::Retry | QMessageBox::Cancel)
            << QMessageBox::Retry << QMessageBox::Retry;
        QTest::newRow("Retry and Cancel, Cancel pressed")
            << tallisk::failure_buttons::retry_cancel << (QMessageBox::Retry | QMessageBox::Cancel)
            << QMessageBox::Retry << QMessageBox::Cancel;
    }

    void failure_box() {
        QFETCH(tallisk::failure_buttons, buttons);
        QFETCH(QMessageBox::StandardButtons, shown_buttons);
        QFETCH(QMessageBox::StandardButton, default_button);
        QFETCH(QMessageBox::StandardButton, pressed);

        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        box_seen seen;
        QTimer::singleShot(0, [&seen, pressed] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            seen = {true,
                    box->windowTitle(),
                    box->text(),
                    box->icon(),
                    box->standardButtons(),
                    box->standardButton(box->defaultButton()),
                    box->windowModality(),
                    box->parentWidget()};
            box->button(pressed)->click();
        });
        tallisk::system_desktop desktop;
        desktop.show_failure_box(&window, QStringLiteral("Divide"),
                                 QStringLiteral("Division by zero."), buttons);

        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Divide"));
        QCOMPARE(seen.text, QStringLiteral("Division by zero."));
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, shown_buttons);
        QCOMPARE(seen.default_button, default_button);
        QCOMPARE(seen.modality, Qt::ApplicationModal);
        QCOMPARE(seen.parent, &window);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // A box is wide enough for its whole title in a bold 11 point title font, with room for
    // the window icon and three title-bar buttons, so that "Cosine A" and "Cosine B" can be
    // told apart in the title bar.
    void failure_box_fits_its_title_data() {
        QTest::addColumn<QString>("title");
        QTest::newRow("short") << "OR";
        QTest::newRow("Cosine A") << "Cosine A";
        QTest::newRow("Root of the result") << "Root of the result";
        QTest::newRow("longest caption") << "Result: Negative/Positive";
    }

    void failure_box_fits_its_title() {
        QFETCH(QString, title);
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        int box_width = 0;
        QTimer::singleShot(0, [&box_width] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            box_width = box->width();
            box->button(QMessageBox::Ok)->click();
        });
        tallisk::system_desktop().show_failure_box(&window, title, QStringLiteral("Overflow."),
                                                   tallisk::failure_buttons::ok);

        QFont title_font = QApplication::font();
        title_font.setBold(true);
        title_font.setPointSize(11);
        const int title_width = QFontMetrics(title_font).horizontalAdvance(title);
        const int buttons_and_icon = 4 * 24;
        QVERIFY2(
            box_width >= title_width + buttons_and_icon,
            qPrintable(
                QStringLiteral("%1 px wide for a title of %2 px").arg(box_width).arg(title_width)));
    }

    // The target reaches xdg-open as its one argument, unchanged: a stand-in xdg-open early
    // on the PATH writes down what it was given.
    void open_target_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("web address") << "https://example.org/a?b=c&d=e";
        QTest::newRow("mail with a space") << "mailto:help@example.org?subject=Tallisk 2.5";
        QTest::newRow("shell characters") << "x; touch pwned $(id) `id` 'q' \"q\"";
    }

    void open_target() {
        QFETCH(QString, target);
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const QString record = bin.filePath(QStringLiteral("arguments"));
        QFile script(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"" +
                     QFile::encodeName(record) + "\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        tallisk::system_desktop().open_target(target);
        qputenv("PATH", path);

        QTRY_VERIFY(QFile::exists(record));
        QFile written(record);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(written.readAll()), QStringLiteral("1\n") + target + '\n');
        QVERIFY(!QFile::exists(bin.filePath(QStringLiteral("pwned"))));
    }

    void clock_counts_seconds_of_the_day() {
        const double before = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
        const double seconds = tallisk::system_desktop().seconds_since_midnight();
        const double after = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
        if (after < before) QSKIP("midnight passed during the test");
        QVERIFY(seconds >= before && seconds <= after);
    }

private:
    tallisk_test::modal_watchdog watchdog_;
};

QTEST_MAIN(system_desktop_test)
#include "system_desktop_test.moc"
