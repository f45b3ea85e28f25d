// Both windows as a user sees them where Tahoma is missing: Wine's Tahoma file is not loaded,
// and a font configuration hides every Tahoma and Verdana face the system has (CTest sets
// FONTCONFIG_FILE). The window font is then the fallback face, and every caption and label
// must still show whole: each control's text, measured with its font's metrics, fits its box.

#include <memory>

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include "about/about_form.h"
#include "calculator/main_form.h"
#include "look/window_look.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/gui_fixture.h"

namespace {

// The room a control gives its text, or -1 for a control that shows no caption.
int text_room(QWidget& widget) {
    if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        return button->style()
            ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
            .width();
    }
    if (auto* box = qobject_cast<QCheckBox*>(&widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    }
    // A frame's caption is indented from both of its sides.
    if (qobject_cast<QGroupBox*>(&widget) != nullptr) return widget.width() - 16;
    return -1;
}

QString caption(QWidget& widget) {
    QString text;
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) text = button->text();
    if (auto* box = qobject_cast<QGroupBox*>(&widget)) text = box->title();
    return text.remove(QLatin1Char('&'));
}

// The controls of `window` whose text does not show whole, with what they need.
QStringList cut_texts(QWidget& window) {
    QStringList cut;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        const QFontMetrics metrics = widget->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // Wrapped at word boundaries; only the descent of the last line may fall outside.
            const int flags = Qt::AlignLeft | Qt::AlignTop |
                              (label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
            const QRect needed = metrics.boundingRect(label->contentsRect(), flags, label->text());
            if (needed.width() > label->contentsRect().width() ||
                needed.height() - metrics.descent() > label->contentsRect().height()) {
                cut << QStringLiteral("%1 (\"%2\") needs %3 x %4 in %5 x %6")
                           .arg(label->objectName(), label->text())
                           .arg(needed.width())
                           .arg(needed.height())
                           .arg(label->contentsRect().width())
                           .arg(label->contentsRect().height());
            }
            continue;
        }
        const int room = text_room(*widget);
        if (room < 0) continue;
        const QString text = caption(*widget);
        const int width = metrics.horizontalAdvance(text);
        if (width > room) {
            cut << QStringLiteral("%1 (\"%2\") needs %3 pixels in %4")
                       .arg(widget->objectName(), text)
                       .arg(width)
                       .arg(room);
        }
    }
    return cut;
}

}  // namespace

class window_font_fallback_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"),
                 "run through CTest, which hides the Tahoma and Verdana faces");
        tallisk::set_tahoma_file(QString());
        tallisk::use_window_style();
        QVERIFY2(!QFontDatabase::hasFamily(QStringLiteral("Tahoma")), "a Tahoma face is visible");
        QVERIFY2(!QFontDatabase::hasFamily(QStringLiteral("Verdana")), "a Verdana face is visible");
        QVERIFY2(QFontDatabase::hasFamily(tallisk::fallback_window_family()),
                 "the fallback face is not installed");
    }

    void cleanup() { tallisk_test::modal_watchdog::close_modal_window(); }

    // The windows take the fallback face itself, not some other face fontconfig offers.
    void window_font_is_the_fallback_face() {
        const QFont font = tallisk::window_font();
        QCOMPARE(QFontInfo(font).family(), tallisk::fallback_window_family());
        QCOMPARE(QFontInfo(font).pixelSize(), 11);
        QFont bold = font;
        bold.setWeight(QFont::Bold);
        QCOMPARE(QFontInfo(bold).family(), tallisk::fallback_window_family());
    }

    void main_window_texts_show_whole() {
        tallisk::main_form form(desktop_);
        form.Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(QFontInfo(form.font()).family(), tallisk::fallback_window_family());
        const QStringList cut = cut_texts(form);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("; "))));
    }

    void about_window_texts_show_whole() {
        tallisk::about_form about(desktop_);
        about.Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(QFontInfo(about.font()).family(), tallisk::fallback_window_family());
        const QStringList cut = cut_texts(about);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("; "))));
    }

private:
    tallisk_test::fake_desktop desktop_;
    tallisk_test::modal_watchdog watchdog_;
};

QTEST_MAIN(window_font_fallback_test)
#include "window_font_fallback_test.moc"
