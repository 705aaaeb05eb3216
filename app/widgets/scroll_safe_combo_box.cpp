#include "widgets/scroll_safe_combo_box.h"

#include <QAbstractItemView>
#include <QWheelEvent>

void ScrollSafeComboBox::wheelEvent(QWheelEvent *event)
{
    if (hasFocus() && view()->isVisible()) {
        QComboBox::wheelEvent(event);
        return;
    }
    // Passed on to the scrolling area behind.
    event->ignore();
}
