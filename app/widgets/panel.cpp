/*
 * Draws the card and holds its child in a layout with equal margins; the shadow is a separate
 * widget that lies outside the card.
 */
#include "widgets/panel.h"

#include "theme/app_colors.h"
#include "widgets/soft_shadow.h"

#include <QPainter>
#include <QVBoxLayout>

Panel::Panel(QWidget *child, int spacing, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_shadow(new ShadowUnderlay(this, kRadius, SoftShadow{AppColors::kPanelShadow, {0, 8}, 20}))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(spacing, spacing, spacing, spacing);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

Panel::~Panel()
{
    // The underlay is a sibling, so Qt does not delete it as a child of the panel. If their parent
    // destroyed it first, the QPointer is null and this does nothing.
    delete m_shadow;
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::kBorder, 1));
    painter.setBrush(AppColors::kWhite);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}
