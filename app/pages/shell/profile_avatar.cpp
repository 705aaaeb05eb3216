/*
 * Paints a navy disc with white initials, worked out once from the name when the widget is made.
 */
#include "pages/shell/profile_avatar.h"

#include "pages/formatting.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"

#include <QPainter>

ProfileAvatar::ProfileAvatar(const QString &name, int radius, QWidget *parent)
    : QWidget(parent)
    , m_initials(initials(name))
    , m_radius(radius)
{
    setFixedSize(2 * radius, 2 * radius);
    // Clicks fall through to the widget beneath, so an avatar inside a button does not swallow
    // them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProfileAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::kNavy);
    painter.drawEllipse(rect());
    // The text grows with the disc: radius 20 gives 14.4, rounded to 14.
    painter.setFont(TextStyle{AppColors::kWhite, qRound(m_radius * 0.72), AppTheme::kHeaviest}.font());
    painter.setPen(AppColors::kWhite);
    painter.drawText(rect(), Qt::AlignCenter, m_initials);
}
