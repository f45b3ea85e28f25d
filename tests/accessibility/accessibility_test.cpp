// What a screen reader hears, read through QAccessible as assistive technology reads it: every
// control of the main window has a name and role, the windows have the roles readers expect
// (also when a running reader asks for a window while it is being built), symbol captions
// carry descriptions, the About links are links with a press action, the tree holds only what
// a user can perceive, and a field's focus is announced before its selection.
// What reaches the platform is recorded by an accessibility bridge of the test's own.
// The program's own accessibility layer is installed as in main().
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QtPlugin>

#include <memory>
#include <set>
#include <vector>

#include "about/about_form.h"
#include "accessibility/accessibility.h"
#include "calculator/main_form.h"
#include "linefield/line_field.h"
#include "linefield/line_field_accessibility.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/recording_bridge.h"
#include "tests/support/window_controls.h"

using tallisk_test::find_button;
using tallisk_test::find_field;
using tallisk_test::find_label;

using tallisk_test::heard_events;
using tallisk_test::heard_from;

Q_IMPORT_PLUGIN(recording_bridge_plugin)

namespace {

// A screen reader that is already running hears of a window's title as soon as it is set,
// while the window's form is still being built, and asks for the window then; Qt makes the
// window's interface at that moment and keeps it for the window's life. The test asks at the
// same moment, on any platform.
class reader_asking_early : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange && watched->isWidgetType()) {
            QAccessible::queryAccessibleInterface(watched);
        }
        return false;
    }
};

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

bool is_line(const QWidget* widget) {
    const auto* frame = qobject_cast<const QFrame*>(widget);
    return frame != nullptr && frame->metaObject() == &QFrame::staticMetaObject &&
           (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

// Walks the accessible tree under `root`, checking on the way that every child names its
// parent and knows its own place, and collects the widgets it reaches.
void walk(QAccessibleInterface* root, std::set<QObject*>& reached) {
    for (int index = 0; index < root->childCount(); ++index) {
        QAccessibleInterface* child = root->child(index);
        QVERIFY2(child != nullptr, qPrintable(root->object()->objectName()));
        QCOMPARE(child->parent(), root);
        QCOMPARE(root->indexOfChild(child), index);
        reached.insert(child->object());
        walk(child, reached);
        if (QTest::currentTestFailed()) return;
    }
}

}  // namespace

class accessibility_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    // First: the windows it makes are the first of their classes in the process, as at the
    // program's start under a screen reader (see reader_asking_early).
    void windows_have_the_roles_readers_expect();
    void controls_are_named_after_their_captions();
    void captions_keep_a_doubled_ampersand_data();
    void captions_keep_a_doubled_ampersand();
    void fields_are_named_after_their_frames_data();
    void fields_are_named_after_their_frames();
    void result_field_is_announced_read_only();
    void tree_holds_only_what_is_perceivable_data();
    void tree_holds_only_what_is_perceivable();
    void symbol_captions_are_described_data();
    void symbol_captions_are_described();
    void every_function_button_is_described();
    void links_are_links_with_a_press_action_data();
    void links_are_links_with_a_press_action();
    void result_focus_is_announced_before_its_selection_data();
    void result_focus_is_announced_before_its_selection();
    void fields_edit_through_their_interface();
    void buttons_report_only_their_own_access_key_data();
    void buttons_report_only_their_own_access_key();
    void buttons_control_nothing_but_what_they_click();

private:
    static QString spoken_name(QWidget* widget) {
        QAccessibleInterface* interface = accessible(widget);
        return interface ? interface->text(QAccessible::Name) : QString();
    }

    tallisk::about_form* open_about() {
        find_button(*form_, "about_button")->click();
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* about = qobject_cast<tallisk::about_form*>(widget);
            if (about != nullptr && about->isVisible()) return about;
        }
        return nullptr;
    }

    std::unique_ptr<tallisk_test::fake_desktop> desktop_;
    std::unique_ptr<tallisk::main_form> form_;
    reader_asking_early reader_;
};

void accessibility_test::initTestCase() {
    tallisk::install_accessibility();
    tallisk::install_line_field_accessibility();
    qApp->installEventFilter(&reader_);
}

void accessibility_test::init() {
    desktop_ = std::make_unique<tallisk_test::fake_desktop>();
    form_ = std::make_unique<tallisk::main_form>(*desktop_);
    form_->Form_Load();
    QVERIFY(tallisk_test::activate(form_.get()));
}

void accessibility_test::cleanup() {
    QVERIFY(!tallisk_test::modal_watchdog::close_modal_window());
    form_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    desktop_.reset();
}

void accessibility_test::controls_are_named_after_their_captions() {
    // Buttons, check boxes and frames: the caption as shown, without the access-key marker
    // and without surrounding blanks ("&Add " is heard as "Add").
    int checked = 0;
    for (QAbstractButton* button : form_->findChildren<QAbstractButton*>()) {
        QString expected = button->text().remove(QLatin1Char('&')).trimmed();
        QCOMPARE(spoken_name(button), expected);
        const QAccessible::Role role = accessible(button)->role();
        QCOMPARE(role,
                 qobject_cast<QCheckBox*>(button) ? QAccessible::CheckBox : QAccessible::Button);
        ++checked;
    }
    for (QGroupBox* frame : form_->findChildren<QGroupBox*>()) {
        QCOMPARE(spoken_name(frame), frame->title().remove(QLatin1Char('&')));
        QCOMPARE(accessible(frame)->role(), QAccessible::Grouping);
        ++checked;
    }
    QVERIFY2(checked > 0, "the window has no buttons or frames to check");
}

void accessibility_test::captions_keep_a_doubled_ampersand_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("frame") << "a_frame" << "Number A && &B" << "Number A & B";
    QTest::newRow("button") << "add_button" << "&Add && more" << "Add & more";
    QTest::newRow("check box") << "aresult_checkbox" << "R&&D" << "R&D";
}

void accessibility_test::captions_keep_a_doubled_ampersand() {
    // "&&" shows one ampersand and is heard as one.
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QWidget* widget = form_->findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    widget->setAccessibleName(QString());  // named from the caption itself
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
        frame->setTitle(caption);
    } else {
        qobject_cast<QAbstractButton*>(widget)->setText(caption);
    }
    QCOMPARE(spoken_name(widget), name);
}

void accessibility_test::fields_are_named_after_their_frames_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("A") << "a_textbox"
                       << "Number A";
    QTest::newRow("B") << "b_textbox"
                       << "Number B";
    QTest::newRow("result") << "result_textbox"
                            << "Final result";
}

void accessibility_test::fields_are_named_after_their_frames() {
    QFETCH(QString, field);
    QFETCH(QString, name);
    auto* edit = form_->findChild<tallisk::line_field*>(field);
    QVERIFY(edit != nullptr);
    QCOMPARE(spoken_name(edit), name);
    QCOMPARE(accessible(edit)->role(), QAccessible::EditableText);
}

void accessibility_test::result_field_is_announced_read_only() {
    auto* result = form_->findChild<tallisk::line_field*>(QStringLiteral("result_textbox"));
    auto* operand = form_->findChild<tallisk::line_field*>(QStringLiteral("a_textbox"));
    QVERIFY(accessible(result)->state().readOnly);
    QVERIFY(!accessible(operand)->state().readOnly);
    QVERIFY(accessible(result)->state().focusable);
}

void accessibility_test::windows_have_the_roles_readers_expect() {
    QCOMPARE(accessible(form_.get())->role(), QAccessible::Window);
    QCOMPARE(spoken_name(form_.get()), QStringLiteral("Tallisk"));
    tallisk::about_form* about = open_about();
    QVERIFY(about != nullptr);
    QCOMPARE(accessible(about)->role(), QAccessible::Dialog);
    // The window's title, with the product and the version as the window shows them.
    QCOMPARE(spoken_name(about),
             QStringLiteral("About ") + find_label(*about, "appname_label")->text() +
                 QLatin1Char(' ') + find_label(*about, "version_label")->text());
    QCOMPARE(spoken_name(about), QStringLiteral("About Tallisk 2.5"));
}

void accessibility_test::tree_holds_only_what_is_perceivable_data() {
    QTest::addColumn<bool>("about");
    QTest::newRow("main window") << false;
    QTest::newRow("About window") << true;
}

void accessibility_test::tree_holds_only_what_is_perceivable() {
    // Decorative lines and the hidden field are left out; every other control is reachable.
    QFETCH(bool, about);
    QWidget* window = about ? static_cast<QWidget*>(open_about()) : form_.get();
    QVERIFY(window != nullptr);
    std::set<QObject*> reached;
    walk(accessible(window), reached);
    if (QTest::currentTestFailed()) return;

    int lines = 0;
    int hidden = 0;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isWindow()) continue;
        const bool left_out = is_line(widget) || widget->isHidden();
        lines += is_line(widget) ? 1 : 0;
        hidden += widget->isHidden() ? 1 : 0;
        QVERIFY2(reached.contains(widget) != left_out, qPrintable(widget->objectName()));
    }
    // Both windows have rules to leave out; the main window has its hidden field.
    QVERIFY(lines >= 3);
    QCOMPARE(hidden > 0, !about);
}

void accessibility_test::symbol_captions_are_described_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("description");
    QTest::newRow("^2 of A") << "aptwo_button"
                             << "Square of A";
    QTest::newRow("^2 of B") << "bptwo_button"
                             << "Square of B";
    QTest::newRow("^2 of the result") << "resultptwo_button"
                                      << "Square of the result";
    QTest::newRow("^3 of B") << "bpthree_button"
                             << "Cube of B";
    QTest::newRow("- / + of A") << "anegpos_button"
                                << "Change the sign of A";
    QTest::newRow("- / + of the result") << "resultnegpos_button"
                                         << "Change the sign of the result";
    QTest::newRow("=B") << "ab_button"
                        << "Copy B into A";
    QTest::newRow("=A") << "ba_button"
                        << "Copy A into B";
    QTest::newRow("Root of B") << "broot_button"
                               << "Square root of B";
    QTest::newRow("tan of A") << "atangent_button"
                              << "Tangent of A, in radians";
    QTest::newRow("Pi of B") << "bpi_button"
                             << "Put Pi into B";
    QTest::newRow("Random of A") << "arandom_button"
                                 << "Put a random number from 0 to 1 into A";
    QTest::newRow("check box of B") << "bresult_checkbox"
                                    << "Functions of B write into the final result, not into B";
    QTest::newRow("Divide") << "divide_button"
                            << "Divide A by B";
    QTest::newRow("Power") << "power_button"
                           << "A to the power of B";
    QTest::newRow("Set as A and B") << "resultsetab_button"
                                    << "Copy the result into A and B";
}

void accessibility_test::symbol_captions_are_described() {
    // Read as the description and shown as the tooltip; the caption stays the name.
    QFETCH(QString, control);
    QFETCH(QString, description);
    auto* button = form_->findChild<QAbstractButton*>(control);
    QVERIFY(button != nullptr);
    QCOMPARE(accessible(button)->text(QAccessible::Description), description);
    QCOMPARE(button->toolTip(), description);
    QCOMPARE(spoken_name(button), button->text().remove(QLatin1Char('&')).trimmed());
}

void accessibility_test::every_function_button_is_described() {
    // In the three frames, every button but the digits and the separator says what it does;
    // those keep their plain names.
    int described = 0;
    for (QGroupBox* frame : form_->findChildren<QGroupBox*>()) {
        for (QPushButton* button : frame->findChildren<QPushButton*>()) {
            const QString description = accessible(button)->text(QAccessible::Description);
            const bool plain_key = button->text().size() == 1;
            QVERIFY2(description.isEmpty() == plain_key, qPrintable(button->objectName()));
            QVERIFY2(description != spoken_name(button), qPrintable(button->objectName()));
            QCOMPARE(button->toolTip(), description);
            described += plain_key ? 0 : 1;
        }
    }
    // Ten per operand frame, ten in the result frame.
    QCOMPARE(described, 30);
}

void accessibility_test::links_are_links_with_a_press_action_data() {
    QTest::addColumn<QString>("label");
    QTest::newRow("web") << "website2_label";
    QTest::newRow("mail") << "supportemail2_label";
}

void accessibility_test::links_are_links_with_a_press_action() {
    QFETCH(QString, label);
    tallisk::about_form* about = open_about();
    QVERIFY(about != nullptr);
    auto* link = about->findChild<QLabel*>(label);
    QVERIFY(link != nullptr);
    QAccessibleInterface* interface = accessible(link);
    QCOMPARE(interface->role(), QAccessible::Link);
    QCOMPARE(interface->text(QAccessible::Name), link->text());
    QVERIFY(!interface->text(QAccessible::Description).isEmpty());
    QVERIFY(!interface->state().focusable);
    QCOMPARE(link->focusPolicy(), Qt::NoFocus);

    QAccessibleActionInterface* actions = interface->actionInterface();
    QVERIFY(actions != nullptr);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    // The action opens what a click opens, and leaves the About window open.
    desktop_->opened_targets.clear();
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(desktop_->opened_targets.size(), 1);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(desktop_->opened_targets.size(), 2);
    QCOMPARE(desktop_->opened_targets.at(1), desktop_->opened_targets.at(0));
    QVERIFY(about->isVisible());
}

void accessibility_test::result_focus_is_announced_before_its_selection_data() {
    QTest::addColumn<bool>("by_add");
    QTest::addColumn<QString>("expected");
    // Add writes the result (its caret goes to the end) and gives it the focus.
    QTest::newRow("Add") << true << "focus; caret 2; selection 0-2 caret 2";
    QTest::newRow("focus coming back") << false << "focus; selection 0-2 caret 2";
}

void accessibility_test::result_focus_is_announced_before_its_selection() {
    // The result field selects its text as its focus arrives, before Qt announces the focus; a
    // reader that hears the selection first says "15 selected" without the field's name.
    QFETCH(bool, by_add);
    QFETCH(QString, expected);
    tallisk::main_form& form = *form_;
    tallisk::line_field* result = find_field(form, "result_textbox");
    QTest::keyClicks(find_field(form, "a_textbox"), QStringLiteral("7"));
    QTest::keyClicks(find_field(form, "b_textbox"), QStringLiteral("8"));
    if (!by_add) {
        find_button(form, "add_button")->click();
        find_field(form, "a_textbox")->setFocus(Qt::TabFocusReason);
        result->setCursorPosition(0);
    }
    QCoreApplication::processEvents();

    const std::size_t since = heard_events.size();
    if (by_add) {
        find_button(form, "add_button")->click();
    } else {
        result->setFocus(Qt::TabFocusReason);
    }
    QVERIFY(result->hasFocus());
    QCOMPARE(result->text(), QStringLiteral("15"));
    QCoreApplication::processEvents();
    // All of the field's events, each once, the focus first.
    QCOMPARE(heard_from(result, since), expected);
}

void accessibility_test::fields_edit_through_their_interface() {
    // Edits go through the field, so that the buttons follow; the result refuses them.
    tallisk::main_form& form = *form_;
    QAccessibleInterface* a_field = accessible(find_field(form, "a_textbox"));
    QVERIFY(a_field->state().editable);
    a_field->editableTextInterface()->insertText(0, QStringLiteral("12"));
    QCOMPARE(find_field(form, "a_textbox")->text(), QStringLiteral("12"));
    QVERIFY(find_button(form, "aptwo_button")->isEnabled());
    a_field->editableTextInterface()->replaceText(0, 1, QStringLiteral("x"));
    QCOMPARE(find_field(form, "a_textbox")->text(), QStringLiteral("x2"));
    QVERIFY(!find_button(form, "aptwo_button")->isEnabled());

    QAccessibleInterface* result = accessible(find_field(form, "result_textbox"));
    result->editableTextInterface()->insertText(0, QStringLiteral("7"));
    result->setText(QAccessible::Value, QStringLiteral("7"));
    QCOMPARE(find_field(form, "result_textbox")->text(), QString());
    QVERIFY(!find_button(form, "resultptwo_button")->isEnabled());

    // The selection reads back as set, and as the field holds it.
    a_field->textInterface()->setSelection(0, 0, 2);
    int start = -1;
    int end = -1;
    a_field->textInterface()->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 2);
    QCOMPARE(find_field(form, "a_textbox")->selectedText(), QStringLiteral("x2"));
    QCOMPARE(a_field->text(QAccessible::Value), QStringLiteral("x2"));
}

void accessibility_test::buttons_report_only_their_own_access_key_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    // Disabled at start (A and B are empty), Add still owns Alt+A; the keypad and the result
    // row sit in frames with access keys of their own and have none themselves.
    QTest::newRow("Add, disabled") << "add_button"
                                   << "Alt+A";
    QTest::newRow("Quit") << "quit_button"
                          << "Alt+Q";
    QTest::newRow("Swap") << "swap_button"
                          << "Alt+W";
    QTest::newRow("keypad 7 of A") << "a7_button"
                                   << "";
    QTest::newRow("keypad . of B") << "bdot_button"
                                   << "";
    QTest::newRow("Set as A") << "resultseta_button"
                              << "";
    QTest::newRow("root of the result") << "resultroot_button"
                                        << "";
    QTest::newRow("A's check box") << "aresult_checkbox"
                                   << "";
}

void accessibility_test::buttons_report_only_their_own_access_key() {
    // A reader takes the first key binding any action offers, or the accelerator text.
    QFETCH(QString, name);
    QFETCH(QString, key);
    auto* button = form_->findChild<QAbstractButton*>(name);
    QVERIFY(button != nullptr);
    QAccessibleInterface* interface = accessible(button);
    QAccessibleActionInterface* actions = interface->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(!actions->actionNames().isEmpty());
    QStringList bindings;
    for (const QString& action : actions->actionNames()) {
        bindings += actions->keyBindingsForAction(action);
    }
    bindings.removeAll(QString());
    QCOMPARE(bindings, key.isEmpty() ? QStringList() : QStringList{key});
    QCOMPARE(interface->text(QAccessible::Accelerator), key);
    const QString main_action = button->isCheckable() ? QAccessibleActionInterface::toggleAction()
                                                      : QAccessibleActionInterface::pressAction();
    QCOMPARE(actions->actionNames().first(), main_action);
}

void accessibility_test::buttons_control_nothing_but_what_they_click() {
    // Handlers connected to a button's clicked signal are not controls it drives.
    QWidget* window = form_.get();
    int checked = 0;
    for (QAbstractButton* button : form_->findChildren<QAbstractButton*>()) {
        const auto relations = accessible(button)->relations(QAccessible::AllRelations);
        for (const auto& [other, relation] : relations) {
            QVERIFY2(relation != QAccessible::Controlled && relation != QAccessible::Controller,
                     qPrintable(button->objectName()));
            QVERIFY(other->object() != window);
        }
        ++checked;
    }
    QVERIFY(checked > 60);
}

QTEST_MAIN(accessibility_test)
#include "accessibility_test.moc"
