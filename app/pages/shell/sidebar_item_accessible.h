#pragma once

#include <QAccessibleWidget>

class SidebarItem;

// How assistive tools see a sidebar entry: a button named by its label that can be pressed, selected
// while its page is on screen. (Qt would announce a button that keeps a state as a check box.)
class SidebarItemAccessible : public QAccessibleWidget
{
public:
    explicit SidebarItemAccessible(SidebarItem *item);

    QString text(QAccessible::Text text) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    SidebarItem *item() const;
};

// Makes every SidebarItem use SidebarItemAccessible; safe to call more than once.
void installSidebarItemAccessibility();
