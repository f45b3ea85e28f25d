#include "accessibility/accessible_widgets.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

namespace tallisk {
namespace {

// A plain QFrame shaped as a line.
bool is_decorative_line(const QWidget& widget) {
    const auto* frame = qobject_cast<const QFrame*>(&widget);
    return frame != nullptr && frame->metaObject() == &QFrame::staticMetaObject &&
           (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

// A window or frame whose accessible children leave out lines and hidden controls.
class perceivable_container : public QAccessibleWidget {
public:
    perceivable_container(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    int childCount() const override { return static_cast<int>(perceivable_children().size()); }

    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = perceivable_children();
        if (index < 0 || index >= children.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) return -1;
        return static_cast<int>(perceivable_children().indexOf(child->object()));
    }

protected:
    QList<QWidget*> perceivable_children() const {
        QList<QWidget*> children;
        for (QObject* object : widget()->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // Other windows (message boxes) belong to the application, not this window.
            if (child == nullptr || child->isWindow()) continue;
            if (child->isHidden() || is_decorative_line(*child)) continue;
            children.append(child);
        }
        return children;
    }
};

// A caption without its access-key marks: "&Add " reads "Add ", "A && B" reads "A & B".
QString without_access_key_marks(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype index = 0; index < caption.size(); ++index) {
        if (caption.at(index) == QLatin1Char('&')) {
            if (++index == caption.size()) break;
        }
        plain += caption.at(index);
    }
    return plain;
}

// A captioned frame: a group named by its caption that labels its children, as Qt's does.
class perceivable_group : public perceivable_container {
public:
    explicit perceivable_group(QGroupBox* frame)
        : perceivable_container(frame, QAccessible::Grouping) {}

    QString text(QAccessible::Text kind) const override {
        QString text = perceivable_container::text(kind);
        if (text.isEmpty() && kind == QAccessible::Name) {
            text = without_access_key_marks(static_cast<QGroupBox*>(widget())->title());
        }
        return text;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto found = perceivable_container::relations(match);
        if (match & QAccessible::Labelled) {
            for (QWidget* child : perceivable_children()) {
                found.append({QAccessible::queryAccessibleInterface(child), QAccessible::Labelled});
            }
        }
        return found;
    }
};

// Registered window classes and their roles.
std::vector<std::pair<QString, QAccessible::Role>>& window_classes() {
    static std::vector<std::pair<QString, QAccessible::Role>> classes;
    return classes;
}

// A button or check box reporting only its own access key, enabled or not, and no "controller
// for" relation. Qt's QAccessibleButton lends it the frame's access key, drops its action
// while disabled and makes it controller of the window; otherwise as Qt's.
class accessible_button : public QAccessibleWidget {
public:
    explicit accessible_button(QAbstractButton* button) : QAccessibleWidget(button) {}

    QAccessible::Role role() const override {
        if (!button()->isCheckable()) return QAccessible::Button;
        return button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name: {
                const QString name = widget()->accessibleName();
                return name.isEmpty() ? without_access_key_marks(button()->text()) : name;
            }
            case QAccessible::Accelerator:
                return access_key();
            default:
                return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const QAbstractButton* b = button();
        state.checkable = b->isCheckable();
        state.checked = b->isChecked();
        if (const auto* box = qobject_cast<const QCheckBox*>(b)) {
            state.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
        }
        state.pressed = b->isDown();
        if (const auto* push = qobject_cast<const QPushButton*>(b)) {
            state.defaultButton = push->isDefault();
        }
        return state;
    }

    // Main action first even when disabled: screen readers take the first action's binding.
    QStringList actionNames() const override {
        return QStringList{main_action()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != main_action()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (!button()->isEnabled()) return;
        if (button()->isCheckable()) {
            button()->toggle();
        } else {
            button()->animateClick();
        }
    }

    QStringList keyBindingsForAction(const QString& action) const override {
        if (action != main_action() || access_key().isEmpty()) return {};
        return {access_key()};
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    QString main_action() const { return button()->isCheckable() ? toggleAction() : pressAction(); }

    // "Alt+A", or empty.
    QString access_key() const { return button()->shortcut().toString(QKeySequence::PortableText); }
};

}  // namespace

void show_perceivable_children(const QMetaObject& window_class, QAccessible::Role role) {
    const QString name = QLatin1String(window_class.className());
    for (const auto& [known, known_role] : window_classes()) {
        if (known == name) return;
    }
    window_classes().emplace_back(name, role);
}

QAccessibleInterface* accessible_widget_factory(const QString& class_name, QObject* object) {
    // Qt asks per class, most derived first; answer for exact classes only.
    for (const auto& [window_class, role] : window_classes()) {
        if (class_name == window_class) {
            return new perceivable_container(static_cast<QWidget*>(object), role);
        }
    }
    if (class_name == QLatin1String("QPushButton") || class_name == QLatin1String("QCheckBox")) {
        return new accessible_button(static_cast<QAbstractButton*>(object));
    }
    if (class_name == QLatin1String("QGroupBox")) {
        return new perceivable_group(static_cast<QGroupBox*>(object));
    }
    return nullptr;
}

}  // namespace tallisk
