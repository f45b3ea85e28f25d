// The start-up floor for a Qt Widgets program: one fixed 521x417 window with 80 controls of the
// kinds Tallisk's main window has (frames, push buttons, line edits, check boxes), built in code
// with no Designer form, no registered font and no application logic. The start-up benchmark
// compares Tallisk with it.

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace {

constexpr int frame_count = 8;
constexpr int buttons_per_frame = 8;  // 64 buttons, as many as Tallisk's main window
constexpr int line_edit_count = 3;
constexpr int check_box_count = 5;  // 8 + 64 + 3 + 5 = 80 controls

void add_frame(QWidget& window, int index) {
    auto* frame = new QFrame(&window);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setGeometry(8 + (index % 4) * 128, 72 + (index / 4) * 112, 120, 104);
    for (int i = 0; i < buttons_per_frame; ++i) {
        auto* button = new QPushButton(QString::number(index * buttons_per_frame + i), frame);
        button->setGeometry(8 + (i % 3) * 36, 8 + (i / 3) * 32, 33, 25);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));  // the style Tallisk sets

    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.setFixedSize(521, 417);
    for (int i = 0; i < line_edit_count; ++i) {
        auto* field = new QLineEdit(QStringLiteral("0"), &window);
        field->setGeometry(8 + i * 170, 8, 162, 25);
    }
    for (int i = 0; i < check_box_count; ++i) {
        auto* box = new QCheckBox(QStringLiteral("Option %1").arg(i + 1), &window);
        box->setGeometry(8 + i * 102, 40, 96, 25);
    }
    for (int i = 0; i < frame_count; ++i) add_frame(window, i);
    window.show();
    return application.exec();
}
