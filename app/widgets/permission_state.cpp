/*
 * Passes its arguments unchanged to StateMessagePanel and adds no behaviour.
 */
#include "widgets/permission_state.h"

PermissionState::PermissionState(const QString &icon, const QString &title, const QString &message,
                                 QWidget *parent)
    : StateMessagePanel(icon, title, message, parent)
{}
