/*
 * Answers assistive tools for a sidebar entry, reading label and selection from the widget at each
 * query, so there is no copy to keep in step. A factory registered with QAccessible creates the
 * interface, and a press goes through click(), like any other activation of the button.
 */
#include "pages/shell/sidebar_item_accessible.h"

#include "pages/shell/sidebar_item.h"

SidebarItemAccessible::SidebarItemAccessible(SidebarItem *item)
    : QAccessibleWidget(item, QAccessible::Button)
{}

SidebarItem *SidebarItemAccessible::item() const
{
    return static_cast<SidebarItem *>(widget());
}

QString SidebarItemAccessible::text(QAccessible::Text text) const
{
    if (text == QAccessible::Name)
        return item()->item().label;
    return QAccessibleWidget::text(text);
}

QAccessible::State SidebarItemAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.selectable = true;
    state.selected = item()->isSelected();
    return state;
}

QStringList SidebarItemAccessible::actionNames() const
{
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void SidebarItemAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        item()->click();
    else
        QAccessibleWidget::doAction(actionName);
}

namespace {

QAccessibleInterface *sidebarItemInterface(const QString &className, QObject *object)
{
    // Returning null for any other class name leaves that object to the other factories.
    if (className == QLatin1String(SidebarItem::staticMetaObject.className()))
        return new SidebarItemAccessible(static_cast<SidebarItem *>(object));
    return nullptr;
}

} // namespace

void installSidebarItemAccessibility()
{
    // A static local is initialised once, so later calls skip the lambda.
    static const bool installed = [] {
        QAccessible::installFactory(sidebarItemInterface);
        return true;
    }();
    Q_UNUSED(installed)
}
