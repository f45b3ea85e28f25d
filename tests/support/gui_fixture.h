#pragma once

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace tallisk_test {

// Makes `window` the active window, as the window system does when the user picks it, and
// waits until Qt says it is. False when it did not become active in time.
inline bool activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Fails the running test when a modal window is open at one of its checks, then closes that
// window so that the test can end. A test that opens a box on purpose inspects and closes it
// before the next check.
class modal_watchdog {
public:
    explicit modal_watchdog(int interval_ms = 1000) {
        timer_.setInterval(interval_ms);
        QObject::connect(&timer_, &QTimer::timeout, [] { close_modal_window(); });
        timer_.start();
    }

    // Also called at the end of every test. True when a modal window was open.
    static bool close_modal_window() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return false;
        const QString message =
            QStringLiteral("A modal window was left open: \"%1\"").arg(modal->windowTitle());
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        } else {
            modal->close();
        }
        return true;
    }

private:
    QTimer timer_;
};

}  // namespace tallisk_test
