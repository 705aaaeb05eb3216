/*
 * Shows a popup card with the user's details and two entries, and turns a click on an entry into
 * one chosen() signal. The constructor sets the size from the layout, popupBelow() then places the
 * window and shows it, and showEvent() takes the picture that paintEvent() needs on an opaque
 * surface. The window is larger than the visible card by the shadow's extent, so sizes and
 * positions here are converted between the two.
 */
#include "pages/shell/profile_menu.h"

#include "pages/shell/profile_menu_entry.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/profile_avatar.h"
#include "widgets/soft_shadow.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

using namespace AppColors;

namespace {

constexpr int kCardPadding = 6;
constexpr int kHeaderSidePadding = 16;
constexpr int kAvatarRadius = 20;

// Elevation 12, as a soft shadow under the card.
const SoftShadow kMenuShadow{QColor::fromRgba(0x33061A3A), {0, 6}, 18};

QWidget *divider(QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, kBorder);
    line->setPalette(palette);
    return line;
}

} // namespace

ProfileMenu::Surface ProfileMenu::surfaceFor(QString platformName)
{
    if (platformName.isEmpty())
        platformName = QGuiApplication::platformName();
    // These always compose windows (Windows since 8, macOS, every Wayland compositor); the off-screen
    // platform draws into images that keep their alpha.
    const bool composited =
        platformName == QStringLiteral("windows") || platformName == QStringLiteral("cocoa") ||
        platformName.startsWith(QStringLiteral("wayland")) || platformName == QStringLiteral("offscreen");
    // A platform name that is not listed, such as "xcb", falls to the opaque surface, which needs
    // no compositor.
    return composited ? Surface::Translucent : Surface::Snapshot;
}

ProfileMenu::ProfileMenu(const SelvaneProfile &profile, QWidget *parent, Surface surface)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_profileEntry(new ProfileMenuEntry(QStringLiteral("person"), QStringLiteral("Mon profil"), kNavy, kInk,
                                          true, this))
    , m_logoutEntry(new ProfileMenuEntry(QStringLiteral("logout"), QStringLiteral("Se déconnecter"), kRed,
                                         kRed, false, this))
    , m_surface(surface)
{
    setAttribute(Qt::WA_TranslucentBackground, m_surface == Surface::Translucent);
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(QStringLiteral("Menu du profil"));

    const QMargins shadow = kMenuShadow.extent();
    auto *column = new QVBoxLayout(this);
    // The shadow's extent stays free on the four sides, and the card's own padding is added at top
    // and bottom only, so the entries reach the card's left and right edges.
    column->setContentsMargins(shadow + QMargins(0, kCardPadding, 0, kCardPadding));
    column->setSpacing(0);
    column->addWidget(buildHeader(profile));
    column->addWidget(divider(this));
    column->addWidget(m_profileEntry);
    column->addWidget(divider(this));
    column->addWidget(m_logoutEntry);

    connect(m_profileEntry, &ProfileMenuEntry::clicked, this, [this] { choose(kProfileValue); });
    connect(m_logoutEntry, &ProfileMenuEntry::clicked, this, [this] { choose(kLogoutValue); });

    // The limits apply to the card without its shadow: a content width of 240 becomes 272, one of
    // 300 becomes 288. The shadow margins are added back for the window.
    const int cardWidth =
        qBound(kMinimumWidth, column->sizeHint().width() - shadow.left() - shadow.right(), kMaximumWidth);
    resize(cardWidth + shadow.left() + shadow.right(), column->sizeHint().height());
}

QWidget *ProfileMenu::buildHeader(const SelvaneProfile &profile)
{
    auto *header = new QWidget(this);
    header->setFixedHeight(kHeaderHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(kHeaderSidePadding, 0, kHeaderSidePadding, 0);
    row->setSpacing(12);
    row->addWidget(new ProfileAvatar(profile.name, kAvatarRadius, header));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    // The stretches above and below keep the two lines centred in the fixed header height.
    texts->addStretch();
    texts->addWidget(new ElidedLabel(profile.displayName(), {kInk, 14, AppTheme::kHeaviest}, header));
    texts->addWidget(new ElidedLabel(profile.phone, {kGrey, 12, QFont::Medium}, header));
    texts->addStretch();
    row->addLayout(texts, 1);
    return header;
}

QRect ProfileMenu::cardRect() const
{
    return rect().marginsRemoved(kMenuShadow.extent());
}

void ProfileMenu::popupBelow(const QWidget *anchor)
{
    const QMargins shadow = kMenuShadow.extent();
    const QPoint anchorBottomRight = anchor->mapToGlobal(QPoint(anchor->width(), anchor->height()));
    // The shadow margins are taken off so that the card, not the window, lines up. With the
    // anchor's corner at (1000, 60) and a card 272 wide, the card starts at (728, 68) and the
    // window further left and up by the shadow.
    move(anchorBottomRight.x() - cardRect().width() - shadow.left(),
         anchorBottomRight.y() + kOffsetBelowAnchor - shadow.top());
    show();
    // Focus goes to the first entry once the popup is visible, so the keyboard works without a
    // click.
    m_profileEntry->setFocus(Qt::PopupFocusReason);
}

void ProfileMenu::choose(const QString &value)
{
    // Whoever hears the choice may tear the whole frame down: the menu is closed first.
    QPointer<ProfileMenu> guard(this);
    // Closing also schedules deletion through WA_DeleteOnClose, and the guard covers the case that
    // the menu is gone when close() returns. The value stays valid either way, since both callers
    // pass a static string.
    close();
    if (guard)
        Q_EMIT chosen(value);
}

void ProfileMenu::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    // With two entries, Up and Down both mean "the other one"; if neither has focus, the profile
    // entry gets it.
    case Qt::Key_Down:
    case Qt::Key_Up:
        (m_profileEntry->hasFocus() ? m_logoutEntry : m_profileEntry)->setFocus(Qt::TabFocusReason);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ProfileMenu::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_surface != Surface::Snapshot)
        return;
    // What the window shows under the popup; the page's background where the popup leaves the window.
    const qreal ratio = devicePixelRatioF();
    // The pixmap is sized in device pixels, then told its ratio so that drawing goes on in logical
    // units: a popup of 300 by 200 at ratio 1.5 needs 450 by 300.
    m_beneath = QPixmap(size() * ratio);
    m_beneath.setDevicePixelRatio(ratio);
    m_beneath.fill(kPageBackground);
    QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window)
        return;
    // The popup is a window of its own, so pos() is a global position and has to be mapped into
    // the parent's window before the two can be intersected.
    const QRect covered(window->mapFromGlobal(pos()), size());
    const QRect visible = covered & window->rect();
    if (visible.isEmpty())
        return;
    QPainter painter(&m_beneath);
    // The offset puts the grabbed part where it lies under the popup: if the popup starts 20 to
    // the left of the window, covered.left() is -20, visible.left() is 0 and the picture is drawn
    // at x = 20.
    painter.drawPixmap(visible.topLeft() - covered.topLeft(), window->grab(visible));
}

void ProfileMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_surface == Surface::Snapshot)
        painter.drawPixmap(0, 0, m_beneath);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a unit inwards on each side puts the centre of the border line between pixel edges,
    // which keeps a stroke of width 1 crisp at ratio 1.
    const QRectF card = QRectF(cardRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    kMenuShadow.paint(painter, card, kRadius);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    painter.fillPath(shape, kWhite);
    painter.strokePath(shape, QPen(kBorder, 1));
}
