// The Latin letter of a physical key, read from the keymap of the window system the test runs
// on, with a Hebrew layout beside US, whose first group has no Latin letter on any key.
#include <optional>

#include <QGuiApplication>
#include <QTest>

#include "platform/physical_key_letter.h"

Q_DECLARE_METATYPE(std::optional<Qt::Key>)

class physical_key_letter_test : public QObject {
    Q_OBJECT

private slots:
    void letter_of_key_data() {
        QTest::addColumn<quint32>("key_code");
        QTest::addColumn<std::optional<Qt::Key>>("letter");
        // xkb key codes: the evdev code plus 8.
        QTest::newRow("W, an apostrophe in the Hebrew group") << 25u << std::optional(Qt::Key_W);
        QTest::newRow("Q, a slash in the Hebrew group") << 24u << std::optional(Qt::Key_Q);
        QTest::newRow("A, a Hebrew letter") << 38u << std::optional(Qt::Key_A);
        QTest::newRow("the key left of 1, no letter in any group")
            << 49u << std::optional<Qt::Key>();
        QTest::newRow("no key code") << 0u << std::optional<Qt::Key>();
    }

    void letter_of_key() {
        QFETCH(quint32, key_code);
        QFETCH(std::optional<Qt::Key>, letter);
        QCOMPARE(tallisk::latin_letter_of_physical_key(key_code), letter);
    }
};

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    physical_key_letter_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "physical_key_letter_test.moc"
