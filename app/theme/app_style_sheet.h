#pragma once

#include <QString>

// The application's one style sheet: text fields, buttons, check boxes, drop-downs, menus, tooltips,
// scroll bars and tables. Colours come from AppColors.
QString appStyleSheet();
