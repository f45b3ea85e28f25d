#include "accessible_widgets.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

#include "about_form.h"
#include "accessible_text_field.h"
#include "entry_field.h"
#include "main_form.h"
#include "ui_about_form.h"

namespace tallisk {
namespace {

// A rule drawn only to divide a window: a plain frame shaped as a line.
bool is_decorative_line(const QWidget& widget) {
    const auto* frame = qobject_cast<const QFrame*>(&widget);
    return frame != nullptr && frame->metaObject() == &QFrame::staticMetaObject &&
           (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

// A window or a frame whose accessible children are the child widgets a user can perceive:
// neither decorative lines nor controls hidden for good.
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
            // Other windows (the About window has no owner, message boxes are top-level)
            // are the application's children, not this window's.
            if (child == nullptr || child->isWindow()) continue;
            if (child->isHidden() || is_decorative_line(*child)) continue;
            children.append(child);
        }
        return children;
    }
};

// A frame with a caption ("Number A"): a group, named after its caption, that labels what it
// holds, as Qt's own group box interface does.
class perceivable_group : public perceivable_container {
public:
    explicit perceivable_group(QGroupBox* frame)
        : perceivable_container(frame, QAccessible::Grouping) {}

    QString text(QAccessible::Text kind) const override {
        QString text = perceivable_container::text(kind);
        if (text.isEmpty() && kind == QAccessible::Name) {
            text = static_cast<QGroupBox*>(widget())->title().remove(QLatin1Char('&'));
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

// The About window: a dialog named after the window and the product with its version
// ("About Tallisk 2.5"). Screen readers speak a dialog's name when it opens, and among its
// texts only those of three words or more; the product's name and version stand in labels of
// a word each.
class about_dialog : public perceivable_container {
public:
    explicit about_dialog(about_form* window)
        : perceivable_container(window, QAccessible::Dialog), window_(*window) {}

    QString text(QAccessible::Text kind) const override {
        QString text = perceivable_container::text(kind);
        if (kind == QAccessible::Name) {
            const QString product = window_.ui().appname_label->text();
            const QString version = window_.ui().version_label->text();
            for (const QString& part : {product, version}) {
                if (!part.isEmpty()) text += QLatin1Char(' ') + part;
            }
        }
        return text;
    }

private:
    about_form& window_;
};

// What a screen reader says each link label of the About window does.
struct link_description {
    const char* name;
    const char* description;
};

constexpr link_description link_descriptions[] = {
    {"website2_label", "Open the maker's web site"},
    {"supportemail2_label", "Write a mail to support"},
};

const char* description_of_link(const QObject& label) {
    for (const link_description& link : link_descriptions) {
        if (label.objectName() == QLatin1String(link.name)) return link.description;
    }
    return nullptr;
}

// A link label of the About window: a link named by the address it shows, whose one action,
// press, does what a click on the label does. It never takes the focus.
class accessible_link : public QAccessibleWidget {
public:
    accessible_link(QLabel* label, about_form& window, const char* description)
        : QAccessibleWidget(label, QAccessible::Link), window_(window), description_(description) {}

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return static_cast<QLabel*>(widget())->text();
            case QAccessible::Description:
                return QLatin1String(description_);
            default:
                return QAccessibleWidget::text(kind);
        }
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        if (action == pressAction()) window_.click_link(widget());
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    about_form& window_;
    const char* description_;
};

}  // namespace

QAccessibleInterface* accessible_widget_factory(const QString& class_name, QObject* object) {
    // Qt asks once per class of the object's hierarchy, most derived first; each answer here
    // is given for the exact class only.
    if (class_name == QLatin1String(main_form::staticMetaObject.className())) {
        return new perceivable_container(static_cast<QWidget*>(object), QAccessible::Window);
    }
    if (class_name == QLatin1String(about_form::staticMetaObject.className())) {
        return new about_dialog(static_cast<about_form*>(object));
    }
    if (class_name == QLatin1String(entry_field::staticMetaObject.className())) {
        return new accessible_text_field(static_cast<entry_field*>(object));
    }
    if (class_name == QLatin1String("QGroupBox")) {
        return new perceivable_group(static_cast<QGroupBox*>(object));
    }
    if (class_name == QLatin1String("QLabel")) {
        auto* label = static_cast<QLabel*>(object);
        auto* window = qobject_cast<about_form*>(label->window());
        const char* description = description_of_link(*label);
        if (window != nullptr && description != nullptr) {
            return new accessible_link(label, *window, description);
        }
    }
    return nullptr;
}

}  // namespace tallisk
