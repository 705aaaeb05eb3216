/*
 * Shows one page at a time and can fade between two. setPage() keeps a picture of the old page,
 * m_fade drives setProgress(), which raises the new page's opacity while paintEvent() fades the
 * picture out, and finishFade() clears both.
 */
#include "pages/shell/page_crossfade.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

PageCrossfade::PageCrossfade(QWidget *parent)
    : QWidget(parent)
    , m_fade(new QVariantAnimation(this))
{
    m_fade->setDuration(kFadeMs);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setProgress(value.toReal()); });
    connect(m_fade, &QVariantAnimation::finished, this, &PageCrossfade::finishFade);
}

bool PageCrossfade::isFading() const
{
    return m_fade->state() == QAbstractAnimation::Running;
}

void PageCrossfade::setPage(QWidget *page, bool fade)
{
    // A fade stopped midway does not emit finished(), so it is cleaned up by hand while m_page is
    // still its page.
    m_fade->stop();
    finishFade();
    if (m_page) {
        if (fade && isVisible())
            m_outgoing = m_page->grab();
        m_page->hide();
        // Deletion waits for the event loop, so a slot of the old page may call setPage().
        m_page->deleteLater();
    }

    m_page = page;
    // Best made here already: moving a built page has the style sheet worked out again for all of it.
    if (page->parentWidget() != this)
        page->setParent(this);
    page->setGeometry(rect());
    page->show();
    // Without a picture the new page simply appears.
    if (!m_outgoing.isNull()) {
        m_incomingOpacity = new QGraphicsOpacityEffect(page);
        page->setGraphicsEffect(m_incomingOpacity);
        setProgress(0);
        m_fade->start();
    }
}

void PageCrossfade::setProgress(qreal progress)
{
    m_progress = progress;
    if (m_incomingOpacity)
        m_incomingOpacity->setOpacity(progress);
    update();
}

void PageCrossfade::finishFade()
{
    m_outgoing = QPixmap();
    m_progress = 1;
    if (m_page && m_incomingOpacity)
        m_page->setGraphicsEffect(nullptr);
    update();
}

void PageCrossfade::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_page)
        m_page->setGeometry(rect());
}

void PageCrossfade::paintEvent(QPaintEvent *)
{
    if (m_outgoing.isNull())
        return;
    QPainter painter(this);
    // At progress 0.25 the old picture is drawn at 0.75.
    painter.setOpacity(1 - m_progress);
    painter.drawPixmap(0, 0, m_outgoing);
}
