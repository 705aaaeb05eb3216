#include "widgets/elided_label.h"

#include <QFontMetricsF>
#include <QtMath>

#include <algorithm>

namespace {

// One line of the label's font with the room its style keeps for whole glyphs: as QLabel lays out its
// text, and never less than the line even when the text is empty.
int lineHeight(const QLabel &label)
{
    const QMargins margins = label.contentsMargins();
    return std::max(label.QLabel::sizeHint().height(),
                    label.fontMetrics().height() + margins.top() + margins.bottom());
}

} // namespace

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
    return {qCeil(QFontMetricsF(font()).horizontalAdvance(m_fullText)) + 1, lineHeight(*this)};
}

QSize ElidedLabel::minimumSizeHint() const
{
    return {0, lineHeight(*this)};
}

void ElidedLabel::setFullText(const QString &text)
{
    if (text == m_fullText)
        return;
    m_fullText = text;
    setAccessibleName(text);
    elide();
    updateGeometry();
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    elide();
    QLabel::resizeEvent(event);
}

void ElidedLabel::elide()
{
    setText(fontMetrics().elidedText(m_fullText, Qt::ElideRight, width()));
}
