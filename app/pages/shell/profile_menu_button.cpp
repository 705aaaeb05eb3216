/*
 * Lays out an avatar and a details column as child widgets of one button, and paints just the
 * highlight behind them. setCompact() switches between the avatar alone and the full form; it
 * changes the layout's margins and reports new geometry, so that the surrounding layout asks
 * sizeHint() again.
 */
#include "pages/shell/profile_menu_button.h"

#include "pages/shell/profile_menu.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/icon_label.h"
#include "widgets/profile_avatar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace AppColors;

namespace {

constexpr int kPadding = 4;
// In compact form the avatar's 42 plus 4 on both sides makes 50, so a radius of 25 turns the
// highlight into a circle.
constexpr int kHighlightRadius = 25;
constexpr int kMaximumNameWidth = 200;

} // namespace

ProfileMenuButton::ProfileMenuButton(const SelvaneProfile &profile, bool compact, QWidget *parent)
    : PaintedButton(parent)
    , m_avatar(new ProfileAvatar(profile.name, kAvatarRadius, this))
    , m_details(new QWidget(this))
{
    setAccessibleName(QStringLiteral("Menu du profil"));
    setToolTip(QStringLiteral("Menu du profil"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);

    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    auto *name = new ElidedLabel(profile.displayName(), {kInk, 14, AppTheme::kHeaviest}, m_details);
    name->setMaximumWidth(kMaximumNameWidth);
    names->addWidget(name);
    names->addWidget(new ElidedLabel(QStringLiteral("Partenaire"), {kGrey, 12, QFont::Medium}, m_details));
    auto *detailsRow = new QHBoxLayout(m_details);
    detailsRow->setContentsMargins(10, 0, 0, 0);
    detailsRow->setSpacing(8);
    detailsRow->addLayout(names);
    detailsRow->addWidget(new IconLabel(QStringLiteral("expand_more"), 22, kGrey, m_details));
    // The pointer passes through the labels to the button, which keeps hover and clicks working
    // over the name too.
    m_details->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, kPadding, kPadding + 6, kPadding);
    row->setSpacing(0);
    row->addWidget(m_avatar);
    row->addWidget(m_details);
    // This has to come after the row is installed, because setCompact() uses layout().
    setCompact(compact);
}

void ProfileMenuButton::setCompact(bool compact)
{
    m_details->setVisible(!compact);
    // The right margin is 4 when compact, equal to the other sides, and 10 otherwise, to give the
    // chevron some air.
    layout()->setContentsMargins(kPadding, kPadding, compact ? kPadding : kPadding + 6, kPadding);
    layout()->invalidate();
    updateGeometry();
}

QSize ProfileMenuButton::sizeHint() const
{
    return layout()->sizeHint();
}

void ProfileMenuButton::paintEvent(QPaintEvent *)
{
    // At rest nothing is painted here; the children draw themselves.
    const bool focused = hasKeyboardFocus();
    if (!isHovered() && !focused && !isDown())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kHighlightRadius, kHighlightRadius);
    // Hover wins when the button is both hovered and focused.
    painter.fillPath(shape, focused && !isHovered() ? kFocusHighlight : kHoverHighlight);
}
