#pragma once

#include <QComboBox>

// A drop-down selector that the mouse wheel does not change while it is closed: a merchant scrolling a
// dialog over it would otherwise change its value without noticing. The wheel then scrolls what lies
// under it; once the list is open and the selector has the focus, the wheel moves in the list as usual.
class ScrollSafeComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent *event) override;
};
