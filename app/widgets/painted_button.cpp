/*
 * Tracks hover and the origin of the focus from Qt's events, then passes each event on to
 * QAbstractButton. The hover flag is stored before hoverChanged() runs, so an override already
 * reads the new state.
 */
#include "widgets/painted_button.h"

#include <QFocusEvent>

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

void PaintedButton::focusInEvent(QFocusEvent *event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void PaintedButton::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}
