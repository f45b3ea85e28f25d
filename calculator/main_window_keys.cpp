#include "main_window_keys.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include "decimal_key.h"
#include "linefield/line_field.h"

namespace tallisk {
namespace {

bool is_enter(const QKeyEvent& key) {
    const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && others == Qt::NoModifier;
}

bool types_with_alt(const QKeyEvent& key) {
    return key.modifiers().testFlag(Qt::AltModifier) && !key.text().isEmpty() &&
           key.text().front().isPrint();
}

// The number pad's decimal key with NumLock on: KP_Decimal (".") or KP_Separator (",").
bool is_number_pad_decimal(const QKeyEvent& key) {
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return key.modifiers().testFlag(Qt::KeypadModifier) && !(key.modifiers() & chord) &&
           (key.text() == QLatin1String(".") || key.text() == QLatin1String(","));
}

}  // namespace

main_window_keys::main_window_keys(QWidget& window, const line_field& testnumber_textbox,
                                   clock_and_locale& locale)
    : QObject(&window), testnumber_textbox_(testnumber_textbox), locale_(locale) {
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        button->installEventFilter(this);
    }
    for (line_field* field : window.findChildren<line_field*>()) field->installEventFilter(this);
}

bool main_window_keys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto& key = *static_cast<QKeyEvent*>(event);

    if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
        if (!is_enter(key)) return false;
        // A held Enter does not repeat the click.
        if (!key.isAutoRepeat() && button->isEnabled()) button->click();
        return true;
    }
    auto* field = qobject_cast<line_field*>(watched);
    if (field == nullptr) return false;
    if (types_with_alt(key)) return true;
    if (is_number_pad_decimal(key) && !field->isReadOnly()) {
        const QString wanted = decimal_key_text(testnumber_textbox_, locale_);
        if (wanted == key.text()) return false;
        // Resend with the separator as text so it types like any key (selection, undo step);
        // the resent key passes this filter unchanged.
        QKeyEvent separator(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                            key.nativeVirtualKey(), key.nativeModifiers(), wanted,
                            key.isAutoRepeat(), key.count(), key.device());
        QCoreApplication::sendEvent(field, &separator);
        key.setAccepted(separator.isAccepted());
        return true;
    }
    return false;
}

}  // namespace tallisk
