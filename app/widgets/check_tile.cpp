/*
 * Draws a check box by hand so that a wrapping subtitle can sit under its title, while QCheckBox
 * still supplies the state and the toggling. Text positions come from textLeft and subtitleRect,
 * shared by the size hints and the painting; a change to one of them therefore moves both
 * together.
 */
#include "widgets/check_tile.h"

#include "theme/app_colors.h"

#include <QPainter>
#include <QStyleOption>

namespace {

constexpr int kTitleGap = 2;

} // namespace

CheckTile::CheckTile(const QString &title, const QString &subtitle, QWidget *parent)
    : QCheckBox(title, parent)
    , m_subtitle(subtitle)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    setAccessibleDescription(subtitle);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont CheckTile::titleFont() const
{
    QFont result = font();
    result.setWeight(QFont::Bold);
    return result;
}

QFont CheckTile::subtitleFont() const
{
    QFont result = font();
    result.setPixelSize(13);
    result.setWeight(QFont::Medium);
    return result;
}

// The style's indicator width plus its label gap, so title and subtitle begin at the same x.
int CheckTile::textLeft() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
}

QRect CheckTile::subtitleRect(int width) const
{
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics metrics(subtitleFont());
    // At least 1 pixel, so a tile narrower than its indicator still gives a usable rectangle. The
    // height of 10000 below is only generous room for the wrapped lines to be measured in.
    const int textWidth = qMax(1, width - textLeft());
    const QRect bounds = metrics.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap, m_subtitle);
    return QRect(textLeft(), titleMetrics.height() + kTitleGap, textWidth, bounds.height());
}

QSize CheckTile::sizeHint() const
{
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics metrics(subtitleFont());
    const int width =
        textLeft() + qMax(titleMetrics.horizontalAdvance(text()), metrics.horizontalAdvance(m_subtitle));
    // Wide enough for the title and the subtitle on one line each, whichever is longer.
    return QSize(width, heightForWidth(width));
}

QSize CheckTile::minimumSizeHint() const
{
    // Only the title counts here; the height for the wrapped subtitle comes from heightForWidth.
    return QSize(textLeft() + 80, QFontMetrics(titleFont()).height());
}

bool CheckTile::hasHeightForWidth() const
{
    return true;
}

int CheckTile::heightForWidth(int width) const
{
    // QRect's bottom is the last row inside it, hence the 1. With a title line of 20, the gap of 2
    // and a subtitle of 16, the bottom is 37 and the tile 38 high.
    return subtitleRect(width).bottom() + 1;
}

bool CheckTile::hitButton(const QPoint &pos) const
{
    // Widens the clickable area from the style's indicator and label to the whole tile, subtitle
    // included.
    return rect().contains(pos);
}

void CheckTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics titleMetrics(titleFont());

    QStyleOptionButton option;
    initStyleOption(&option);
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    // The option keeps the check box's state, but its rectangle shrinks to the indicator, centred
    // on the title line: 16 in a line of 20 starts at 2.
    option.rect = QRect(0, (titleMetrics.height() - indicator) / 2, indicator, indicator);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);

    const bool enabled = isEnabled();
    painter.setFont(titleFont());
    painter.setPen(enabled ? AppColors::kInk : AppColors::kGrey);
    painter.drawText(QRect(textLeft(), 0, width() - textLeft(), titleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
    painter.setFont(subtitleFont());
    painter.setPen(enabled ? AppColors::kGrey : AppColors::withAlpha(AppColors::kGrey, 160));
    painter.drawText(subtitleRect(width()), Qt::AlignLeft | Qt::TextWordWrap, m_subtitle);
}
