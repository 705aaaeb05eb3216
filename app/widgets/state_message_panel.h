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
