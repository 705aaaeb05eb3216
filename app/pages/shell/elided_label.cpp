#include "pages/shell/elided_label.h"

#include <QFontMetricsF>
#include <QtMath>

ElidedLabel::ElidedLabel(const QString &text, const TextStyle &style, QWidget *parent)
    : QLabel(text, parent)
    , m_fullText(text)
{
    setTextFormat(Qt::PlainText);
    style.applyTo(this);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize ElidedLabel::sizeHint() const
{
    // Rounded up, with a pixel to spare: a hint that cuts its own text short would elide it.
    return {qCeil(QFontMetricsF(font()).horizontalAdvance(m_fullText)) + 1, fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    setText(fontMetrics().elidedText(m_fullText, Qt::ElideRight, width()));
    QLabel::resizeEvent(event);
}
