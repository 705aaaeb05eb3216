#include "widgets/painted_button.h"

PaintedButton::PaintedButton(QWidget *parent)
    : QAbstractButton(parent)
{}

void PaintedButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    hoverChanged();
    QAbstractButton::enterEvent(event);
}

void PaintedButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    hoverChanged();
    QAbstractButton::leaveEvent(event);
}
