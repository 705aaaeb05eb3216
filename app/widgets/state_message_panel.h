#pragma once

#include <QWidget>

class QVBoxLayout;

// The arrangement shared by the full-page error and permission states: centred with 32 of outer
// spacing, a Panel (inner spacing 22) holding an orange icon (44), 14 of space, the title (small
// headline), 8 of space and the message, centred. Callers may add a widget below (the retry button).
class StateMessagePanel : public QWidget
{
    Q_OBJECT

public:
    StateMessagePanel(const QString &icon, const QString &title, const QString &message,
                      QWidget *parent = nullptr);

    // Adds `widget` under the message after `spacing`, centred horizontally.
    void addBelow(QWidget *widget, int spacing);

    // Caps the panel's width; by default it is as wide as its longest text needs.
    void limitPanelWidth(int width);

private:
    void applyPanelWidth();

    QWidget *m_panel;
    int m_naturalWidth;
    int m_widthLimit = QWIDGETSIZE_MAX;
    QVBoxLayout *m_content;
};

class ActionButton;

// The full-page state of a failed load: "Données indisponibles", the failure's message and the
// always-enabled "Réessayer" button that asks for `retryRequested` (on the next turn of the event loop, so
// the retry may destroy this state at once). At most 480 wide, centred.
class ErrorState : public StateMessagePanel
{
    Q_OBJECT

public:
    explicit ErrorState(const QString &message, QWidget *parent = nullptr);

    ActionButton *retryButton() const { return m_retry; }

Q_SIGNALS:
    void retryRequested();

private:
    ActionButton *m_retry;
};

// The full-page state of a refused access: an icon, a title and a message in a centred panel.
class PermissionState : public StateMessagePanel
{
    Q_OBJECT

public:
    PermissionState(const QString &icon, const QString &title, const QString &message,
                    QWidget *parent = nullptr);
};
