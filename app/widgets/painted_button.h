#pragma once

#include <QAbstractButton>

// A button that draws itself (rows, tiles, menu entries, sidebar entries). It keeps whether the pointer
// is over it and repaints when that changes; a subclass that shows the change otherwise (an animation)
// overrides hoverChanged(). Assistive tools read it through AccessibleButton (theme/accessibility.h).
class PaintedButton : public QAbstractButton
{
    Q_OBJECT

public:
    bool isHovered() const { return m_hovered; }

protected:
    explicit PaintedButton(QWidget *parent = nullptr);

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    virtual void hoverChanged() { update(); }

private:
    bool m_hovered = false;
};
