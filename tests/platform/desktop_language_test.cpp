// Qt's own texts in the desktop's language, run once per language with the locale variables
// set by CTest (German, and Arabic, whose catalogue turns a layout right to left): the fields'
// context menu and a failure box's Retry and Cancel speak the language, the program's own
// captions, titles and messages stay as they are, and the window stays left to right while the
// fields' menu, wholly Qt's, reads in the language's direction.
#include <memory>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "calculator/main_form.h"
#include "platform/desktop_language.h"
#include "platform/system_desktop.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/menu_sides.h"
#include "tests/support/window_controls.h"

namespace {

// The menu a right click on `field` opens, or none.
QMenu* open_menu(QWidget& field) {
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            field.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&field, &click);
    return field.findChild<QMenu*>();
}

// The texts of the menu a right click on `field` opens, closed again.
QStringList menu_texts(QWidget& field) {
    QStringList texts;
    auto* menu = open_menu(field);
    if (menu == nullptr) return texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text();
    }
    menu->close();
    delete menu;
    return texts;
}

// How the menu a right click on `field` opens is laid out, closed again: its direction, the
// ink of Delete's row (a label alone) and of Select All's (a label and a shortcut). The field
// holds a selected text, so that every item of the two is enabled.
struct menu_layout {
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    tallisk_test::item_ink delete_row;
    tallisk_test::item_ink select_all_row;
};

menu_layout menu_layout_of(tallisk::line_field& field) {
    field.set_text_and_signal(QStringLiteral("12"));
    field.setSelection(0, 1);
    menu_layout layout;
    auto* menu = open_menu(field);
    if (menu == nullptr) return layout;
    if (QTest::qWaitForWindowExposed(menu)) {
        layout.direction = menu->layoutDirection();
        layout.delete_row = tallisk_test::ink_of(*menu, "edit-delete");
        layout.select_all_row = tallisk_test::ink_of(*menu, "select-all");
    }
    menu->close();
    delete menu;
    return layout;
}

// Whether the menu shows its labels on the side that `direction` reads from, and its
// shortcuts on the other; why not, if not. A read-only field's menu has no Delete, and no
// item with a label alone: there only the direction and the shortcuts' side are seen.
QString laid_out_for(const menu_layout& menu, Qt::LayoutDirection direction, bool editable) {
    const bool right_to_left = direction == Qt::RightToLeft;
    const tallisk_test::item_ink& label = menu.delete_row;
    const tallisk_test::item_ink& with_shortcut = menu.select_all_row;
    if (menu.direction != direction) return QStringLiteral("the menu's direction differs");
    if (editable && (right_to_left ? !label.on_the_right() : !label.on_the_left())) {
        return QStringLiteral("Delete's label on the wrong side: ") + label.describe();
    }
    // The shortcut reaches into the half the labels leave free.
    const int middle = with_shortcut.row_left + with_shortcut.row_right;
    if (with_shortcut.empty() ||
        (right_to_left ? 2 * with_shortcut.left >= middle : 2 * with_shortcut.right <= middle)) {
        return QStringLiteral("Select All's shortcut on the wrong side: ") +
               with_shortcut.describe();
    }
    return {};
}

QStringList line_edit_menu_texts() {
    QLineEdit line_edit;
    const std::unique_ptr<QMenu> menu(line_edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text();
    }
    return texts;
}

// Every caption and title the main window shows, in a fixed order.
QStringList own_words(const QWidget& window) {
    QStringList words{window.windowTitle()};
    for (const auto* button : window.findChildren<QAbstractButton*>()) {
        words << button->objectName() + '=' + button->text() + '|' + button->toolTip();
    }
    for (const auto* label : window.findChildren<QLabel*>()) {
        words << label->objectName() + '=' + label->text();
    }
    for (const auto* frame : window.findChildren<QGroupBox*>()) {
        words << frame->objectName() + '=' + frame->title();
    }
    return words;
}

// The texts on a failure box's buttons, from the real desktop seam.
QStringList failure_box_buttons() {
    QWidget parent;
    parent.show();
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        texts << box->windowTitle() << box->text();
        for (const auto button : {QMessageBox::Retry, QMessageBox::Cancel}) {
            texts << (box->button(button) != nullptr ? box->button(button)->text() : QString());
        }
        box->reject();
    });
    tallisk::system_desktop desktop;
    desktop.show_failure_box(&parent, QStringLiteral("Divide"), QStringLiteral("Division by zero."),
                             tallisk::failure_buttons::retry_cancel);
    return texts;
}

}  // namespace

class desktop_language_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QLocale().language() != QLocale::English,
                 "run with LC_ALL, LANG and LANGUAGE set to another language");
        // What the program shows before Qt's texts are loaded: English, as built.
        english_menu_ = line_edit_menu_texts();
        english_buttons_ = failure_box_buttons();
        auto form = std::make_unique<tallisk::main_form>(desktop_);
        english_words_ = own_words(*form);
        form->Form_Load();
        if (QTest::qWaitForWindowExposed(form.get())) {
            english_menu_layout_ = menu_layout_of(*tallisk_test::find_field(*form, "a_textbox"));
        }

        tallisk::use_desktop_language();
    }

    void loads_the_languages_catalogue() {
        QVERIFY(QCoreApplication::translate("QLineEdit", "Select All") != "Select All");
        // The catalogue's own idea of the direction agrees with the language's script, so the
        // direction check below is worth something for Arabic.
        const bool right_to_left =
            QCoreApplication::translate("QGuiApplication", "QT_LAYOUT_DIRECTION") == "RTL";
        QCOMPARE(right_to_left, QLocale().textDirection() == Qt::RightToLeft);
    }

    void the_context_menu_speaks_the_language() {
        tallisk::main_form form(desktop_);
        form.Form_Load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList translated = line_edit_menu_texts();
        QCOMPARE(translated.size(), english_menu_.size());
        for (int i = 0; i < translated.size(); ++i) {
            QVERIFY2(translated[i] != english_menu_[i], qPrintable(translated[i]));
        }
        QCOMPARE(menu_texts(*tallisk_test::find_field(form, "a_textbox")), translated);
    }

    // The fields' menu is laid out as Qt's texts in it read: right to left in Arabic, labels on
    // the right and shortcuts on the left; left to right in German, as in English. The window
    // and its fields keep left to right.
    void the_context_menu_reads_in_the_languages_direction() {
        const QString english = laid_out_for(english_menu_layout_, Qt::LeftToRight, true);
        QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("English: ") + english));

        const Qt::LayoutDirection language = QLocale().textDirection();
        tallisk::main_form form(desktop_);
        form.Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const char* name : {"a_textbox", "b_textbox", "result_textbox"}) {
            tallisk::line_field* field = tallisk_test::find_field(form, name);
            const QString wrong =
                laid_out_for(menu_layout_of(*field), language, !field->isReadOnly());
            QVERIFY2(wrong.isEmpty(), qPrintable(QString::fromLatin1(name) + ": " + wrong));
            QCOMPARE(field->layoutDirection(), Qt::LeftToRight);
        }
        QCOMPARE(form.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    }

    void a_failure_box_speaks_the_language_around_the_programs_words() {
        const QStringList shown = failure_box_buttons();
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown[0], QStringLiteral("Divide"));
        QCOMPARE(shown[1], QStringLiteral("Division by zero."));
        for (const int button : {2, 3}) {
            QVERIFY(!shown[button].isEmpty());
            QVERIFY2(shown[button] != english_buttons_[button], qPrintable(shown[button]));
        }
    }

    void the_window_keeps_its_words_and_its_direction() {
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        tallisk::main_form form(desktop_);
        form.Form_Load();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.layoutDirection(), Qt::LeftToRight);
        for (const auto* field : form.findChildren<tallisk::line_field*>()) {
            QCOMPARE(field->layoutDirection(), Qt::LeftToRight);
        }
        QCOMPARE(own_words(form), english_words_);
        const QWidget* a = tallisk_test::find_frame(form, "a_frame");
        const QWidget* b = tallisk_test::find_frame(form, "b_frame");
        QVERIFY(a->mapTo(&form, QPoint()).x() < b->mapTo(&form, QPoint()).x());
    }

private:
    tallisk_test::fake_desktop desktop_;
    QStringList english_menu_;
    menu_layout english_menu_layout_;
    QStringList english_buttons_;
    QStringList english_words_;
};

QTEST_MAIN(desktop_language_test)
#include "desktop_language_test.moc"
