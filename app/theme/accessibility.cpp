#include "theme/accessibility.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// A button drawn by the program itself: a QAbstractButton that is none of Qt's own buttons, whose
// interfaces Qt serves.
bool isPaintedButton(const QObject *object)
{
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass()) {
        if (meta == &QAbstractButton::staticMetaObject)
            return true;
        if (meta == &QPushButton::staticMetaObject || meta == &QToolButton::staticMetaObject ||
            meta == &QCheckBox::staticMetaObject || meta == &QRadioButton::staticMetaObject)
            return false;
    }
    return false;
}

// Qt leaves popup windows out of the application's children, so a screen reader could not reach the
// profile menu or any other popup while it is open: these are listed after the other windows.
class ApplicationWithPopups : public QAccessibleApplication
{
public:
    int childCount() const override { return QAccessibleApplication::childCount() + int(popups().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QWidgetList shown = popups();
        return index - windows < shown.size()
                   ? QAccessible::queryAccessibleInterface(shown.at(index - windows))
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int index = QAccessibleApplication::indexOfChild(child);
        if (index >= 0 || !child)
            return index;
        const qsizetype popup = popups().indexOf(qobject_cast<QWidget *>(child->object()));
        return popup < 0 ? -1 : QAccessibleApplication::childCount() + int(popup);
    }

private:
    static QWidgetList popups()
    {
        QWidgetList shown;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->windowType() == Qt::Popup && window->isVisible())
                shown.append(window);
        }
        return shown;
    }
};

QAccessibleInterface *paintedButtonFactory(const QString &className, QObject *object)
{
    // Asked once per class of the object, the most derived first: answer only then.
    if (!object || className != QLatin1String(object->metaObject()->className()) || !isPaintedButton(object))
        return nullptr;
    return new AccessibleButton(static_cast<QAbstractButton *>(object));
}

QAccessibleInterface *applicationFactory(const QString &className, QObject *object)
{
    if (object && object == qApp && className == QLatin1String(object->metaObject()->className()))
        return new ApplicationWithPopups;
    return nullptr;
}

} // namespace

QString accessibleSummary(const QStringList &parts)
{
    QStringList shown;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            shown.append(part.trimmed());
    }
    return shown.join(QLatin1String(", "));
}

AccessibleButton::AccessibleButton(QAbstractButton *button)
    : QAccessibleWidget(button, QAccessible::Button)
{}

void installAccessibleFaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(paintedButtonFactory);
        QAccessible::installFactory(applicationFactory);
        // An interface for the application made before this is dropped, so the next query gets ours.
        if (QAccessibleInterface *current = QAccessible::queryAccessibleInterface(qApp);
            current && !dynamic_cast<ApplicationWithPopups *>(current))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(current));
        return true;
    }();
    Q_UNUSED(installed)
}

QAbstractButton *AccessibleButton::button() const
{
    return static_cast<QAbstractButton *>(widget());
}

QString AccessibleButton::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name && button()->accessibleName().isEmpty())
        return button()->text();
    return QAccessibleWidget::text(kind);
}

QAccessible::State AccessibleButton::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (button()->isCheckable()) {
        state.checkable = true;
        state.checked = button()->isChecked();
    }
    if (button()->isDown())
        state.pressed = true;
    if (const QVariant selected = button()->property("selected"); selected.isValid()) {
        state.selectable = true;
        state.selected = selected.toBool();
    }
    return state;
}

QStringList AccessibleButton::actionNames() const
{
    QStringList names;
    if (button()->isEnabled())
        names << (button()->isCheckable() ? toggleAction() : pressAction());
    return names + QAccessibleWidget::actionNames();
}

void AccessibleButton::doAction(const QString &actionName)
{
    if (actionName == pressAction() || actionName == toggleAction()) {
        // What a click does: a checkable button changes state and says so through `clicked`.
        if (button()->isEnabled())
            button()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}
