#pragma once

#include <QAbstractButton>

// A button that draws itself (rows, tiles, menu entries, sidebar entries). It keeps whether the pointer
// is over it and repaints when that changes; a subclass that shows the change otherwise (an animation)
// overrides hoverChanged(). It also keeps whether its focus came from the keyboard, for the buttons that
// outline only that focus. Assistive tools read it through AccessibleButton (theme/accessibility.h).
class PaintedButton : public QAbstractButton
{
    Q_OBJECT

public:
    bool isHovered() const { return m_hovered; }
    // Has the focus, reached with the keyboard (Tab or Backtab), not the one a window gives on activation.
    bool hasKeyboardFocus() const { return m_keyboardFocus && hasFocus(); }

protected:
    explicit PaintedButton(QWidget *parent = nullptr);

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    virtual void hoverChanged() { update(); }

private:
    bool m_hovered = false;
    bool m_keyboardFocus = false;
};
