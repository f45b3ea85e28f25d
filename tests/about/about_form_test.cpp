// The About window: opened from the main window, one at a time, filled in by its load step,
// closed by Close, Enter, Esc and Alt+C, with two links handed to the desktop.

#include <array>
#include <memory>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include "about/about_form.h"
#include "calculator/main_form.h"
#include "look/colour_contrast.h"
#include "look/window_look.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/gui_fixture.h"
#include "tests/support/window_controls.h"

using tallisk_test::find_button;
using tallisk_test::find_field;
using tallisk_test::find_label;

namespace {

enum class face { window, verdana };

struct label_row {
    const char* name;
    // Left, top, width and height in twips, 15 to the pixel.
    int left;
    int top;
    int width;
    int height;
    face font;
    int pixel_size;
    bool bold;
    QColor colour;  // invalid: the standard text colour
};

const QColor grey(128, 128, 128);
const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor standard;

// clang-format off
const std::array<label_row, 10> labels{{
    {"kestrine_label", 360, 120, 975, 255, face::verdana, 13, true, grey},
    {"appname_label", 960, 240, 2175, 495, face::verdana, 24, true, standard},
    {"version_label", 3240, 240, 615, 375, face::verdana, 24, false, red},
    {"copyright_label", 960, 840, 4455, 255, face::window, 11, false, standard},
    {"productid_label", 1320, 1200, 4095, 255, face::window, 11, false, standard},
    {"warning_label", 120, 1680, 5295, 975, face::window, 11, false, red},
    {"website1_label", 120, 2880, 735, 255, face::window, 11, false, standard},
    {"website2_label", 1440, 2880, 3135, 255, face::window, 11, true, blue},
    {"supportemail1_label", 120, 3240, 1215, 255, face::window, 11, false, standard},
    {"supportemail2_label", 1440, 3240, 1815, 255, face::window, 11, true, blue},
}};
// clang-format on

int pixels(int twips) {
    return twips / 15;
}

QColor text_colour(const QWidget& widget) {
    return widget.palette().color(QPalette::WindowText);
}

// The About windows on screen.
QList<tallisk::about_form*> about_windows() {
    QList<tallisk::about_form*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* about = qobject_cast<tallisk::about_form*>(widget);
        if (about != nullptr && about->isVisible()) found.append(about);
    }
    return found;
}

// Runs the deletions that closing a window leaves behind.
void flush_deletions() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class about_form_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { tallisk::use_window_style(); }

    void init() {
        form_ = std::make_unique<tallisk::main_form>(desktop_);
        form_->Form_Load();
        QVERIFY(tallisk_test::activate(form_.get()));
        desktop_.opened_targets.clear();
    }

    void cleanup() {
        tallisk_test::modal_watchdog::close_modal_window();
        form_.reset();
        flush_deletions();
        QVERIFY2(about_windows().isEmpty(), "the About window outlived the main window");
    }

    // Opens the About window with the About button and makes it the active window.
    tallisk::about_form* open_about() {
        QTest::mouseClick(find_button(*form_, "about_button"), Qt::LeftButton);
        const auto windows = about_windows();
        if (windows.size() != 1) return nullptr;
        return tallisk_test::activate(windows.front()) ? windows.front() : nullptr;
    }

    void opened_by_the_about_button_data() {
        QTest::addColumn<bool>("by_access_key");
        QTest::newRow("click") << false;
        QTest::newRow("Alt+B") << true;
    }

    void opened_by_the_about_button() {
        QFETCH(bool, by_access_key);
        QVERIFY(about_windows().isEmpty());
        if (by_access_key) {
            QTest::keyClick(find_field(*form_, "a_textbox"), Qt::Key_B, Qt::AltModifier);
        } else {
            QTest::mouseClick(find_button(*form_, "about_button"), Qt::LeftButton);
        }
        // An access key clicks its button a moment later.
        QTRY_COMPARE(about_windows().size(), 1);
    }

    // The load step: the version from the build's version numbers and the two notices.
    void load_step_fills_in_the_texts() {
        tallisk::about_form* about = open_about();
        QVERIFY(about != nullptr);
        QCOMPARE(find_label(*about, "version_label")->text(), QStringLiteral("2.5"));
        QCOMPARE(find_label(*about, "copyright_label")->text(),
                 QStringLiteral("Copyright \u00a9 2026 Kestrine. All rights reserved."));
        QCOMPARE(find_label(*about, "productid_label")->text(),
                 QStringLiteral("Product ID: TLK-0205-0001"));
        QVERIFY(
            find_label(*about, "warning_label")->text().contains(QStringLiteral("copyright law")));
        QCOMPARE(find_label(*about, "appname_label")->text(), QStringLiteral("Tallisk"));
        QCOMPARE(find_label(*about, "kestrine_label")->text(), QStringLiteral("Kestrine"));
    }

    void links_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("before_caption");  // what the target holds around the
        QTest::addColumn<QString>("after_caption");   // label's caption

        QTest::newRow("website") << "website2_label"
                                 << "https://www.example.com/"
                                 << ""
                                 << "";
        QTest::newRow("support e-mail") << "supportemail2_label"
                                        << "mailto:support@example.com?subject=Tallisk 2.5"
                                        << "mailto:"
                                        << "?subject=Tallisk 2.5";
    }

    // A click hands the exact target to the desktop, the space of the subject unencoded, and
    // the label shows the very address the target uses. The window stays open.
    void links() {
        QFETCH(QString, label);
        QFETCH(QString, target);
        QFETCH(QString, before_caption);
        QFETCH(QString, after_caption);

        tallisk::about_form* about = open_about();
        QVERIFY(about != nullptr);
        auto* link = about->findChild<QLabel*>(label);
        QVERIFY(link != nullptr);
        QCOMPARE(before_caption + link->text() + after_caption, target);

        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(desktop_.opened_targets, QStringList{target});
        QCOMPARE(about_windows(), QList<tallisk::about_form*>{about});
        QVERIFY(form_->isEnabled());
    }

    void link_feedback_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("release_at");
        QTest::addColumn<int>("opened");

        for (const char* label : {"website2_label", "supportemail2_label"}) {
            QTest::addRow("%s, left", label) << label << Qt::LeftButton << QPoint(5, 5) << 1;
            QTest::addRow("%s, right", label) << label << Qt::RightButton << QPoint(5, 5) << 0;
            QTest::addRow("%s, middle", label) << label << Qt::MiddleButton << QPoint(5, 5) << 0;
            QTest::addRow("%s, left released outside", label)
                << label << Qt::LeftButton << QPoint(5, 100) << 0;
        }
    }

    // Red while any button is held on a link, blue again on release; the link opens after
    // the release of the left button over it.
    void link_feedback() {
        QFETCH(QString, label);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, release_at);
        QFETCH(int, opened);

        tallisk::about_form* about = open_about();
        QVERIFY(about != nullptr);
        auto* link = about->findChild<QLabel*>(label);
        QVERIFY(link != nullptr);
        QCOMPARE(text_colour(*link), blue);

        QTest::mousePress(link, button, {}, QPoint(5, 5));
        QCOMPARE(text_colour(*link), red);
        QVERIFY(desktop_.opened_targets.isEmpty());

        QTest::mouseRelease(link, button, {}, release_at);
        QCOMPARE(text_colour(*link), blue);
        QCOMPARE(desktop_.opened_targets.size(), opened);
    }

    void double_click_opens_once_data() {
        QTest::addColumn<QList<int>>("events");  // QEvent::Type of each mouse event
        const int press = QEvent::MouseButtonPress;
        const int release = QEvent::MouseButtonRelease;
        const int double_click = QEvent::MouseButtonDblClick;
        QTest::newRow("second press as a double click")
            << QList<int>{press, release, double_click, release};
        QTest::newRow("second press followed by a double click")
            << QList<int>{press, release, press, double_click, release};
    }

    // A double click opens the link once, red while held and blue at the end.
    void double_click_opens_once() {
        QFETCH(QList<int>, events);
        tallisk::about_form* about = open_about();
        QVERIFY(about != nullptr);
        QLabel* link = find_label(*about, "website2_label");
        const QPointF inside(5, 5);
        for (const int type : events) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent event(static_cast<QEvent::Type>(type), inside, link->mapToGlobal(inside),
                              Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, {});
            QApplication::sendEvent(link, &event);
            QCOMPARE(text_colour(*link), down ? red : blue);
        }
        QCOMPARE(desktop_.opened_targets.size(), 1);
    }

    void one_window_at_a_time_data() {
        QTest::addColumn<bool>("behind_main_window");
        QTest::newRow("About in front") << false;
        QTest::newRow("About behind the main window") << true;
    }

    // A second About click changes nothing: no second window, no new load step, the active
    // window stays as it was.
    void one_window_at_a_time() {
        QFETCH(bool, behind_main_window);

        tallisk::about_form* about = open_about();
        QVERIFY(about != nullptr);
        // Marks the window: a new load step would write the version again.
        find_label(*about, "version_label")->setText(QStringLiteral("unchanged"));
        if (behind_main_window) {
            QVERIFY(tallisk_test::activate(form_.get()));
        }
        QWidget* active = QApplication::activeWindow();

        find_button(*form_, "about_button")->click();
        // A window activation arrives as a window-system event; let it come, if any.
        QCoreApplication::processEvents();
        QCOMPARE(about_windows(), QList<tallisk::about_form*>{about});
        QCOMPARE(find_label(*about, "version_label")->text(), QStringLiteral("unchanged"));
        QCOMPARE(QApplication::activeWindow(), active);
    }

    void close_keys_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Close clicked") << Qt::Key_unknown << Qt::KeyboardModifiers();
        QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
        QTest::newRow("Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow("Esc") << Qt::Key_Escape << Qt::KeyboardModifiers();
        QTest::newRow("Alt+C") << Qt::Key_C << Qt::KeyboardModifiers(Qt::AltModifier);
    }

    // Close and its keys destroy the window; the next About click builds a new one and runs
    // its load step again. The main window is not touched.
    void close_keys() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);

        find_field(*form_, "a_textbox")->set_text_and_signal(QStringLiteral("12"));
        QPointer<tallisk::about_form> about = open_about();
        QVERIFY(about != nullptr);
        find_label(*about, "version_label")->setText(QStringLiteral("old"));
        if (key == Qt::Key_unknown) {
            QTest::mouseClick(find_button(*about, "close_button"), Qt::LeftButton);
        } else {
            QTest::keyClick(about->focusWidget(), key, modifiers);
        }
        QTRY_VERIFY(about_windows().isEmpty());
        flush_deletions();
        QVERIFY(about.isNull());
        // Esc did not reach the main window's Reset.
        QCOMPARE(find_field(*form_, "a_textbox")->text(), QStringLiteral("12"));

        tallisk::about_form* again = open_about();
        QVERIFY(again != nullptr);
        QCOMPARE(find_label(*again, "version_label")->text(), QStringLiteral("2.5"));
    }

    // Closed and opened again before the closed window is gone: the new click still counts.
    void reopen_right_after_close() {
        QPointer<tallisk::about_form> about = open_about();
        QVERIFY(about != nullptr);
        find_button(*about, "close_button")->click();
        find_button(*form_, "about_button")->click();
        const auto windows = about_windows();
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows.front() != about.data());
        flush_deletions();
        QVERIFY(about.isNull());
        QCOMPARE(about_windows(), windows);
    }

    // Closing the main window ends the program, and the About window goes with it.
    void closing_the_main_window_closes_about() {
        QPointer<tallisk::about_form> about = open_about();
        QVERIFY(about != nullptr);
        form_->close();
        QVERIFY(about.isNull() || about->isHidden());
        QVERIFY(about_windows().isEmpty());
    }

    void window() {
        tallisk::about_form* about = open_about();
        QVERIFY(about != nullptr);
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(about->size(), QSize(369, 281));
        QCOMPARE(about->minimumSize(), QSize(369, 281));
        QCOMPARE(about->maximumSize(), QSize(369, 281));

        const Qt::WindowFlags flags = about->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

        // No owner, modeless: the main window stays usable.
        QCOMPARE(about->parentWidget(), nullptr);
        QCOMPARE(about->windowModality(), Qt::NonModal);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);

        // Centred to the pixel: an odd leftover splits into halves that round either way.
        const QPoint centre_offset =
            about->frameGeometry().center() - about->screen()->availableGeometry().center();
        QVERIFY2(qAbs(centre_offset.x()) <= 1 && qAbs(centre_offset.y()) <= 1,
                 qPrintable(
                     QString("off centre by %1,%2").arg(centre_offset.x()).arg(centre_offset.y())));

        QCOMPARE(about->palette().color(QPalette::Window), QColor(224, 224, 224));
        QVERIFY(about->autoFillBackground());
        QCOMPARE(about->grab().toImage().pixelColor(2, 2), QColor(224, 224, 224));

        QCOMPARE(about->font().pixelSize(), 11);
        QCOMPARE(about->font().weight(), QFont::Normal);
        QCOMPARE(about->font().family(), tallisk::window_font().family());
    }

    // Only Close takes the focus; it is the default button and carries Alt+C.
    void close_button() {
        tallisk::about_form* about = open_about();
        QVERIFY(about != nullptr);
        QPushButton* close = find_button(*about, "close_button");
        QCOMPARE(close->text(), QStringLiteral("&Close"));
        QCOMPARE(close->geometry(), QRect(pixels(120), pixels(3720), pixels(5295), pixels(375)));
        QVERIFY(close->isDefault());
        QCOMPARE(QApplication::focusWidget(), close);
        for (QWidget* widget : about->findChildren<QWidget*>()) {
            if (widget == close) continue;
            QVERIFY2(widget->focusPolicy() == Qt::NoFocus, qPrintable(widget->objectName()));
        }
        QTest::keyClick(close, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), close);
    }

    void label_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
            QTest::newRow(labels[i].name) << i;
        }
    }

    // Place, font and colour of every label; each caption fits its box, wrapped at word
    // boundaries where it is longer than a line.
    void label() {
        QFETCH(int, index);
        const label_row& row = labels[index];

        tallisk::about_form* about = open_about();
        QVERIFY(about != nullptr);
        auto* label = about->findChild<QLabel*>(QLatin1String(row.name));
        QVERIFY(label != nullptr);
        QCOMPARE(label->parentWidget(), about);
        QCOMPARE(label->geometry(),
                 QRect(pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height)));
        QVERIFY(!label->autoFillBackground());
        QVERIFY(label->alignment().testFlag(Qt::AlignLeft));
        QVERIFY(label->wordWrap());
        QVERIFY(!label->text().isEmpty());

        const QFont font = label->font();
        QCOMPARE(font.pixelSize(), row.pixel_size);
        QCOMPARE(font.weight(), row.bold ? QFont::Bold : QFont::Normal);
        if (row.font == face::verdana) {
            if (QFontDatabase::hasFamily(QStringLiteral("Verdana"))) {
                QCOMPARE(QFontInfo(font).family(), QStringLiteral("Verdana"));
            } else if (QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"))) {
                QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Sans"));
            }
        } else {
            QCOMPARE(font.family(), tallisk::window_font().family());
        }

        const QColor expected_colour =
            row.colour.isValid() ? row.colour : QApplication::palette().color(QPalette::WindowText);
        QCOMPARE(text_colour(*label), expected_colour);

        // Only the descent of the last line may fall outside the box: Verdana's line at 18
        // point is taller than the version label.
        const QFontMetrics metrics = label->fontMetrics();
        const QRect needed = metrics.boundingRect(
            label->contentsRect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, label->text());
        QVERIFY2(needed.width() <= label->width() &&
                     needed.height() - metrics.descent() <= label->height(),
                 qPrintable(QString("%1 needs %2 x %3")
                                .arg(row.name)
                                .arg(needed.width())
                                .arg(needed.height())));
    }

    // Under a dark theme the labels without a colour of their own take one that reads on the
    // window's fixed grey (the theme's light text would not); the colours the window fixes
    // stay as they are.
    void labels_read_on_the_grey_under_a_dark_theme() {
        const QPalette light = QApplication::palette();
        QPalette dark = light;
        dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xec));
        dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xec));
        QApplication::setPalette(dark);
        const auto restore = qScopeGuard([&] { QApplication::setPalette(light); });

        tallisk::about_form* about = open_about();
        QVERIFY(about != nullptr);
        const QColor background = about->palette().color(QPalette::Window);
        QCOMPARE(background, QColor(224, 224, 224));
        for (const label_row& row : labels) {
            const auto* label = about->findChild<QLabel*>(QLatin1String(row.name));
            QVERIFY2(label != nullptr, row.name);
            if (row.colour.isValid()) {
                QCOMPARE(text_colour(*label), row.colour);
            } else {
                const double ratio = tallisk::contrast_ratio(text_colour(*label), background);
                QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2:1 with %3")
                                                      .arg(QLatin1String(row.name))
                                                      .arg(ratio, 0, 'f', 2)
                                                      .arg(text_colour(*label).name())));
            }
        }
        // The Close button keeps the theme's own colours: its face comes from the theme.
        QCOMPARE(find_button(*about, "close_button")->palette().color(QPalette::ButtonText),
                 dark.color(QPalette::ButtonText));
    }

    // The three silver rules: 1 pixel high, from 8 to 360 pixels across, silver on screen.
    void rules() {
        tallisk::about_form* about = open_about();
        QVERIFY(about != nullptr);
        const QImage picture = about->grab().toImage();
        for (const auto& [name, top] :
             {std::pair{"hline1_line", 1560}, std::pair{"hline2_line", 2760},
              std::pair{"hline3_line", 3600}}) {
            auto* line = about->findChild<QFrame*>(QLatin1String(name));
            QVERIFY2(line != nullptr, name);
            QCOMPARE(line->geometry(), QRect(pixels(120), pixels(top), pixels(5400 - 120), 1));
            QCOMPARE(line->frameShape(), QFrame::HLine);
            for (const QPoint point : {line->geometry().topLeft(), line->geometry().center(),
                                       line->geometry().bottomRight()}) {
                QCOMPARE(picture.pixelColor(point * picture.devicePixelRatio()),
                         QColor(192, 192, 192));
            }
        }
    }

private:
    tallisk_test::fake_desktop desktop_;
    std::unique_ptr<tallisk::main_form> form_;
    tallisk_test::modal_watchdog watchdog_;
};

QTEST_MAIN(about_form_test)
#include "about_form_test.moc"
