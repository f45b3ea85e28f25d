// Keys act in the order typed, also while a screen reader's bridge holds them: typed through
// the window system (as the X server delivers them, access keys matched at that stage) into
// the real main window, once straight and once with a stand-in for Qt's AT-SPI bridge that
// holds every key press and release until the test lets them go, as the bridge does while it
// waits for the screen reader's answer. Shortcuts must neither overtake the held keys nor act
// twice.
#include <memory>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "calculator/main_form.h"
#include "linefield/line_field.h"
#include "platform/keys_in_order.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/window_controls.h"

using tallisk_test::find_button;
using tallisk_test::find_field;

namespace {

// Holds every key press and release that reaches a window from the window system and posts
// copies back to the same window, in order, when released; a key held is a key not yet seen
// by any control, exactly as with Qt's bridge.
class holding_bridge : public QObject {
public:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!event->spontaneous()) return false;
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        held_.push_back(
            {target, std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(),
                                                 key->nativeScanCode(), key->nativeVirtualKey(),
                                                 key->nativeModifiers(), key->text(),
                                                 key->isAutoRepeat(), key->count())});
        return true;
    }

    void release_all() {
        for (held_key& key : held_) {
            if (key.target != nullptr) QCoreApplication::postEvent(key.target, key.event.release());
        }
        held_.clear();
        QCoreApplication::processEvents();
    }

    std::size_t held() const { return held_.size(); }

private:
    struct held_key {
        QPointer<QObject> target;
        std::unique_ptr<QKeyEvent> event;
    };
    std::vector<held_key> held_;
};

struct typed_key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

typed_key alt(Qt::Key key) {
    return {key, Qt::AltModifier};
}

typed_key plain(Qt::Key key) {
    return {key, Qt::NoModifier};
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<typed_key>)

class key_order_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keys_act_in_the_order_typed_data();
    void keys_act_in_the_order_typed();

private:
    tallisk_test::fake_desktop desktop_;
    std::unique_ptr<tallisk::main_form> form_;
    tallisk_test::modal_watchdog watchdog_;
};

void key_order_test::initTestCase() {
    tallisk::keep_keys_in_order();
}

void key_order_test::init() {
    form_ = std::make_unique<tallisk::main_form>(desktop_);
    form_->Form_Load();
    QVERIFY(tallisk_test::activate(form_.get()));
}

void key_order_test::cleanup() {
    tallisk_test::modal_watchdog::close_modal_window();
    form_.reset();
}

void key_order_test::keys_act_in_the_order_typed_data() {
    QTest::addColumn<bool>("held");
    QTest::addColumn<std::vector<typed_key>>("keys");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("adds");

    const std::vector<typed_key> burst = {alt(Qt::Key_U), plain(Qt::Key_1), plain(Qt::Key_2),
                                          alt(Qt::Key_E), plain(Qt::Key_3), alt(Qt::Key_A)};
    // Esc clears all three fields and keeps the focus: what was typed before it goes.
    const std::vector<typed_key> escape = {alt(Qt::Key_U),        plain(Qt::Key_4),
                                           plain(Qt::Key_Escape), plain(Qt::Key_5),
                                           alt(Qt::Key_E),        plain(Qt::Key_6)};
    // Tab from A reaches the keypad's "." and "0": Space presses "0", which writes into A.
    const std::vector<typed_key> keypad = {
        alt(Qt::Key_U),       plain(Qt::Key_7), plain(Qt::Key_Tab), plain(Qt::Key_Tab),
        plain(Qt::Key_Space), alt(Qt::Key_E),   plain(Qt::Key_2),   alt(Qt::Key_A)};
    // The number pad's digits, and a paste: the clipboard holds "45".
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    const std::vector<typed_key> number_pad = {alt(Qt::Key_U), {Qt::Key_1, pad}, {Qt::Key_2, pad},
                                               alt(Qt::Key_E), {Qt::Key_3, pad}, alt(Qt::Key_A)};
    const std::vector<typed_key> paste = {alt(Qt::Key_U),
                                          {Qt::Key_V, Qt::ControlModifier},
                                          alt(Qt::Key_E),
                                          plain(Qt::Key_6),
                                          alt(Qt::Key_A)};
    for (const bool held : {false, true}) {
        const char* how = held ? "held" : "straight";
        QTest::addRow("%s: Alt+U pad 1 pad 2 Alt+E pad 3 Alt+A", how) << held << number_pad << "12"
                                                                      << "3"
                                                                      << "15"
                                                                      << "result_textbox" << 1;
        QTest::addRow("%s: Alt+U Ctrl+V Alt+E 6 Alt+A", how) << held << paste << "45"
                                                             << "6"
                                                             << "51"
                                                             << "result_textbox" << 1;
        QTest::addRow("%s: Alt+U 1 2 Alt+E 3 Alt+A", how) << held << burst << "12"
                                                          << "3"
                                                          << "15"
                                                          << "result_textbox" << 1;
        QTest::addRow("%s: Alt+U 4 Esc 5 Alt+E 6", how) << held << escape << "5"
                                                        << "6"
                                                        << ""
                                                        << "b_textbox" << 0;
        QTest::addRow("%s: Alt+U 7 Tab Tab Space Alt+E 2 Alt+A", how) << held << keypad << "70"
                                                                      << "2"
                                                                      << "72"
                                                                      << "result_textbox" << 1;
    }
}

void key_order_test::keys_act_in_the_order_typed() {
    QFETCH(bool, held);
    QFETCH(std::vector<typed_key>, keys);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, result);
    QFETCH(QString, focus);
    QFETCH(int, adds);

    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    holding_bridge bridge;
    if (held) QCoreApplication::instance()->installEventFilter(&bridge);
    QSignalSpy add_clicks(find_button(*form_, "add_button"), &QPushButton::clicked);
    QWindow* window = form_->windowHandle();
    for (const typed_key& key : keys) QTest::keyClick(window, key.key, key.modifiers);
    if (held) {
        // Nothing may act while the keys are held, the access keys included.
        QVERIFY(bridge.held() >= 2 * keys.size());
        QCOMPARE(find_field(*form_, "a_textbox")->text(), QString());
        QCOMPARE(find_field(*form_, "a_textbox")->hasFocus(), true);
        bridge.release_all();
        QCoreApplication::instance()->removeEventFilter(&bridge);
    }

    // A button's access key clicks it a moment later (the button is shown pressed first); the
    // pause after gives a second click, were there one, the time to come.
    QTRY_COMPARE(find_field(*form_, "result_textbox")->text(), result);
    QTest::qWait(150);
    QCOMPARE(find_field(*form_, "a_textbox")->text(), a);
    QCOMPARE(find_field(*form_, "b_textbox")->text(), b);
    QCOMPARE(find_field(*form_, "result_textbox")->text(), result);
    QVERIFY(QApplication::focusWidget() != nullptr);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(add_clicks.count(), adds);
}

QTEST_MAIN(key_order_test)
#include "key_order_test.moc"
