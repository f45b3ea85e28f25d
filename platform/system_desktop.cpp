#include "platform/system_desktop.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QSpacerItem>
#include <QTime>

namespace tallisk {
namespace {

// Room beside a title's text: icon, three buttons and margins, as usual themes draw them.
constexpr int title_bar_room = 3 * 32 + 24 + 2 * 12;

// Usual desktops draw titles bold at up to 11 points (GNOME); openbox and Xfce use 8 to 9.
QFont usual_title_font() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    font.setPointSizeF(std::max(font.pointSizeF(), 11.0));
    return font;
}

// Wide enough that "Cosine A" and "Cosine B" do not both shrink to "C..." in the title bar.
int width_for_whole_title(const QString& title) {
    return QFontMetrics(usual_title_font()).horizontalAdvance(title) + title_bar_room;
}

}  // namespace

void system_desktop::show_failure_box(QWidget* parent, const QString& title, const QString& message,
                                      tallisk::failure_buttons buttons) {
    const bool retry_cancel = buttons == tallisk::failure_buttons::retry_cancel;
    QMessageBox box(QMessageBox::Critical, title, message,
                    retry_cancel ? QMessageBox::Retry | QMessageBox::Cancel : QMessageBox::Ok,
                    parent);
    box.setDefaultButton(retry_cancel ? QMessageBox::Retry : QMessageBox::Ok);
    // The box takes the width of its layout; an empty row as wide as the title widens it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width_for_whole_title(title), 0, QSizePolicy::Fixed,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void system_desktop::open_target(const QString& target) {
    // No shell: the target is one argument, unchanged.
    QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

double system_desktop::seconds_since_midnight() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

QString system_desktop::decimal_separator() {
    return QLocale::system().decimalPoint();
}

}  // namespace tallisk
