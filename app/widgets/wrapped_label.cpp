/*
 * Keeps the heights QLabel computes, keyed by width, for one text at a time. heightForWidth fills
 * the store and drops it when the text differs; changeEvent drops it when font, style or contents
 * rect change.
 */
#include "widgets/wrapped_label.h"

#include "theme/text_style.h"

#include <QEvent>

namespace {

// Widths seen during resizes come and go; a few dozen answers are plenty.
constexpr qsizetype kRememberedWidths = 32;

} // namespace

WrappedLabel::WrappedLabel(QWidget *parent)
    : WrappedLabel(QString(), parent)
{}

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setWordWrap(true);
}

int WrappedLabel::heightForWidth(int width) const
{
    const QString shown = text();
    // The limit is tested before the look-up, so once 32 widths are stored the next call starts
    // afresh, even for a known width.
    if (shown != m_measuredText || m_heightAtWidth.size() >= kRememberedWidths) {
        m_heightAtWidth.clear();
        m_measuredText = shown;
    }
    const auto known = m_heightAtWidth.constFind(width);
    if (known != m_heightAtWidth.cend())
        return *known;
    const int height = QLabel::heightForWidth(width);
    m_heightAtWidth.insert(width, height);
    return height;
}

void WrappedLabel::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange:
        m_heightAtWidth.clear();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

WrappedLabel *WrappedLabel::plain(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = new WrappedLabel(parent);
    // Set before the text, so that markup in it is not detected as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    style.applyTo(label);
    return label;
}
