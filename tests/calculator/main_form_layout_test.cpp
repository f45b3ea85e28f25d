// The main window as built from its layout: every control's name, kind, caption, place, tab
// position and starting state, checked against a table kept here in twips (15 to a pixel).

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include <QCheckBox>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTest>

#include "calculator/main_form.h"
#include "linefield/line_field.h"
#include "look/window_look.h"
#include "tests/support/fake_desktop.h"
#include "tests/support/gui_fixture.h"

namespace {

enum class kind { frame, button, field, read_only_field, check_box, line };

struct control_row {
    const char* name;
    const char* container;
    kind what;
    const char* caption;  // a field's starting text
    // Left, top, width and height in twips; for a line its two end points.
    int left;
    int top;
    int width;
    int height;
    int tab;  // -1: no tab position
    bool enabled_after_load;
    bool visible;
};

constexpr bool on = true;
constexpr bool off = false;

// clang-format off
constexpr std::array<control_row, 80> controls{{
    {"a_frame", "main_form", kind::frame, "N&umber A", 120, 120, 3735, 3135, 0, on, on},
    {"b_frame", "main_form", kind::frame, "Numb&er B", 3960, 120, 3735, 3135, 24, on, on},
    {"swap_button", "main_form", kind::button, "S&wap A and B", 120, 3360, 1215, 375, 48, off, on},
    {"reset_button", "main_form", kind::button, "Reset (Esc)", 1440, 3360, 975, 375, 49, on, on},
    {"testnumber_textbox", "main_form", kind::read_only_field, "1.1", 2520, 3360, 375, 375, 50, on, off},
    {"multiply_button", "main_form", kind::button, "&Multiply", 120, 3840, 855, 375, 51, off, on},
    {"divide_button", "main_form", kind::button, "&Divide", 1080, 3840, 855, 375, 52, off, on},
    {"add_button", "main_form", kind::button, "&Add ", 2040, 3840, 855, 375, 53, off, on},
    {"subtract_button", "main_form", kind::button, "&Subtract", 3000, 3840, 855, 375, 54, off, on},
    {"power_button", "main_form", kind::button, "&Power", 3960, 3840, 855, 375, 55, off, on},
    {"and_button", "main_form", kind::button, "A&ND", 4920, 3840, 855, 375, 56, off, on},
    {"or_button", "main_form", kind::button, "O&R", 5880, 3840, 855, 375, 57, off, on},
    {"xor_button", "main_form", kind::button, "&XOR", 6840, 3840, 855, 375, 58, off, on},
    {"result_frame", "main_form", kind::frame, "&Final result", 120, 4320, 7575, 1215, 59, on, on},
    {"vline3_line", "main_form", kind::line, "", 120, 5640, 7680, 5640, -1, on, on},
    {"about_button", "main_form", kind::button, "A&bout", 120, 5760, 3735, 375, 71, on, on},
    {"quit_button", "main_form", kind::button, "&Quit", 3960, 5760, 3735, 375, 72, on, on},

    {"a_textbox", "a_frame", kind::field, "", 120, 240, 3495, 375, 1, on, on},
    {"a7_button", "a_frame", kind::button, "7", 120, 720, 375, 375, 10, on, on},
    {"a8_button", "a_frame", kind::button, "8", 600, 720, 375, 375, 11, on, on},
    {"a9_button", "a_frame", kind::button, "9", 1080, 720, 375, 375, 12, on, on},
    {"a4_button", "a_frame", kind::button, "4", 120, 1200, 375, 375, 7, on, on},
    {"a5_button", "a_frame", kind::button, "5", 600, 1200, 375, 375, 8, on, on},
    {"a6_button", "a_frame", kind::button, "6", 1080, 1200, 375, 375, 9, on, on},
    {"a1_button", "a_frame", kind::button, "1", 120, 1680, 375, 375, 4, on, on},
    {"a2_button", "a_frame", kind::button, "2", 600, 1680, 375, 375, 5, on, on},
    {"a3_button", "a_frame", kind::button, "3", 1080, 1680, 375, 375, 6, on, on},
    {"a0_button", "a_frame", kind::button, "0", 120, 2160, 855, 375, 3, on, on},
    {"adot_button", "a_frame", kind::button, ".", 1080, 2160, 375, 375, 2, on, on},
    {"anegpos_button", "a_frame", kind::button, "- / +", 120, 2640, 495, 375, 13, off, on},
    {"vline1_line", "a_frame", kind::line, "", 1560, 720, 1560, 3000, -1, on, on},
    {"arandom_button", "a_frame", kind::button, "Random", 1680, 720, 855, 375, 14, on, on},
    {"api_button", "a_frame", kind::button, "Pi", 2640, 720, 375, 375, 15, on, on},
    {"ab_button", "a_frame", kind::button, "=B", 3120, 720, 495, 375, 16, off, on},
    {"hline1_line", "a_frame", kind::line, "", 1680, 1200, 3600, 1200, -1, on, on},
    {"aroot_button", "a_frame", kind::button, "Root", 1680, 1320, 495, 375, 17, off, on},
    {"aptwo_button", "a_frame", kind::button, "^2", 2280, 1320, 375, 375, 18, off, on},
    {"apthree_button", "a_frame", kind::button, "^3", 2760, 1320, 375, 375, 19, off, on},
    {"asine_button", "a_frame", kind::button, "sin", 1680, 1800, 375, 375, 20, off, on},
    {"acosine_button", "a_frame", kind::button, "cos", 2160, 1800, 495, 375, 21, off, on},
    {"atangent_button", "a_frame", kind::button, "tan", 2760, 1800, 495, 375, 22, off, on},
    {"aresult_checkbox", "a_frame", kind::check_box, "Display as final result", 1680, 2280, 1935, 255, 23, on, on},

    {"b_textbox", "b_frame", kind::field, "", 120, 240, 3495, 375, 25, on, on},
    {"b7_button", "b_frame", kind::button, "7", 120, 720, 375, 375, 34, on, on},
    {"b8_button", "b_frame", kind::button, "8", 600, 720, 375, 375, 35, on, on},
    {"b9_button", "b_frame", kind::button, "9", 1080, 720, 375, 375, 36, on, on},
    {"b4_button", "b_frame", kind::button, "4", 120, 1200, 375, 375, 31, on, on},
    {"b5_button", "b_frame", kind::button, "5", 600, 1200, 375, 375, 32, on, on},
    {"b6_button", "b_frame", kind::button, "6", 1080, 1200, 375, 375, 33, on, on},
    {"b1_button", "b_frame", kind::button, "1", 120, 1680, 375, 375, 28, on, on},
    {"b2_button", "b_frame", kind::button, "2", 600, 1680, 375, 375, 29, on, on},
    {"b3_button", "b_frame", kind::button, "3", 1080, 1680, 375, 375, 30, on, on},
    {"b0_button", "b_frame", kind::button, "0", 120, 2160, 855, 375, 27, on, on},
    {"bdot_button", "b_frame", kind::button, ".", 1080, 2160, 375, 375, 26, on, on},
    {"bnegpos_button", "b_frame", kind::button, "- / +", 120, 2640, 495, 375, 37, off, on},
    {"vline2_line", "b_frame", kind::line, "", 1560, 720, 1560, 3000, -1, on, on},
    {"brandom_button", "b_frame", kind::button, "Random", 1680, 720, 855, 375, 38, on, on},
    {"bpi_button", "b_frame", kind::button, "Pi", 2640, 720, 375, 375, 39, on, on},
    {"ba_button", "b_frame", kind::button, "=A", 3120, 720, 495, 375, 40, off, on},
    {"hline2_line", "b_frame", kind::line, "", 1680, 1200, 3600, 1200, -1, on, on},
    {"broot_button", "b_frame", kind::button, "Root", 1680, 1320, 495, 375, 41, off, on},
    {"bptwo_button", "b_frame", kind::button, "^2", 2280, 1320, 375, 375, 42, off, on},
    {"bpthree_button", "b_frame", kind::button, "^3", 2760, 1320, 375, 375, 43, off, on},
    {"bsine_button", "b_frame", kind::button, "sin", 1680, 1800, 375, 375, 44, off, on},
    {"bcosine_button", "b_frame", kind::button, "cos", 2160, 1800, 495, 375, 45, off, on},
    {"btangent_button", "b_frame", kind::button, "tan", 2760, 1800, 495, 375, 46, off, on},
    {"bresult_checkbox", "b_frame", kind::check_box, "Display as final result", 1680, 2280, 1935, 255, 47, on, on},

    {"result_textbox", "result_frame", kind::read_only_field, "", 120, 240, 7335, 375, 60, on, on},
    {"resultnegpos_button", "result_frame", kind::button, "- / +", 120, 720, 495, 375, 61, off, on},
    {"Line3", "result_frame", kind::line, "", 720, 720, 720, 1080, -1, on, on},
    {"resultseta_button", "result_frame", kind::button, "Set as A", 840, 720, 855, 375, 62, off, on},
    {"resultsetb_button", "result_frame", kind::button, "Set as B", 1800, 720, 855, 375, 63, off, on},
    {"resultsetab_button", "result_frame", kind::button, "Set as A and B", 2760, 720, 1215, 375, 64, off, on},
    {"Line2", "result_frame", kind::line, "", 4080, 720, 4080, 1080, -1, on, on},
    {"resultroot_button", "result_frame", kind::button, "Root", 4200, 720, 495, 375, 65, off, on},
    {"resultptwo_button", "result_frame", kind::button, "^2", 4800, 720, 375, 375, 66, off, on},
    {"resultpthree_button", "result_frame", kind::button, "^3", 5280, 720, 375, 375, 67, off, on},
    {"resultsine_button", "result_frame", kind::button, "sin", 5760, 720, 375, 375, 68, off, on},
    {"resultcosine_button", "result_frame", kind::button, "cos", 6240, 720, 495, 375, 69, off, on},
    {"resulttangent_button", "result_frame", kind::button, "tan", 6840, 720, 495, 375, 70, off, on},
}};
// clang-format on

const std::map<QString, QString> field_accessible_names{
    {"a_textbox", "Number A"}, {"b_textbox", "Number B"}, {"result_textbox", "Final result"}};

int pixels(int twips) {
    return twips / 15;
}

QRect expected_geometry(const control_row& row) {
    if (row.what != kind::line) {
        return {pixels(row.left), pixels(row.top), pixels(row.width), pixels(row.height)};
    }
    // A line runs from (left, top) to (width, height), 1 pixel across.
    const int x = pixels(row.left);
    const int y = pixels(row.top);
    return {x, y, std::max(1, pixels(row.width) - x), std::max(1, pixels(row.height) - y)};
}

const control_row* find_row(const QString& name) {
    for (const control_row& row : controls) {
        if (name == QLatin1String(row.name)) return &row;
    }
    return nullptr;
}

}  // namespace

class main_form_layout_test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { tallisk::use_window_style(); }

    void init() {
        form_ = std::make_unique<tallisk::main_form>(desktop_);
        form_->Form_Load();
        QVERIFY(tallisk_test::activate(form_.get()));
    }

    void cleanup() {
        tallisk_test::modal_watchdog::close_modal_window();
        form_.reset();
    }

    void control_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < static_cast<int>(controls.size()); ++i) {
            QTest::newRow(controls[i].name) << i;
        }
    }

    void control() {
        QFETCH(int, index);
        const control_row& row = controls[index];

        const auto found = form_->findChildren<QWidget*>(QLatin1String(row.name));
        QCOMPARE(found.size(), 1);
        QWidget* widget = found.front();
        QCOMPARE(widget->parentWidget()->objectName(), QLatin1String(row.container));
        QCOMPARE(widget->geometry(), expected_geometry(row));
        QCOMPARE(widget->isVisible(), row.visible);
        QCOMPARE(widget->isEnabled(), row.enabled_after_load);

        const QString caption = QString::fromUtf8(row.caption);
        const QString accessible_caption = QString(caption).remove(QLatin1Char('&')).trimmed();
        switch (row.what) {
            case kind::frame: {
                auto* frame = qobject_cast<QGroupBox*>(widget);
                QVERIFY(frame != nullptr);
                QCOMPARE(frame->title(), caption);
                QCOMPARE(frame->accessibleName(), accessible_caption);
                break;
            }
            case kind::button: {
                auto* button = qobject_cast<QPushButton*>(widget);
                QVERIFY(button != nullptr);
                QCOMPARE(button->text(), caption);
                QCOMPARE(button->accessibleName(), accessible_caption);
                QVERIFY(!button->isDefault());
                QVERIFY(!button->autoDefault());
                break;
            }
            case kind::check_box: {
                auto* box = qobject_cast<QCheckBox*>(widget);
                QVERIFY(box != nullptr);
                QCOMPARE(box->text(), caption);
                QCOMPARE(box->accessibleName(), accessible_caption);
                QVERIFY(!box->isChecked());
                break;
            }
            case kind::field:
            case kind::read_only_field: {
                // Every field, the hidden one too, is the field that holds texts of any
                // length (the field's own tests) and lays out nothing until it is shown.
                auto* field = qobject_cast<tallisk::line_field*>(widget);
                QVERIFY(field != nullptr);
                QCOMPARE(field->text(), caption);
                QCOMPARE(field->isReadOnly(), row.what == kind::read_only_field);
                if (row.visible) {
                    QCOMPARE(field->accessibleName(),
                             field_accessible_names.at(QLatin1String(row.name)));
                }
                break;
            }
            case kind::line: {
                auto* line = qobject_cast<QFrame*>(widget);
                QVERIFY(line != nullptr);
                QCOMPARE(line->frameShape(), row.top == row.height ? QFrame::HLine : QFrame::VLine);
                QCOMPARE(line->focusPolicy(), Qt::NoFocus);
                break;
            }
        }
    }

    // Every named control of the window is in the table: nothing extra, nothing missing.
    void no_other_controls() {
        int named = 0;
        for (QWidget* widget : form_->findChildren<QWidget*>()) {
            if (widget->objectName().isEmpty() || widget->objectName().startsWith("qt_")) continue;
            QVERIFY2(find_row(widget->objectName()) != nullptr, qPrintable(widget->objectName()));
            ++named;
        }
        QCOMPARE(named, static_cast<int>(controls.size()));
    }

    // The controls stand in the window's focus chain in the order of their tab positions.
    void tab_positions() {
        std::map<int, int> chain_place_by_tab;
        int place = 0;
        for (QWidget* w = form_->nextInFocusChain(); w != form_.get(); w = w->nextInFocusChain()) {
            ++place;
            if (const control_row* row = find_row(w->objectName()); row && row->tab >= 0) {
                QVERIFY2(!chain_place_by_tab.contains(row->tab), row->name);
                chain_place_by_tab[row->tab] = place;
            }
        }
        QCOMPARE(static_cast<int>(chain_place_by_tab.size()), 73);
        int previous = 0;
        for (const auto& [tab, chain_place] : chain_place_by_tab) {
            QVERIFY2(chain_place > previous, qPrintable(QString("tab position %1").arg(tab)));
            previous = chain_place;
        }
    }

    // What the user sees of the decorative lines: light grey pixels along them.
    void lines_are_light_grey() {
        const QImage picture = form_->grab().toImage();
        for (const control_row& row : controls) {
            if (row.what != kind::line) continue;
            QWidget* line = form_->findChild<QWidget*>(QLatin1String(row.name));
            QVERIFY(line != nullptr);
            const QRect on_window(line->mapTo(form_.get(), QPoint(0, 0)), line->size());
            for (const QPoint point :
                 {on_window.topLeft(), on_window.center(), on_window.bottomRight()}) {
                QCOMPARE(picture.pixelColor(point * picture.devicePixelRatio()),
                         QColor(224, 224, 224));
            }
        }
    }

    void window_properties() {
        QCOMPARE(form_->windowTitle(), QStringLiteral("Tallisk"));
        QCOMPARE(form_->size(), QSize(521, 417));
        QCOMPARE(form_->minimumSize(), QSize(521, 417));
        QCOMPARE(form_->maximumSize(), QSize(521, 417));

        const Qt::WindowFlags flags = form_->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

        const QIcon icon = form_->windowIcon();
        QVERIFY(!icon.isNull());
        // The sizes title bars, task bars and switchers draw, each a picture of its own size;
        // the large ones come from the icon theme.
        const QList<QSize> sizes{{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
        QCOMPARE(icon.availableSizes(), sizes);
        for (const QSize& size : sizes) QCOMPARE(icon.pixmap(size).size(), size);

        const QPoint centre_offset =
            form_->frameGeometry().center() - form_->screen()->availableGeometry().center();
        QVERIFY2(centre_offset.manhattanLength() <= 1,
                 qPrintable(
                     QString("off centre by %1,%2").arg(centre_offset.x()).arg(centre_offset.y())));
    }

    void font() {
        QCOMPARE(form_->font().pixelSize(), 11);
        QCOMPARE(form_->font().weight(), QFont::Normal);
        if (QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"))) {
            QCOMPARE(QFontInfo(form_->font()).family(), QStringLiteral("Tahoma"));
        }
        // No control sets a font of its own.
        for (QWidget* widget : form_->findChildren<QWidget*>()) {
            QVERIFY2(!widget->testAttribute(Qt::WA_SetFont), qPrintable(widget->objectName()));
        }
    }

    // Every caption fits in its control with the window's font and style.
    void captions_fit() {
        for (const control_row& row : controls) {
            QWidget* widget = form_->findChild<QWidget*>(QLatin1String(row.name));
            QVERIFY(widget != nullptr);
            const QString shown = QString::fromUtf8(row.caption).remove(QLatin1Char('&'));
            const int text_width = widget->fontMetrics().horizontalAdvance(shown);
            int room = 0;
            if (auto* button = qobject_cast<QPushButton*>(widget)) {
                QStyleOptionButton option;
                option.initFrom(button);
                room = button->style()
                           ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                           .width();
            } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
                QStyleOptionButton option;
                option.initFrom(box);
                room =
                    box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
            } else if (qobject_cast<QGroupBox*>(widget) != nullptr) {
                room = widget->width() - 16;
            } else {
                continue;
            }
            QVERIFY2(text_width <= room, qPrintable(QString("%1: %2 pixels of text in %3")
                                                        .arg(row.name)
                                                        .arg(text_width)
                                                        .arg(room)));
        }
    }

    void start_up_state() {
        auto* a_field = form_->findChild<tallisk::line_field*>(QStringLiteral("a_textbox"));
        QCOMPARE(QApplication::focusWidget(), a_field);
        for (const char* name : {"a_textbox", "b_textbox", "result_textbox"}) {
            QCOMPARE(form_->findChild<tallisk::line_field*>(QLatin1String(name))->text(),
                     QString());
        }
        // The load step asked for the separator: the enabling ran.
        QVERIFY(desktop_.separator_reads > 0);
    }

private:
    tallisk_test::fake_desktop desktop_;
    std::unique_ptr<tallisk::main_form> form_;
    tallisk_test::modal_watchdog watchdog_;
};

QTEST_MAIN(main_form_layout_test)
#include "main_form_layout_test.moc"
