#include "accessible_link.h"

#include <QAccessibleWidget>
#include <QString>

#include "widgets/clickable_label.h"

namespace tallisk {
namespace {

// A link named by its text, whose one action, press, clicks it; it never takes the focus.
class accessible_link : public QAccessibleWidget {
public:
    explicit accessible_link(clickable_label* label)
        : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return label()->text();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override {
        if (action == pressAction()) label()->click();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    clickable_label* label() const { return static_cast<clickable_label*>(widget()); }
};

}  // namespace

QAccessibleInterface* accessible_link_factory(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String(clickable_label::staticMetaObject.className())) {
        return new accessible_link(static_cast<clickable_label*>(object));
    }
    return nullptr;
}

}  // namespace tallisk
