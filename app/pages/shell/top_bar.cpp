/*
 * Lays the bar's widgets out in one row and turns their signals into the bar's own, so the shell
 * need not know the children to react to them. The search field exists only in the wide form:
 * setCompact deletes or rebuilds it, then passes the new form on to the profile button and the
 * connection indicator. The profile menu is created at each opening and its choice leaves as a
 * signal.
 */
#include "pages/shell/top_bar.h"

#include "pages/shell/audio_output_warning.h"
#include "pages/shell/connection_indicator.h"
#include "pages/shell/profile_menu.h"
#include "pages/shell/profile_menu_button.h"
#include "pages/shell/shell_shortcuts.h"
#include "theme/app_colors.h"
#include "theme/app_icons.h"
#include "widgets/action_button.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

using namespace AppColors;

namespace {

constexpr int kSidePadding = 28;
constexpr int kCompactSidePadding = 16;
constexpr int kRefreshToProfile = 12;
constexpr int kConnectionToRefresh = 12;

} // namespace

TopBar::TopBar(bool compact, const SelvaneProfile &profile, QWidget *parent)
    : QWidget(parent)
    , m_compact(compact)
    , m_profile(profile)
    , m_row(new QHBoxLayout(this))
    , m_audioWarning(new AudioOutputWarning(this))
    , m_connection(new ConnectionIndicator(compact, this))
    , m_refresh(new ActionButton(QString(), ActionButton::Variant::Outlined, this))
    , m_profileButton(new ProfileMenuButton(profile, compact, this))
{
    setFixedHeight(kHeight);
    // Qt no longer clears the background first, so paintEvent has to cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_refresh->setIconName(QStringLiteral("refresh"));
    m_refresh->setToolTip(QStringLiteral("Actualiser les données"));
    m_refresh->setAccessibleName(QStringLiteral("Actualiser les données"));
    connect(m_refresh, &ActionButton::clicked, this, &TopBar::refreshRequested);
    connect(m_profileButton, &ProfileMenuButton::clicked, this, &TopBar::openProfileMenu);

    // No general spacing: the gaps in the row are the ones added by hand below.
    m_row->setSpacing(0);
    // Takes the free width and pushes what follows to the right; the search field goes in before
    // it.
    m_row->addStretch(1);
    m_row->addWidget(m_audioWarning);
    m_row->addWidget(m_connection);
    m_row->addSpacing(kConnectionToRefresh);
    m_row->addWidget(m_refresh);
    m_row->addSpacing(kRefreshToProfile);
    m_row->addWidget(m_profileButton);
    if (!compact)
        createSearchField();
    applyMargins();
}

void TopBar::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    if (compact) {
        // The field goes away with its text; the shell keeps the last query it heard.
        delete m_search;
        // A plain pointer that searchField() hands out, so it must not outlive the field.
        m_search = nullptr;
    } else {
        createSearchField();
    }
    m_profileButton->setCompact(compact);
    m_connection->setCompact(compact);
    applyMargins();
}

// Call it only while there is no field, as it overwrites m_search. The new field starts empty, and
// searchChanged is not emitted for that.
void TopBar::createSearchField()
{
    m_search = new QLineEdit(this);
    m_search->setFixedWidth(kSearchWidth);
    m_search->setPlaceholderText(QStringLiteral("Rechercher une commande…"));
    m_search->setAccessibleName(QStringLiteral("Rechercher une commande"));
    m_search->setClearButtonEnabled(false);
    m_search->addAction(AppIcons::icon(QStringLiteral("search"), kGrey), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, &TopBar::searchChanged);
    installSearchFieldKeys(m_search);
    // Index 0 puts it left of the stretch, also when the row is already filled.
    m_row->insertWidget(0, m_search);
}

void TopBar::applyMargins()
{
    const int side = m_compact ? kCompactSidePadding : kSidePadding;
    // The bottom margin of 1 keeps the widgets off the border: in a bar 82 high, paintEvent draws
    // it at y = 81.
    m_row->setContentsMargins(side, 0, side, 1);
}

void TopBar::openProfileMenu()
{
    // m_menu is a QPointer and becomes null when the menu is destroyed, so the next press can open
    // a new one.
    if (m_menu)
        return;
    m_menu = new ProfileMenu(m_profile, this);
    // Values other than these two are ignored.
    connect(m_menu, &ProfileMenu::chosen, this, [this](const QString &value) {
        if (value == ProfileMenu::kProfileValue)
            Q_EMIT profileRequested();
        else if (value == ProfileMenu::kLogoutValue)
            Q_EMIT logoutRequested();
    });
    m_menu->popupBelow(m_profileButton);
}

void TopBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kWhite);
    painter.fillRect(QRect(0, height() - 1, width(), 1), kBorder);
}
