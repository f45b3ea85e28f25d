// The text field of the main window on its own: selection and caret kept across focus moves,
// one change signal per write, the click and the arrival of the focus, pastes and drops that
// take the first line, word deletion over a selection, the colours of a selection kept while
// away, and its font.

#include <map>
#include <memory>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include "linefield/line_field.h"
#include "look/window_look.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/menu_sides.h"

// A catalogue of Qt's texts that says only which way they read, as Qt's own catalogues do with
// "QT_LAYOUT_DIRECTION": "RTL" in Arabic and Hebrew, "LTR" elsewhere.
class direction_catalogue : public QTranslator {
public:
    explicit direction_catalogue(const QString& direction) : direction_(direction) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        const bool asked =
            qstrcmp(context, "QGuiApplication") == 0 && qstrcmp(source, "QT_LAYOUT_DIRECTION") == 0;
        return asked ? direction_ : QString();
    }

private:
    QString direction_;
};

// QApplication hands a drop to a widget only within a drag of the window system; the test hands
// it over as that drag's end would.
class droppable_field : public tallisk::line_field {
public:
    using line_field::line_field;
    void drop(QDropEvent* event) { dropEvent(event); }
};

class line_field_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        tallisk::use_window_style();
        original_palette_ = QApplication::palette();
    }

    void init() {
        window_ = std::make_unique<QWidget>();
        window_->resize(300, 100);
        field_ = new droppable_field(window_.get());
        field_->setGeometry(10, 10, 200, 25);
        button_ = new QPushButton(QStringLiteral("7"), window_.get());
        button_->setGeometry(10, 50, 25, 25);
        window_->show();
        QVERIFY(tallisk_test::activate(window_.get()));
    }

    void cleanup() {
        tallisk_test::modal_watchdog::close_modal_window();
        window_.reset();
        QApplication::setPalette(original_palette_);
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

        field_->set_text_and_signal(QStringLiteral("12345"));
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

    void set_text_and_signal_signals_every_time() {
        QSignalSpy changed(field_, &tallisk::line_field::changed);
        field_->set_text_and_signal(QStringLiteral("12"));
        QCOMPARE(changed.count(), 1);
        field_->set_text_and_signal(QStringLiteral("12"));  // the same text again
        QCOMPARE(changed.count(), 2);
        field_->set_text_and_signal(QString());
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
        field_->set_text_and_signal(digits);
        QCOMPARE(field_->text(), digits);
        field_->setFocus();
        QTest::keyClick(field_, Qt::Key_End);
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

        QSignalSpy clicked(field_, &tallisk::line_field::clicked);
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
        QSignalSpy arrived(field_, &tallisk::line_field::focus_arrived);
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

    // A number copied from a terminal or a spreadsheet cell brings a line break; every way of
    // pasting takes the first line only, and nothing else of the text changes.
    void paste_takes_the_first_line_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");

        const std::pair<const char*, const char*> texts[] = {
            {"12\n", "12"}, {"3\r\n", "3"},       {"1\n2", "1"},
            {"4\r5", "4"},  {"7\t8 x", "7\t8 x"}, {"\n9", ""},
        };
        for (const char* how : {"Ctrl+V", "Shift+Insert", "menu", "drop"}) {
            for (const auto& [pasted, expected] : texts) {
                QTest::addRow("%s, %s", how,
                              QString::fromLatin1(pasted)
                                  .toHtmlEscaped()
                                  .replace('\n', "\\n")
                                  .replace('\r', "\\r")
                                  .replace('\t', "\\t")
                                  .toLatin1()
                                  .constData())
                    << how << pasted << expected;
            }
        }
    }

    void paste_takes_the_first_line() {
        QFETCH(QString, how);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);

        // Pasted at the caret between "a" and "b", so that the rest of the text shows too.
        field_->set_text_and_signal(QStringLiteral("ab"));
        field_->setFocus();
        field_->setCursorPosition(1);
        QSignalSpy changed(field_, &tallisk::line_field::changed);

        if (how == "drop") {
            QMimeData data;
            data.setText(pasted);
            const QPoint between_a_and_b =
                field_->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
            QDropEvent drop(between_a_and_b, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                            Qt::NoModifier);
            static_cast<droppable_field*>(field_)->drop(&drop);
            QCOMPARE(drop.isAccepted(), !expected.isEmpty());
        } else {
            QGuiApplication::clipboard()->setText(pasted);
            if (how == "Ctrl+V") {
                QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
            } else if (how == "Shift+Insert") {
                QTest::keyClick(field_, Qt::Key_Insert, Qt::ShiftModifier);
            } else {
                trigger_menu_paste();
            }
        }

        QCOMPARE(field_->text(), QStringLiteral("a") + expected + QStringLiteral("b"));
        // One change, or none where an empty first line meets no selection.
        QCOMPARE(changed.count(), expected.isEmpty() ? 0 : 1);
        if (how != "drop") QCOMPARE(field_->cursorPosition(), 1 + expected.size());
    }

    // What the program writes is not a paste: it stays as written.
    void set_text_and_signal_keeps_line_breaks() {
        field_->set_text_and_signal(QStringLiteral("1\n2"));
        QCOMPARE(field_->text(), QStringLiteral("1\n2"));
    }

    // A paste into the read-only result field changes nothing, as before.
    void read_only_field_takes_no_paste() {
        field_->set_text_and_signal(QStringLiteral("5"));
        field_->setReadOnly(true);
        field_->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("12\n"));
        QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field_->text(), QStringLiteral("5"));
    }

    // Two fields with a selection must not both look active: while a field is away its kept
    // selection takes the inactive look, a readable one, and the focused look comes back with
    // the focus.
    void kept_selection_looks_inactive_while_away_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QColor>("inactive_highlight");  // invalid: the palette has none of its own

        QTest::newRow("Fusion, light") << QPalette(original_palette_) << QColor();

        QPalette dark = original_palette_;
        for (const auto& [role, colour] :
             std::map<QPalette::ColorRole, QColor>{{QPalette::Window, QColor(53, 53, 53)},
                                                   {QPalette::WindowText, Qt::white},
                                                   {QPalette::Base, QColor(35, 35, 35)},
                                                   {QPalette::Text, Qt::white},
                                                   {QPalette::Button, QColor(53, 53, 53)},
                                                   {QPalette::ButtonText, Qt::white},
                                                   {QPalette::Highlight, QColor(42, 130, 218)},
                                                   {QPalette::HighlightedText, Qt::white}}) {
            dark.setColor(role, colour);
        }
        QTest::newRow("Fusion, dark") << dark << QColor();

        QPalette own = original_palette_;
        own.setColor(QPalette::Inactive, QPalette::Highlight, QColor(200, 200, 200));
        own.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
        QTest::newRow("own inactive highlight") << own << QColor(200, 200, 200);
    }

    void kept_selection_looks_inactive_while_away() {
        QFETCH(QPalette, palette);
        QFETCH(QColor, inactive_highlight);
        // The palette the program starts under, as a desktop's theme gives it.
        window_.reset();
        QApplication::setPalette(palette);
        init();
        const QColor active_highlight = palette.color(QPalette::Active, QPalette::Highlight);
        const QColor base = palette.color(QPalette::Active, QPalette::Base);
        const QColor text = palette.color(QPalette::Active, QPalette::Text);

        field_->set_text_and_signal(QStringLiteral("12345"));
        field_->setFocus();
        field_->selectAll();
        QVERIFY(pixels_of(active_highlight) > 0);

        QTest::mouseClick(button_, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), button_);
        QCOMPARE(field_->selectedText(), QStringLiteral("12345"));
        QCOMPARE(pixels_of(active_highlight), 0);
        const QColor away = selection_background(base);
        QVERIFY2(away != active_highlight && away != base, qPrintable(away.name()));
        if (inactive_highlight.isValid()) QCOMPARE(away, inactive_highlight);
        // Readable: the text colour stands out from the selection's background.
        QVERIFY2(qAbs(away.lightness() - text.lightness()) >= 90,
                 qPrintable(away.name() + " under " + text.name()));

        QTest::keyClick(button_, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), field_);
        QVERIFY(pixels_of(active_highlight) > 0);
    }

    // Ctrl+Backspace and Ctrl+Del over a selection take the selection and nothing more, either
    // way round, as other editors do; undone, the selection comes back. (A line edit of Qt 6.4
    // takes a word more, or nothing, or the next character: see the side-by-side test.)
    void word_deletion_takes_just_the_selection_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");

        QTest::newRow("back, the last letter") << "b,9a436c5az" << 10 << 1 << "Ctrl+Backspace"
                                               << "b,9a436c5a" << 10;
        QTest::newRow("back, two words selected backwards")
            << "ab cd ef" << 8 << -5 << "Ctrl+Backspace"
            << "ab " << 3;
        QTest::newRow("forward, a letter and a space") << "ab cd ef" << 1 << 2 << "Ctrl+Del"
                                                       << "acd ef" << 1;
        QTest::newRow("back, a whole word") << "ab cdef" << 3 << 4 << "Ctrl+Backspace"
                                            << "ab " << 3;
        QTest::newRow("forward, selected backwards to the start") << "6y/" << 2 << -3 << "Ctrl+Del"
                                                                  << "/" << 0;
        QTest::newRow("forward, selected up to a word's end") << "12 34" << 0 << 2 << "Ctrl+Del"
                                                              << " 34" << 0;
        QTest::newRow("back with Shift, a whole word")
            << "ab cdef" << 3 << 4 << "Ctrl+Shift+Backspace"
            << "ab " << 3;
    }

    void word_deletion_takes_just_the_selection() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(int, caret);

        field_->setFocus();
        field_->setText(text);
        field_->setSelection(start, length);
        const QString selected = field_->selectedText();
        const int caret_before = field_->cursorPosition();
        const QKeySequence sequence(key);
        QTest::keyClick(field_, sequence[0].key(), sequence[0].keyboardModifiers());
        QCOMPARE(field_->text(), expected);
        QCOMPARE(field_->cursorPosition(), caret);
        QVERIFY(!field_->hasSelectedText());

        QTest::keyClick(field_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field_->text(), text);
        QCOMPARE(field_->selectedText(), selected);
        QCOMPARE(field_->cursorPosition(), caret_before);
    }

    // The keys the field acts on, and the keys that type, come to it before the window's
    // shortcuts; other chords stay the window's.
    void claims_its_keys_before_the_shortcuts_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("claimed");
        QTest::newRow("undo") << "Ctrl+Z"
                              << "" << true;
        QTest::newRow("select to the start") << "Shift+Home"
                                             << "" << true;
        QTest::newRow("a digit") << "5"
                                 << "5" << true;
        QTest::newRow("backspace") << "Backspace"
                                   << "" << true;
        QTest::newRow("backspace with Meta") << "Meta+Backspace"
                                             << "" << true;
        QTest::newRow("backspace with Ctrl and Shift") << "Ctrl+Shift+Backspace"
                                                       << "" << true;
        QTest::newRow("backspace with Ctrl and Alt") << "Ctrl+Alt+Backspace"
                                                     << "" << false;
        QTest::newRow("an access key") << "Alt+B"
                                       << "b" << false;
    }

    void claims_its_keys_before_the_shortcuts() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, claimed);
        const QKeySequence sequence(key);
        QKeyEvent event(QEvent::ShortcutOverride, sequence[0].key(),
                        sequence[0].keyboardModifiers(), text);
        event.ignore();
        QApplication::sendEvent(field_, &event);
        QCOMPARE(event.isAccepted(), claimed);
    }

    void menu_reads_as_qts_texts_data() {
        QTest::addColumn<QString>("catalogue");  // empty: none installed
        QTest::addColumn<bool>("right_to_left");
        QTest::newRow("no catalogue") << "" << false;
        QTest::newRow("a left-to-right catalogue") << "LTR" << false;
        QTest::newRow("a right-to-left catalogue") << "RTL" << true;
    }

    // The context menu reads in the direction of Qt's catalogue, its label drawn on that side,
    // while the application, the window and the field stay left to right, as a program that
    // keeps itself left to right sets them.
    void menu_reads_as_qts_texts() {
        QFETCH(QString, catalogue);
        QFETCH(bool, right_to_left);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        direction_catalogue translator(catalogue);
        if (!catalogue.isEmpty()) QCoreApplication::installTranslator(&translator);

        field_->setText(QStringLiteral("12"));
        field_->setSelection(0, 1);
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                                  field_->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field_, &request);
        std::unique_ptr<QMenu> menu(field_->findChild<QMenu*>());
        QVERIFY(menu != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
        QCOMPARE(menu->layoutDirection(), right_to_left ? Qt::RightToLeft : Qt::LeftToRight);
        const tallisk_test::item_ink label = tallisk_test::ink_of(*menu, "edit-delete");
        QVERIFY2(right_to_left ? label.on_the_right() : label.on_the_left(),
                 qPrintable(label.describe()));
        menu->close();
        QCoreApplication::removeTranslator(&translator);

        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(window_->layoutDirection(), Qt::LeftToRight);
        QCOMPARE(field_->layoutDirection(), Qt::LeftToRight);
    }

    // The field sets no font of its own: family and size come from the window.
    void shows_the_window_font() {
        window_->setFont(tallisk::window_font());
        QCOMPARE(field_->font().family(), tallisk::window_font().family());
        QCOMPARE(field_->font().pixelSize(), tallisk::window_font().pixelSize());
    }

private:
    void trigger_menu_paste() {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  field_->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field_, &request);
        auto* menu = field_->findChild<QMenu*>();
        QVERIFY(menu != nullptr);
        QAction* paste = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text().startsWith(QStringLiteral("&Paste"))) paste = action;
        }
        QVERIFY(paste != nullptr);
        QVERIFY(paste->isEnabled());
        paste->trigger();
        menu->close();
        delete menu;
    }

    // How many pixels of the field, as drawn now, have this colour.
    int pixels_of(const QColor& colour) const {
        const QImage image = field_->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).rgb() == colour.rgb()) ++count;
            }
        }
        return count;
    }

    // The commonest colour inside the field's frame other than its background: the background
    // of a selection.
    QColor selection_background(const QColor& base) const {
        const QImage image = field_->grab().toImage();
        std::map<QRgb, int> counts;
        for (int y = 3; y < image.height() - 3; ++y) {
            for (int x = 3; x < image.width() - 3; ++x) {
                const QRgb pixel = image.pixelColor(x, y).rgb();
                if (pixel != base.rgb()) ++counts[pixel];
            }
        }
        QRgb commonest = base.rgb();
        int most = 0;
        for (const auto& [pixel, count] : counts) {
            if (count > most) {
                most = count;
                commonest = pixel;
            }
        }
        return QColor(commonest);
    }

    QPalette original_palette_;
    std::unique_ptr<QWidget> window_;
    tallisk::line_field* field_ = nullptr;
    QPushButton* button_ = nullptr;
    tallisk_test::modal_watchdog watchdog_;
};

QTEST_MAIN(line_field_test)
#include "line_field_test.moc"
