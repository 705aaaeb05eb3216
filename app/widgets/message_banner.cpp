/*
 * Shows a message beside an icon and tells accessibility tools about it. The label is the only
 * store of the text. A text set while the banner is visible is announced at once; one set earlier
 * is announced by the show event, and both ways end in announce().
 */
#include "widgets/message_banner.h"

#include "theme/app_colors.h"
#include "widgets/icon_label.h"
#include "widgets/wrapped_label.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>

MessageBanner::MessageBanner(const QString &icon, const QColor &foreground, const QColor &background,
                             QWidget *parent)
    : QWidget(parent)
    , m_foreground(foreground)
    , m_background(background)
    , m_text(new WrappedLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(new IconLabel(icon, 20, foreground, this), 0, Qt::AlignTop);

    QFont textFont = font();
    textFont.setWeight(QFont::DemiBold);
    m_text->setFont(textFont);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, foreground);
    m_text->setPalette(palette);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setMinimumHeight(20);
    m_text->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    layout->addWidget(m_text, 1);
}

void MessageBanner::setText(const QString &text)
{
    // Setting the same text again raises no second alert.
    if (m_text->text() == text)
        return;
    m_text->setText(text);
    setAccessibleName(text);
    if (isVisible())
        announce();
}

QString MessageBanner::text() const
{
    return m_text->text();
}

void MessageBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::withAlpha(m_foreground, 89), 1));
    painter.setBrush(m_background);
    // Half a pixel inwards, the line of width 1 falls on whole pixels and is not cut off at the
    // widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

void MessageBanner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // the message is not new then.
    if (!event->spontaneous())
        announce();
}

void MessageBanner::announce()
{
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    Q_EMIT announced(text());
}
