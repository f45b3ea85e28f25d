// What a screen reader gets from the field on its own: each key heard as it is typed once the
// field has the focus, events held by a field without the focus dropped with the field, the
// value read as one run whose characters stand where a point finds them, and a long value
// read in lines. What reaches the platform is recorded by the tests' accessibility bridge.

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QtPlugin>

#include <memory>

#include "linefield/accessible_text_field.h"
#include "linefield/line_field.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/recording_bridge.h"

using tallisk_test::heard_events;
using tallisk_test::heard_from;

Q_IMPORT_PLUGIN(recording_bridge_plugin)

namespace {

QAccessibleTextInterface* text_of(tallisk::line_field& field) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(&field);
    return interface != nullptr ? interface->textInterface() : nullptr;
}

}  // namespace

class line_field_accessibility_test : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 60);
        field_ = new tallisk::line_field(window_.get());
        field_->setGeometry(10, 10, 200, 25);
        window_->show();
        QVERIFY(tallisk_test::activate(window_.get()));
    }

    void cleanup() { window_.reset(); }

    void typing_in_a_focused_field_is_heard_at_once() {
        // Once its focus is announced, a field holds nothing back: each key is heard as it is
        // typed.
        field_->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(field_->hasFocus());

        const std::size_t since = heard_events.size();
        QTest::keyClicks(field_, QStringLiteral("12"));
        QCOMPARE(heard_from(field_, since), QStringLiteral("caret 1; caret 2"));
        QTest::keyClick(field_, Qt::Key_Left, Qt::ShiftModifier);
        const QString typed = QStringLiteral("caret 1; caret 2; selection 1-2 caret 1");
        QCOMPARE(heard_from(field_, since), typed);
        // Nothing was held back to be told again.
        QCoreApplication::processEvents();
        QCOMPARE(heard_from(field_, since), typed);
    }

    void held_events_of_a_destroyed_field_are_dropped() {
        // Fields without the focus hold their events until the event loop turns; one that goes
        // away meanwhile takes its events with it, and the other still has its own told.
        auto kept = std::make_unique<tallisk::line_field>();
        auto dropped = std::make_unique<tallisk::line_field>();
        const QObject* gone = dropped.get();
        const std::size_t since = heard_events.size();
        for (tallisk::line_field* field : {kept.get(), dropped.get()}) {
            field->setText(QStringLiteral("15"));
            field->selectAll();
        }
        QCOMPARE(heard_from(kept.get(), since), QString());
        QCOMPARE(heard_from(gone, since), QString());
        dropped.reset();
        QCoreApplication::processEvents();
        QCOMPARE(heard_from(kept.get(), since), QStringLiteral("caret 2; selection 0-2 caret 2"));
        QCOMPARE(heard_from(gone, since), QString());
    }

    void reads_its_value_as_one_run() {
        // A reader that reads the line run by run would hear "1" for 15 if a run stopped short.
        field_->set_text_and_signal(QStringLiteral("15.25"));
        QAccessibleTextInterface* text = text_of(*field_);
        QVERIFY(text != nullptr);
        QCOMPARE(text->characterCount(), 5);
        for (int offset = 0; offset <= 5; ++offset) {
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, 5);
        }
        int start = -1;
        int end = -1;
        QCOMPARE(text->textAtOffset(2, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("15.25"));
        QCOMPARE(text->text(1, 4), QStringLiteral("5.2"));

        // Characters stand left to right inside the field, where a point finds them again.
        const QRect field(field_->mapToGlobal(QPoint(0, 0)), field_->size());
        int previous_left = field.left() - 1;
        for (int offset = 0; offset < 5; ++offset) {
            const QRect character = text->characterRect(offset);
            QVERIFY2(field.contains(character.center()), qPrintable(QString::number(offset)));
            QVERIFY(character.left() > previous_left);
            previous_left = character.left();
            QCOMPARE(text->offsetAtPoint(QPoint(character.left(), character.center().y())), offset);
        }
    }

    void long_values_are_read_in_lines() {
        // A reader speaks the line at the caret when a field gets the focus: a million digits
        // come in lines of 1,000, the caret's line first, and the lines join up to the value.
        const int length = 1'000'000;
        const int line = tallisk::accessible_text_field::reading_line_length;
        QString digits;
        for (int i = 0; i < length; ++i) digits += QChar(u'0' + i % 10);
        field_->set_text_and_signal(digits);
        QAccessibleTextInterface* text = text_of(*field_);
        QVERIFY(text != nullptr);
        QCOMPARE(text->characterCount(), length);

        struct probe {
            int offset;
            int start;
        };
        for (const probe& p : {probe{0, 0}, probe{line - 1, 0}, probe{line, line},
                               probe{length - 1, length - line}, probe{length, length - line}}) {
            int start = -1;
            int end = -1;
            const QString at =
                text->textAtOffset(p.offset, QAccessible::LineBoundary, &start, &end);
            QCOMPARE(start, p.start);
            QCOMPARE(end, p.start + line);
            QCOMPARE(at, digits.mid(p.start, line));
        }
        int start = -1;
        int end = -1;
        QCOMPARE(text->textBeforeOffset(line + 5, QAccessible::LineBoundary, &start, &end),
                 digits.left(line));
        QCOMPARE(text->textAfterOffset(line + 5, QAccessible::LineBoundary, &start, &end),
                 digits.mid(2 * line, line));
        QCOMPARE(start, 2 * line);
        QCOMPARE(text->textBeforeOffset(5, QAccessible::LineBoundary, &start, &end), QString());
        QCOMPARE(text->textAfterOffset(length, QAccessible::LineBoundary, &start, &end), QString());
    }

private:
    std::unique_ptr<QWidget> window_;
    tallisk::line_field* field_ = nullptr;
    tallisk_test::modal_watchdog watchdog_;
};

QTEST_MAIN(line_field_accessibility_test)
#include "line_field_accessibility_test.moc"
