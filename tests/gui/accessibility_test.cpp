// What a screen reader hears: every control of the main window has an accessible name and
// role, read through QAccessible as assistive technology reads them.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "fake_desktop.h"
#include "gui_fixture.h"
#include "main_form.h"

class accessibility_test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controls_are_named_after_their_captions();
    void fields_are_named_after_their_frames_data();
    void fields_are_named_after_their_frames();
    void result_field_is_announced_read_only();

private:
    static QString spoken_name(QWidget* widget) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        return accessible ? accessible->text(QAccessible::Name) : QString();
    }

    std::unique_ptr<tallisk_test::fake_desktop> desktop_;
    std::unique_ptr<tallisk::main_form> form_;
};

void accessibility_test::init() {
    desktop_ = std::make_unique<tallisk_test::fake_desktop>();
    form_ = std::make_unique<tallisk::main_form>(*desktop_);
    form_->Form_Load();
}

void accessibility_test::cleanup() {
    QVERIFY(!tallisk_test::modal_watchdog::close_modal_window());
    form_.reset();
    desktop_.reset();
}

void accessibility_test::controls_are_named_after_their_captions() {
    // Buttons, check boxes and frames: the caption as shown, without the access-key marker
    // and without surrounding blanks ("&Add " is heard as "Add").
    int checked = 0;
    for (QAbstractButton* button : form_->findChildren<QAbstractButton*>()) {
        QString expected = button->text().remove(QLatin1Char('&')).trimmed();
        QCOMPARE(spoken_name(button), expected);
        const QAccessible::Role role = QAccessible::queryAccessibleInterface(button)->role();
        QCOMPARE(role,
                 qobject_cast<QCheckBox*>(button) ? QAccessible::CheckBox : QAccessible::Button);
        ++checked;
    }
    for (QGroupBox* frame : form_->findChildren<QGroupBox*>()) {
        QCOMPARE(spoken_name(frame), frame->title().remove(QLatin1Char('&')));
        ++checked;
    }
    QVERIFY2(checked > 0, "the window has no buttons or frames to check");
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
    auto* edit = form_->findChild<QLineEdit*>(field);
    QVERIFY(edit != nullptr);
    QCOMPARE(spoken_name(edit), name);
    QCOMPARE(QAccessible::queryAccessibleInterface(edit)->role(), QAccessible::EditableText);
}

void accessibility_test::result_field_is_announced_read_only() {
    auto* result = form_->findChild<QLineEdit*>(QStringLiteral("result_textbox"));
    auto* operand = form_->findChild<QLineEdit*>(QStringLiteral("a_textbox"));
    QVERIFY(QAccessible::queryAccessibleInterface(result)->state().readOnly);
    QVERIFY(!QAccessible::queryAccessibleInterface(operand)->state().readOnly);
    QVERIFY(QAccessible::queryAccessibleInterface(result)->state().focusable);
}

QTEST_MAIN(accessibility_test)
#include "accessibility_test.moc"
