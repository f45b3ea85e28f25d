// The text field of the main window on its own: selection and caret kept across focus moves,
// one change signal per write, the click and the arrival of the focus.

#include <memory>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "entry_field.h"
#include "gui_fixture.h"
#include "window_look.h"

class entry_field_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { tallisk::use_window_style(); }

    void init() {
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 100);
        field_ = new tallisk::entry_field(window_.get());
        field_->setGeometry(10, 10, 200, 25);
        button_ = new QPushButton(QStringLiteral("7"), window_.get());
        button_->setGeometry(10, 50, 25, 25);
        window_->show();
        QApplication::setActiveWindow(window_.get());
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void cleanup() {
        tallisk_test::modal_watchdog::close_modal_window();
        window_.reset();
    }

    // A keypad button takes the focus when clicked; the field must still know what it had
    // selected, so that the button's digit replaces it, and keep it when the focus returns.
    void keeps_selection_and_caret_while_away_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");  // negative: selected from right to left
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("after_typing_9");

        QTest::newRow("caret only") << 3 << 0 << 3 << ""
                                    << "123945";
        QTest::newRow("caret at the start") << 0 << 0 << 0 << ""
                                            << "912345";
        QTest::newRow("selected forwards") << 1 << 3 << 4 << "234"
                                           << "195";
        QTest::newRow("selected backwards") << 4 << -3 << 1 << "234"
                                            << "195";
        QTest::newRow("all selected") << 0 << 5 << 5 << "12345"
                                      << "9";
    }

    void keeps_selection_and_caret_while_away() {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, caret);
        QFETCH(QString, selected);
        QFETCH(QString, after_typing_9);

        field_->write_text(QStringLiteral("12345"));
        field_->setFocus();
        if (length == 0) {
            field_->setCursorPosition(start);
        } else {
            field_->setSelection(start, length);
        }

        QTest::mouseClick(button_, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), button_);
        QCOMPARE(field_->cursorPosition(), caret);
        QCOMPARE(field_->selectedText(), selected);

        // Back by Backtab, where QLineEdit on its own would select everything.
        QTest::keyClick(button_, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), field_);
        QCOMPARE(field_->cursorPosition(), caret);
        QCOMPARE(field_->selectedText(), selected);

        // The selection is the live one: typing replaces it, or inserts at the caret.
        QTest::keyClick(field_, Qt::Key_9);
        QCOMPARE(field_->text(), after_typing_9);
    }

    void write_text_signals_every_write() {
        QSignalSpy changed(field_, &tallisk::entry_field::changed);
        field_->write_text(QStringLiteral("12"));
        QCOMPARE(changed.count(), 1);
        field_->write_text(QStringLiteral("12"));  // the same text again
        QCOMPARE(changed.count(), 2);
        field_->write_text(QString());
        QCOMPARE(changed.count(), 3);

        field_->setFocus();
        QTest::keyClicks(field_, QStringLiteral("45"));
        QCOMPARE(changed.count(), 5);
        field_->insert(QStringLiteral("6"));
        QCOMPARE(changed.count(), 6);
        QCOMPARE(field_->text(), QStringLiteral("456"));
    }

    void holds_text_of_any_length() {
        // Far beyond QLineEdit's default limit of 32767 characters: kept whole, typed or
        // written.
        const QString digits(100000, QLatin1Char('7'));
        field_->write_text(digits);
        QCOMPARE(field_->text(), digits);
        field_->setFocus();
        field_->end(false);
        QTest::keyClick(field_, Qt::Key_1);
        QCOMPARE(field_->text().size(), digits.size() + 1);
        QCOMPARE(field_->text().back(), QLatin1Char('1'));
    }

    void click_on_release_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("release_at");
        QTest::addColumn<int>("clicks");

        QTest::newRow("left, released inside") << Qt::LeftButton << QPoint(20, 12) << 1;
        QTest::newRow("left, released outside") << Qt::LeftButton << QPoint(250, 12) << 0;
        QTest::newRow("right") << Qt::RightButton << QPoint(20, 12) << 0;
    }

    void click_on_release() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, release_at);
        QFETCH(int, clicks);

        QSignalSpy clicked(field_, &tallisk::entry_field::clicked);
        QTest::mousePress(field_, button, {}, QPoint(10, 12));
        QCOMPARE(clicked.count(), 0);
        QTest::mouseRelease(field_, button, {}, release_at);
        QCOMPARE(clicked.count(), clicks);
    }

    void focus_arrival_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("set by a handler") << "setFocus";
        QTest::newRow("Tab") << "Tab";
        QTest::newRow("mouse") << "mouse";
    }

    void focus_arrival() {
        QFETCH(QString, how);
        button_->setFocus();
        QSignalSpy arrived(field_, &tallisk::entry_field::focus_arrived);
        if (how == "setFocus") {
            field_->setFocus();
        } else if (how == "Tab") {
            QTest::keyClick(button_, Qt::Key_Tab);
        } else {
            QTest::mouseClick(field_, Qt::LeftButton, {}, QPoint(10, 12));
        }
        QCOMPARE(QApplication::focusWidget(), field_);
        QCOMPARE(arrived.count(), 1);
    }

private:
    std::unique_ptr<QWidget> window_;
    tallisk::entry_field* field_ = nullptr;
    QPushButton* button_ = nullptr;
    tallisk_test::modal_watchdog watchdog_;
};

QTEST_MAIN(entry_field_test)
#include "entry_field_test.moc"
