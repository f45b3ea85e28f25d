// The main window's separator lines: the light grey of its layout on a light window, and on a
// dark one a colour as faint against the window as that grey is on the light one, following
// the switches between the two. The About window's own lines are not the main window's.

#include <memory>

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QTest>

#include "about/about_form.h"
#include "calculator/main_form.h"
#include "look/colour_contrast.h"
#include "look/dark_palette.h"
#include "look/window_look.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/gui_fixture.h"

namespace {

// The layout's line grey, and the light window it is drawn on.
const QColor layout_grey(0xe0, 0xe0, 0xe0);
const QColor light_window(0xef, 0xef, 0xef);
// The About window's lines, in their own grey.
const QColor about_grey(0xc0, 0xc0, 0xc0);

QList<QFrame*> lines_of(const QWidget& window) {
    QList<QFrame*> lines;
    for (QFrame* frame : window.findChildren<QFrame*>()) {
        if (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine) {
            lines.append(frame);
        }
    }
    return lines;
}

}  // namespace

class separator_lines_test : public QObject {
    Q_OBJECT

private:
    tallisk_test::fake_desktop desktop_;
    std::unique_ptr<tallisk::main_form> form_;

    // The lines of the main window as they should be on its palette now.
    void check_lines(bool dark) {
        // Qt tells the open windows of a new palette from the event loop.
        QTRY_COMPARE(form_->palette().color(QPalette::Window).lightness() <
                         form_->palette().color(QPalette::WindowText).lightness(),
                     dark);
        const QPalette window = form_->palette();
        const QList<QFrame*> lines = lines_of(*form_);
        QVERIFY(!lines.isEmpty());
        const double light_ratio = tallisk::contrast_ratio(layout_grey, light_window);
        for (const QFrame* line : lines) {
            for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                const QColor colour = line->palette().color(group, QPalette::WindowText);
                const QColor background = window.color(group, QPalette::Window);
                const QString where = QStringLiteral("%1 in group %2: %3 on %4")
                                          .arg(line->objectName())
                                          .arg(int(group))
                                          .arg(colour.name(), background.name());
                if (!dark) {
                    QVERIFY2(colour == layout_grey, qPrintable(where));
                    continue;
                }
                // About as faint as the grey on the light window: from two thirds to twice
                // its distance from no contrast at all, and towards the text (lighter than
                // the dark window) as the grey is darker than the light one.
                const double ratio = tallisk::contrast_ratio(colour, background);
                QVERIFY2(ratio >= 1 + (light_ratio - 1) * 2 / 3 && ratio <= 1 + (light_ratio - 1) * 2,
                         qPrintable(QStringLiteral("%1, contrast %2 against %3 of the light one")
                                        .arg(where)
                                        .arg(ratio)
                                        .arg(light_ratio)));
                QVERIFY2(colour.lightness() > background.lightness(), qPrintable(where));
            }
        }
    }

    tallisk::about_form* open_about() {
        QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("about_button")),
                          Qt::LeftButton);
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* about = qobject_cast<tallisk::about_form*>(widget)) return about;
        }
        return nullptr;
    }

private slots:
    void initTestCase() { tallisk::use_window_style(); }

    void cleanup() {
        tallisk_test::modal_watchdog::close_modal_window();
        form_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tallisk::use_dark_palette(false);
    }

    // Whether the desktop prefers dark when the window is built, then at each switch.
    void follow_the_window_data() {
        QTest::addColumn<bool>("dark_at_start");
        QTest::addColumn<QList<bool>>("switches");
        QTest::newRow("built light, to dark and back") << false << QList<bool>{true, false, true};
        QTest::newRow("built dark, to light and back") << true << QList<bool>{false, true, false};
    }

    void follow_the_window() {
        QFETCH(bool, dark_at_start);
        QFETCH(QList<bool>, switches);
        tallisk::use_dark_palette(dark_at_start);
        form_ = std::make_unique<tallisk::main_form>(desktop_);
        form_->Form_Load();
        QVERIFY(tallisk_test::activate(form_.get()));
        check_lines(dark_at_start);
        if (QTest::currentTestFailed()) return;

        tallisk::about_form* about = open_about();
        QVERIFY(about != nullptr);
        const QList<QFrame*> about_lines = lines_of(*about);
        QVERIFY(!about_lines.isEmpty());

        for (const bool dark : switches) {
            tallisk::use_dark_palette(dark);
            check_lines(dark);
            if (QTest::currentTestFailed()) return;
            for (const QFrame* line : about_lines) {
                QCOMPARE(line->palette().color(QPalette::WindowText), about_grey);
            }
        }
    }
};

QTEST_MAIN(separator_lines_test)
#include "separator_lines_test.moc"
