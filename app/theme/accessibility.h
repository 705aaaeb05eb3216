#pragma once

#include <QAccessibleWidget>
#include <QStringList>

class QAbstractButton;

// How assistive technologies read the program's painted widgets.

// What a painted row or card shows, for its accessible description: the texts in reading order, the
// empty ones left out, separated by commas so that a screen reader pauses between them.
QString accessibleSummary(const QStringList &parts);

// Serves the painted buttons with AccessibleButton and lists open popups (the profile menu) among the
// application's windows, from now on. Installed once by AppTheme::apply.
void installAccessibleFaces();

// How assistive technologies see the program's painted buttons (the classes drawn straight on
// QAbstractButton: switches, filter chips, page numbers, rows, tiles, menu entries). Their one action,
// Press or Toggle, does what a click does: Qt's own answer to Toggle flips the checked state without
// `clicked`, so a switch would show a change that nobody made. The name is the accessible name or the
// text; the description says what the control shows. A button that keeps a selection of its own (a
// `selected` property, like the sidebar's entries) is selectable, and selected while it is: Qt would
// announce a button that keeps a state as a check box.
class AccessibleButton : public QAccessibleWidget
{
public:
    explicit AccessibleButton(QAbstractButton *button);

    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    QAbstractButton *button() const;
};
