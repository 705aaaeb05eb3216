/*
 * Paints the whole block by hand, with no child widgets. The constructor loads the tile once for
 * the chosen background, and since nothing changes afterwards there is no setter and no repaint to
 * ask for. The size hints and paintEvent() measure with the same two fonts, which keeps both words
 * inside the widget.
 */
#include "pages/selvane_logo.h"

#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/rounded_image.h"

#include <QPainter>

namespace {

constexpr int kTileSize = 54;
constexpr qreal kTileRadius = 16;
constexpr int kGap = 14;
constexpr int kLineGap = 2;

} // namespace

SelvaneLogo::SelvaneLogo(bool onDark, QWidget *parent)
    : QWidget(parent)
    , m_onDark(onDark)
    , m_tile(imageAtSize(onDark ? QStringLiteral(":/branding/quenordis-dark.png")
                                : QStringLiteral(":/branding/quenordis-light.png"),
                         kTileSize))
{
    // Keeps a layout at sizeHint(); paintEvent() still centres the content should the height be
    // set larger.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Selvane par Quenordis"));
}

QFont SelvaneLogo::nameFont() const
{
    return TextStyle{{}, 24, AppTheme::kHeaviest, -0.4}.font();
}

QFont SelvaneLogo::brandFont() const
{
    return TextStyle{{}, 11, AppTheme::kHeaviest, 1.8}.font();
}

QSize SelvaneLogo::sizeHint() const
{
    // The wider word decides: with 80 and 70 pixels of text the width is 54 + 14 + 80 + 2 = 150.
    // Texts, fonts and gap must match paintEvent(), or the end of a word is cut.
    const QFontMetrics name(nameFont());
    const QFontMetrics brand(brandFont());
    const int textWidth = qMax(name.horizontalAdvance(QStringLiteral("Selvane")),
                               brand.horizontalAdvance(QStringLiteral("QUENORDIS")));
    return {kTileSize + kGap + textWidth + 2, kTileSize};
}

QSize SelvaneLogo::minimumSizeHint() const
{
    return sizeHint();
}

void SelvaneLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int top = (height() - kTileSize) / 2;
    paintRoundedImage(painter, QRectF(0, top, kTileSize, kTileSize), m_tile, kTileRadius);

    const QFontMetrics name(nameFont());
    const QFontMetrics brand(brandFont());
    // Both lines are centred as one block: heights of 29 and 14 give 45, which starts at (54 - 45)
    // / 2 = 4.
    const int blockHeight = name.height() + kLineGap + brand.height();
    const int textLeft = kTileSize + kGap;
    const int nameTop = (height() - blockHeight) / 2;

    painter.setFont(nameFont());
    painter.setPen(m_onDark ? AppColors::kWhite : AppColors::kInk);
    painter.drawText(QRect(textLeft, nameTop, width() - textLeft, name.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Selvane"));
    painter.setFont(brandFont());
    painter.setPen(m_onDark ? AppColors::kLightBlue : AppColors::kGrey);
    painter.drawText(QRect(textLeft, nameTop + name.height() + kLineGap, width() - textLeft, brand.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("QUENORDIS"));
}
