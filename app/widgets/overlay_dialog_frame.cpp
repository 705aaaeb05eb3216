/*
 * Draws the white box, holds the content in a layout without margins and presents itself to
 * accessibility tools with the dialog role, through a factory function registered with
 * QAccessible.
 */
#include "widgets/overlay_dialog_frame.h"

#include "theme/app_colors.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QAccessibleInterface *dialogAccessible(const QString &className, QObject *object)
{
    // Null for any other class leaves the choice to the other factories and Qt's own defaults.
    if (className == QLatin1String("OverlayDialogFrame") && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Dialog);
    return nullptr;
}

} // namespace

OverlayDialogFrame::OverlayDialogFrame(int radius, QWidget *parent)
    : QWidget(parent)
    , m_radius(radius)
{
    // The initialiser of a local static runs once, so the factory is registered with the first
    // frame and not again for each later one.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(dialogAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled)

    // Holds the focus while nothing inside has it, so Escape still reaches the dialog.
    setFocusPolicy(Qt::ClickFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void OverlayDialogFrame::setContent(QWidget *content)
{
    layout()->addWidget(content);
}

void OverlayDialogFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::kWhite);
    painter.drawRoundedRect(rect(), m_radius, m_radius);
}
