// Texts far longer than the field shows: only a stretch around the caret is laid out, and
// wherever the caret goes, the field must show, hit-test and edit as if the whole text were
// laid out. What it shows is compared with a Qt line edit that holds just the visible piece.

#include <memory>

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include "linefield/editable_line.h"
#include "linefield/line_field.h"
#include "linefield/shown_line.h"
#include "look/window_look.h"
#include "tests/linefield/side_by_side_fields.h"
#include "tests/support/gui_fixture.h"

namespace {

constexpr int megabyte = 1'000'000;

// Digits with a space after every fifth, so that word moves have somewhere to stop.
QString long_text(int length) {
    const QString pattern = QStringLiteral("12345 67890 ");
    QString text;
    text.reserve(length + pattern.size());
    while (text.size() < length) text += pattern;
    text.truncate(length);
    return text;
}

}  // namespace

class line_field_long_text_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { tallisk::use_window_style(); }

    void init() {
        // Fully hinted, every advance is a whole pixel: a piece of the text then draws at the
        // same pixels wherever it starts, and the two fields can be compared pixel for pixel.
        QFont font = tallisk::window_font();
        font.setHintingPreference(QFont::PreferFullHinting);
        QVERIFY(fields_.show(font));
        field_ = fields_.field;
        reference_ = fields_.reference;
    }

    void cleanup() {
        tallisk_test::modal_watchdog::close_modal_window();
        fields_.window.reset();
    }

    // The caret at either end of a megabyte, also after typing there: the field shows what a
    // line edit holding only the last (or first) 300 characters shows.
    void shows_the_ends_of_a_long_text_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<bool>("at_end");
        QTest::addColumn<QString>("typed");
        QTest::newRow("end") << QStringList{"End"} << true << "";
        QTest::newRow("typed at the end") << QStringList{"End", "9", "8"} << true << "98";
        QTest::newRow("start") << QStringList{"Home"} << false << "";
        QTest::newRow("start after the end") << QStringList{"End", "Home"} << false << "";
        QTest::newRow("typed at the start") << QStringList{"Home", "7"} << false << "7";
    }

    void shows_the_ends_of_a_long_text() {
        QFETCH(QStringList, keys);
        QFETCH(bool, at_end);
        QFETCH(QString, typed);
        const QString text = long_text(megabyte);
        field_->setText(text);
        field_->setFocus();
        for (const QString& key : keys) QTest::keyClick(field_, QKeySequence(key)[0].key());

        const QString piece = at_end ? text.right(300) + typed : typed + text.left(300);
        reference_->setText(piece);
        reference_->setCursorPosition(at_end ? piece.size() : typed.size());
        QCOMPARE(field_->text(), at_end ? text + typed : typed + text);

        // Both without the focus: no caret, no focus frame.
        field_->clearFocus();
        const QImage shown = field_->grab().toImage();
        const QImage expected = reference_->grab().toImage();
        QVERIFY(shown == expected);
    }

    // Wherever the caret stands, it is drawn inside the box, and a click on it lands on it.
    void hit_tests_where_it_draws_data() {
        QTest::addColumn<int>("position");
        for (const int position :
             {0, 100, tallisk::shown_line::whole_limit - 1, tallisk::shown_line::whole_limit,
              tallisk::shown_line::whole_limit * 3 / 2, megabyte / 2, megabyte - 1, megabyte}) {
            QTest::addRow("%d", position) << position;
        }
    }

    void hit_tests_where_it_draws() {
        QFETCH(int, position);
        field_->setText(long_text(megabyte));
        field_->setCursorPosition(position);
        field_->repaint();  // the view scrolls to the caret when painted, as a line edit's
        const QRect caret = field_->cursorRect();
        QVERIFY(field_->rect().contains(caret.center()));
        QCOMPARE(field_->cursorPositionAt(caret.center()), position);
    }

    // Step by step across several stretches in both directions, by words and by characters.
    void walks_across_stretches() {
        const int length = tallisk::shown_line::whole_limit * 3;
        field_->setText(long_text(length));
        field_->setFocus();
        QCOMPARE(field_->cursorPosition(), length);
        const auto caret_in_place = [this] {
            field_->repaint();  // the view scrolls to the caret when painted
            const QRect caret = field_->cursorRect();
            return field_->rect().contains(caret.center()) &&
                   field_->cursorPositionAt(caret.center()) == field_->cursorPosition();
        };
        while (field_->cursorPosition() > 0) {
            const int before = field_->cursorPosition();
            QTest::keyClick(field_, Qt::Key_Left, Qt::ControlModifier);
            QVERIFY(field_->cursorPosition() < before);
            QVERIFY2(caret_in_place(), qPrintable(QString::number(field_->cursorPosition())));
        }
        for (int step = 1; step <= length / 2; ++step) {
            QTest::keyClick(field_, Qt::Key_Right);
            QCOMPARE(field_->cursorPosition(), step);
            QVERIFY2(caret_in_place(), qPrintable(QString::number(step)));
        }
    }

    // A megabyte pasted over a short text is held whole, and one undo brings the short text
    // back whole.
    void pastes_and_undoes_a_megabyte() {
        const QString text = long_text(megabyte);
        QGuiApplication::clipboard()->setText(text);
        field_->setText(QStringLiteral("12"));
        field_->setFocus();
        field_->selectAll();
        QTest::keyClick(field_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field_->text(), text);
        QCOMPARE(field_->cursorPosition(), megabyte);
        QTest::keyClick(field_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field_->text(), QStringLiteral("12"));
        QCOMPARE(field_->selectedText(), QStringLiteral("12"));
    }

    // The first strong letter and what can reorder are found past plain runs of any length
    // against the skipped blocks, set whole or inserted, as Qt finds them reading it all.
    void finds_direction_past_plain_runs_data() {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("reorders");
        QTest::newRow("hebrew letter") << QStringLiteral("\u05d0") << true;
        QTest::newRow("latin letter") << QStringLiteral("a") << false;
        QTest::newRow("tab") << QStringLiteral("\t") << true;
        QTest::newRow("arabic digit") << QStringLiteral("\u0661") << true;
        QTest::newRow("isolate") << QStringLiteral("\u2067\u05d0\u2069") << true;
        QTest::newRow("pair, right to left") << QStringLiteral("\U00010800") << true;
        QTest::newRow("pair, left to right") << QStringLiteral("\U0001D400") << false;
        QTest::newRow("digits only") << QString() << false;
    }

    void finds_direction_past_plain_runs() {
        QFETCH(QString, mark);
        QFETCH(bool, reorders);
        for (const int before : {0, 1, 31, 32, 33, 63, 64, 65, 1000}) {
            const QString digits(before, QLatin1Char('7'));
            const QString text = digits + mark + QString(40, QLatin1Char('8'));
            tallisk::editable_line whole;
            whole.set_text(text);
            QCOMPARE(whole.right_to_left(), text.isRightToLeft());
            QCOMPARE(whole.may_reorder(), reorders);
            tallisk::editable_line typed;
            typed.set_text(digits);
            QVERIFY(!typed.right_to_left());
            typed.insert(text.mid(before));
            QCOMPARE(typed.right_to_left(), text.isRightToLeft());
            QCOMPARE(typed.may_reorder(), reorders);
        }
    }

    // An insert written into new memory gives what QString::replace gives, anywhere, over a
    // selection or not; undo and redo bring back each text whole.
    void huge_inserts_splice_as_replace_does_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        const int text = 3 * megabyte;
        QTest::newRow("into nothing") << 0 << 0 << 0;
        QTest::newRow("at the start") << text << 0 << 0;
        QTest::newRow("in the middle") << text << text / 2 << text / 2;
        QTest::newRow("at the end") << text << text << text;
        QTest::newRow("over the start") << text << 0 << 1000;
        QTest::newRow("over the middle") << text << 1000 << text - 1000;
        QTest::newRow("over the end") << text << text - 7 << text;
        QTest::newRow("over everything") << text << 0 << text;
    }

    void huge_inserts_splice_as_replace_does() {
        QFETCH(int, length);
        QFETCH(int, start);
        QFETCH(int, end);
        const QString before = long_text(length);
        QString inserted(tallisk::editable_line::huge_insert + 3, QLatin1Char('9'));
        inserted[0] = QLatin1Char('a');
        inserted[inserted.size() - 1] = QLatin1Char('z');
        QString after = before;
        after.replace(start, end - start, inserted);

        tallisk::editable_line line;
        line.set_text(before);
        line.select(start, end);
        line.insert(inserted);
        QCOMPARE(line.text(), after);
        line.undo();
        QCOMPARE(line.text(), before);
        line.redo();
        QCOMPARE(line.text(), after);
        // The spliced text takes small edits as any other.
        line.move_to(static_cast<int>(after.size()), false);
        line.insert(QStringLiteral("5"), true);
        QCOMPARE(line.text(), after + QLatin1Char('5'));
    }

    // A double click selects the word under the mouse, however far it reaches beyond what
    // is laid out.
    void double_click_selects_a_long_word() {
        const QString digits(megabyte, QLatin1Char('4'));
        field_->setText(QStringLiteral("1 ") + digits + QStringLiteral(" 2"));
        field_->setCursorPosition(megabyte / 2);
        field_->repaint();
        QTest::mouseDClick(field_, Qt::LeftButton, {}, field_->cursorRect().center());
        QCOMPARE(field_->selectedText(), digits);
    }

    // Long texts of what a text field finds hardest: all marks, right-to-left script, controls,
    // lone surrogates. Every kind of move, click and drawing keeps the text as it was.
    void survives_any_content_data() {
        QTest::addColumn<QString>("text");
        const auto repeated = [](const QString& piece) {
            QString text;
            while (text.size() < megabyte) text += piece;
            return text;
        };
        QTest::newRow("combining marks") << repeated(QStringLiteral("\u0301"));
        QTest::newRow("mark after letter") << repeated(QStringLiteral("e\u0301\u0302\u0303"));
        QTest::newRow("arabic") << repeated(QStringLiteral("\u0627\u0644\u0639\u0631 "));
        QTest::newRow("mixed direction") << repeated(QStringLiteral("12\u202e34\u05d0\u202c "));
        QTest::newRow("controls and tabs") << repeated(QStringLiteral("1\t\u0001\u2028\r"));
        QTest::newRow("lone surrogates")
            << repeated(QStringLiteral("\xd800"
                                       "1\xdc00"));
        QTest::newRow("zero width") << repeated(QStringLiteral("\u200b\u200d"));
        QTest::newRow("pairs") << repeated(QStringLiteral("\U0001F600\U0001F44D\U0001F3FD"));
    }

    void survives_any_content() {
        QFETCH(QString, text);
        field_->setText(text);
        field_->setFocus();
        const QPoint middle = field_->rect().center();
        for (const int position : {0, megabyte / 2, static_cast<int>(text.size())}) {
            field_->setCursorPosition(position);
            for (const auto& [key, modifiers] : {std::pair{Qt::Key_Left, Qt::NoModifier},
                                                 {Qt::Key_Right, Qt::ShiftModifier},
                                                 {Qt::Key_Left, Qt::ControlModifier},
                                                 {Qt::Key_Right, Qt::ControlModifier}}) {
                QTest::keyClick(field_, key, modifiers);
            }
            QTest::mouseClick(field_, Qt::LeftButton, {}, middle);
            QTest::mouseDClick(field_, Qt::LeftButton, {}, middle);
            QVERIFY(!field_->grab().isNull());
        }
        QTest::keyClick(field_, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!field_->grab().isNull());
        QCOMPARE(field_->text(), text);
        QCOMPARE(field_->selectedText(), text);
    }

private:
    tallisk_test::side_by_side_fields fields_;
    tallisk::line_field* field_ = nullptr;
    QLineEdit* reference_ = nullptr;
};

QTEST_MAIN(line_field_long_text_test)
#include "line_field_long_text_test.moc"
