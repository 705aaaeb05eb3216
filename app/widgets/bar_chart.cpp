/*
 * Turns a list of bars into rectangles, and paints, labels and answers tooltips from those same
 * rectangles. setBars stores the data and refreshes the accessible description; nothing else is
 * cached, so slots, heights and label choice are worked out again from the current width whenever
 * they are asked for. Painting draws tracks and stacked parts first, then the labels that
 * labelledBars lets through.
 */
#include "widgets/bar_chart.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "theme/glyph_room.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QToolTip>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kTrackRadius = 6;
// A bar of a few orders beside a peak of hundreds still shows.
constexpr qreal kShortestBar = 3;
// Of its slot, the track takes this much; the rest is the space between tracks.
constexpr qreal kTrackShare = 0.7;

// NaN, infinities, zero and negatives become 0. Totals and part heights both go through here, so
// the parts of a bar add up to exactly its total.
double countable(double value)
{
    return std::isfinite(value) && value > 0 ? value : 0.0;
}

} // namespace

double BarChart::Bar::total() const
{
    double sum = 0;
    for (const Part &part : parts)
        sum += countable(part.value);
    return sum;
}

BarChart::BarChart(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BarChart::setBars(const QList<Bar> &bars, int markedIndex)
{
    m_bars = bars;
    // An index outside the list becomes -1, which equals no slot, so nothing is marked.
    m_marked = markedIndex >= 0 && markedIndex < bars.size() ? markedIndex : -1;

    QStringList sentences;
    for (const Bar &bar : bars) {
        if (bar.total() > 0 && !bar.sentence.isEmpty())
            sentences << bar.sentence + u'.';
    }
    const QString description = sentences.join(u' ');
    // The change is announced only when the text differs, so setting the same bars again stays
    // silent for a screen reader.
    if (description != accessibleDescription()) {
        setAccessibleDescription(description);
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    // Both size hints depend on the number of bars, so the parent layout has to ask for them
    // again.
    updateGeometry();
    update();
}

QFont BarChart::axisFont(bool marked) const
{
    return TextStyle{AppColors::kGrey, 11, marked ? AppTheme::kHeaviest : int(QFont::Bold)}.font();
}

int BarChart::axisLabelHeight() const
{
    // The taller of the two fonts counts, so the chart's height does not depend on whether a slot
    // is marked.
    return std::max(lineHeightWithGlyphs(axisFont(false)), lineHeightWithGlyphs(axisFont(true)));
}

qreal BarChart::slotWidth() const
{
    // Kept fractional, so the slots fill the width without a leftover at the right.
    return m_bars.isEmpty() ? 0 : qreal(width()) / m_bars.size();
}

double BarChart::largestTotal() const
{
    double largest = 0;
    for (const Bar &bar : m_bars)
        largest = std::max(largest, bar.total());
    return largest;
}

QRectF BarChart::trackRect(int index) const
{
    if (index < 0 || index >= m_bars.size())
        return {};
    // The track is centred in its slot. With 7 bars in 280 pixels a slot is 40 wide and the track
    // 28, so track 1 starts at 40 + 6 = 46; from slots of about 43 pixels up, the 30 pixel limit
    // takes over.
    const qreal slot = slotWidth();
    const qreal trackWidth = std::min(slot * kTrackShare, kMaxTrackWidth);
    return {slot * index + (slot - trackWidth) / 2, 0, trackWidth, qreal(kTrackHeight)};
}

QRectF BarChart::barRect(int index) const
{
    const QRectF track = trackRect(index);
    const double total = track.isEmpty() ? 0 : m_bars.at(index).total();
    if (total <= 0)
        return {};
    // A total above 0 means the largest total is above 0 too, so the division is sound. Beside a
    // peak of 200, a total of 1 would be 0.66 pixels high and is raised to 3.
    const qreal height = std::max(kShortestBar, track.height() * total / largestTotal());
    return {track.left(), track.bottom() - height, track.width(), height};
}

QRectF BarChart::axisLabelRect(int index) const
{
    if (index < 0 || index >= m_bars.size())
        return {};
    const QFontMetricsF metrics(axisFont(index == m_marked));
    const qreal labelWidth = std::ceil(metrics.horizontalAdvance(m_bars.at(index).axisLabel)) + 1;
    // Labels are centred on the slot, not on the track. The inner max below keeps the upper bound
    // of the clamp from falling under 0 when a label is wider than the chart; such a label starts
    // at the left edge.
    const qreal centre = slotWidth() * (index + 0.5);
    // The labels of the first and last slots lean inwards rather than leave the chart.
    const qreal left = std::clamp(centre - labelWidth / 2, 0.0, std::max(0.0, width() - labelWidth));
    return {left, qreal(kTrackHeight + kAxisGap), labelWidth, qreal(axisLabelHeight())};
}

QList<int> BarChart::labelledBars() const
{
    if (m_bars.isEmpty() || width() <= 0)
        return {};
    // With a widest label of 36 pixels, a gap of 14 and slots of 20, the step is 50 / 20 rounded
    // up, so slots 0, 3, 6 and so on are candidates.
    qreal widest = 0;
    for (int index = 0; index < m_bars.size(); ++index)
        widest = std::max(widest, axisLabelRect(index).width());
    // Every `step` slots: the smallest step that leaves room between labels of the widest text.
    const int step = std::max(1, int(std::ceil((widest + kLabelGap) / slotWidth())));

    // Only one of the two rectangles is widened, by the full gap, so the test asks for one gap
    // between the labels and not two.
    const auto crowds = [this](int a, int b) {
        return axisLabelRect(a).adjusted(-kLabelGap, 0, kLabelGap, 0).intersects(axisLabelRect(b));
    };
    QList<int> kept;
    for (int index = 0; index < m_bars.size(); ++index) {
        if (index % step != 0 && index != m_marked)
            continue;
        if (m_bars.at(index).axisLabel.isEmpty())
            continue;
        // The marked slot keeps its label: the labels it crowds give way.
        if (index == m_marked) {
            // Several earlier labels may have to go, hence the loop. Take the step of 3 above,
            // with every label 36 wide and slot 4 marked: 4 pushes out 3, then 6 is skipped
            // because it crowds 4, and 9 is kept.
            while (!kept.isEmpty() && crowds(kept.last(), index))
                kept.removeLast();
        } else if (!kept.isEmpty() && crowds(kept.last(), index)) {
            continue;
        }
        kept.append(index);
    }
    return kept;
}

int BarChart::barAt(QPointF position) const
{
    if (m_bars.isEmpty() || !QRectF(rect()).contains(position))
        return -1;
    // The right edge counts as inside the rectangle, where the division gives one index too many;
    // the clamp brings it back to the last bar.
    return std::clamp(int(position.x() / slotWidth()), 0, int(m_bars.size()) - 1);
}

QSize BarChart::sizeHint() const
{
    // Asks for 28 pixels a bar, so 24 bars ask for 672; short lists still get 240.
    return {std::max(240, int(m_bars.size()) * 28), kTrackHeight + kAxisGap + axisLabelHeight()};
}

QSize BarChart::minimumSizeHint() const
{
    return {std::max(120, int(m_bars.size()) * 6), kTrackHeight + kAxisGap + axisLabelHeight()};
}

bool BarChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int index = barAt(help->pos());
        if (index >= 0 && !m_bars.at(index).sentence.isEmpty()) {
            // The tooltip stays while the pointer is over the same slot.
            const QRectF slot(slotWidth() * index, 0, slotWidth(), height());
            QToolTip::showText(help->globalPos(), m_bars.at(index).sentence, this, slot.toAlignedRect());
        } else {
            // Over a slot without a sentence the old tooltip goes away, and the ignored event can
            // pass on to the parent widget.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void BarChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int index = 0; index < m_bars.size(); ++index) {
        const QRectF track = trackRect(index);
        // Never more than half the width, so very narrow tracks keep proper round ends.
        const qreal radius = std::min(kTrackRadius, track.width() / 2);
        painter.setBrush(index == m_marked ? AppColors::kNavyTint : AppColors::kQuietSurface);
        painter.drawRoundedRect(track, radius, radius);

        const QRectF bar = barRect(index);
        if (bar.isEmpty())
            continue;
        // The parts are cut to the bar's rounded outline, stacked from the bottom.
        QPainterPath outline;
        const qreal barRadius = std::min(radius, bar.height() / 2);
        outline.addRoundedRect(bar, barRadius, barRadius);
        // The clip must end with this bar; without the matching restore the next tracks would be
        // cut to its outline.
        painter.save();
        painter.setClipPath(outline);
        const Bar &data = m_bars.at(index);
        const double total = data.total();
        qreal bottom = bar.bottom();
        for (const Part &part : data.parts) {
            // The total is above 0 here, since an empty bar was skipped. In a bar 66 pixels high,
            // parts of 3 and 1 get 49.5 and 16.5.
            const qreal partHeight = bar.height() * countable(part.value) / total;
            if (partHeight <= 0)
                continue;
            painter.fillRect(QRectF(bar.left(), bottom - partHeight, bar.width(), partHeight), part.color);
            bottom -= partHeight;
        }
        painter.restore();
    }

    // Drawn after all the bars, with a pen set for each label because the shapes above are painted
    // without one.
    for (const int index : labelledBars()) {
        const bool marked = index == m_marked;
        painter.setFont(axisFont(marked));
        painter.setPen(marked ? AppColors::kNavy : AppColors::kGrey);
        painter.drawText(axisLabelRect(index), Qt::AlignCenter, m_bars.at(index).axisLabel);
    }
}
