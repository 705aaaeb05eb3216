#pragma once

#include "widgets/state_message_panel.h"

// The full-page state of a refused access: an icon, a title and a message in a centred panel.
class PermissionState : public StateMessagePanel
{
    Q_OBJECT

public:
    PermissionState(const QString &icon, const QString &title, const QString &message,
                    QWidget *parent = nullptr);
};
