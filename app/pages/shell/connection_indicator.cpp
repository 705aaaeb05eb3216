/*
 * Turns the connection's health and the recheck flag into a coloured pill, a short label and a
 * full sentence. The setters drop unchanged values, store the new one and then call refresh(),
 * which reads the stored fields to update the tooltip and accessibility and asks for a new layout
 * and paint. recheckingShows() decides for label, description and colour alike whether the recheck
 * takes the place of the state. Whether the text fits is worked out from the current width at each
 * paint.
 */
#include "pages/shell/connection_indicator.h"

#include "pages/formatting.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"

#include <QAccessible>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;
using State = RealtimeHealth::State;

namespace {

constexpr int kDot = 8;
constexpr int kHeight = 30;
constexpr QMargins kPadding(10, 0, 12, 0);
constexpr int kDotToText = 8;

// The link up, or on its way up, while a failed reload of the orders is tried again: the reload speaks.
bool recheckingShows(const RealtimeHealth &health, bool rechecking)
{
    // While offline or reconnecting the flag is ignored, because the lost link is the more
    // important news.
    return rechecking && (health.state == State::Connected || health.state == State::Connecting);
}

QColor foregroundOf(State state)
{
    switch (state) {
    case State::Connected:
        return AppColors::kGreen;
    case State::Offline:
        return AppColors::kRed;
    case State::Connecting:
    case State::Reconnecting:
        break;
    }
    return AppColors::kOrange;
}

QColor backgroundOf(State state)
{
    switch (state) {
    case State::Connected:
        return AppColors::kGreenTint;
    case State::Offline:
        return AppColors::kRedTint;
    case State::Connecting:
    case State::Reconnecting:
        break;
    }
    return AppColors::kOrangeTint;
}

// Whole seconds, rounded up: a wait of 400 ms is "1 s", never "0 s".
QString seconds(std::chrono::milliseconds delay)
{
    // Divides as a double before rounding up, since integer division would already have dropped
    // the fraction: 4000 ms gives 4 and 4001 ms gives 5.
    return QString::number(qint64(std::ceil(double(delay.count()) / 1000.0))) + u" s"_s;
}

// The time of day for today, the full date otherwise.
QString since(const QDateTime &moment)
{
    // Converted first, so that the day compared with today is the merchant's and not that of
    // another time zone.
    const QDateTime local = moment.toLocalTime();
    if (local.date() == QDate::currentDate())
        return local.toString(u"HH:mm"_s);
    return formatDate(moment);
}

} // namespace

ConnectionIndicator::ConnectionIndicator(bool compact, QWidget *parent)
    : QWidget(parent)
    , m_compact(compact)
{
    QFont labelFont = AppTheme::bodyMedium().font();
    labelFont.setPixelSize(12);
    labelFont.setWeight(QFont::Weight(AppTheme::kHeaviest));
    setFont(labelFont);
    // Gives up its text before the bar runs out of room.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(kAccessibleName);
    // Fills in the tooltip and description from the default health without announcing anything: no
    // state has changed yet.
    refresh(false);
}

void ConnectionIndicator::setHealth(const RealtimeHealth &health)
{
    if (health == m_health)
        return;
    // Compared before m_health is overwritten. The assignment must then precede refresh(), which
    // builds the sentence from m_health.
    const bool stateChanged = health.state != m_health.state;
    m_health = health;
    refresh(stateChanged);
}

void ConnectionIndicator::setRecheckingOrders(bool rechecking)
{
    if (rechecking == m_rechecking)
        return;
    // Announces only if the flag alters what is shown. While offline, going from false to true
    // gives false on both sides, so nothing is spoken; while connected it gives true against
    // false, and the recheck is announced.
    const bool shownChanged =
        recheckingShows(m_health, rechecking) != recheckingShows(m_health, m_rechecking);
    m_rechecking = rechecking;
    refresh(shownChanged);
}

// Needs no refresh(): the sentence does not depend on the compact form, only the size and the
// painting do.
void ConnectionIndicator::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    updateGeometry();
    update();
}

QString ConnectionIndicator::label(const RealtimeHealth &health, bool rechecking)
{
    if (recheckingShows(health, rechecking))
        return u"Vérification des commandes…"_s;
    switch (health.state) {
    case State::Connecting:
        return u"Connexion…"_s;
    case State::Connected:
        return u"En direct"_s;
    case State::Reconnecting:
        // A delay of zero means the attempt is under way, so there is no countdown to show.
        return health.retryDelay.count() > 0 ? u"Reconnexion dans "_s + seconds(health.retryDelay)
                                             : u"Reconnexion…"_s;
    case State::Offline:
        return u"Hors ligne depuis "_s + since(health.downSince);
    }
    return {};
}

QString ConnectionIndicator::description(const RealtimeHealth &health, bool rechecking)
{
    if (recheckingShows(health, rechecking))
        return u"Le chargement des commandes a échoué\u00A0: nouvelle vérification en cours."_s;
    switch (health.state) {
    case State::Connecting:
        return u"Connexion aux nouvelles commandes en cours."_s;
    case State::Connected:
        return u"Connecté\u00A0: les nouvelles commandes sonnent dès leur arrivée."_s;
    case State::Reconnecting:
        return health.retryDelay.count() > 0
                   ? u"Connexion perdue. Nouvelle tentative dans "_s + seconds(health.retryDelay) + u"."_s
                   : u"Connexion perdue. Nouvelle tentative en cours."_s;
    case State::Offline:
        return u"Hors ligne depuis "_s + since(health.downSince) +
               u"\u00A0: les nouvelles commandes sont vérifiées régulièrement en attendant le retour de la connexion."_s;
    }
    return {};
}

void ConnectionIndicator::refresh(bool stateChanged)
{
    const QString sentence = description();
    setToolTip(sentence);
    // The rounded seconds often leave the sentence as it was: delays of 4000 ms and 3500 ms both
    // read "4 s". Assistive tools then get no event for a change nobody would notice.
    if (sentence != accessibleDescription()) {
        setAccessibleDescription(sentence);
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
    // A new state is spoken at once; a new delay only updates the description.
    if (stateChanged) {
        // Comes after the description is updated, so a tool that reads it on the alert finds the
        // new sentence.
        QAccessibleEvent announcement(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&announcement);
        Q_EMIT announced(sentence);
    }
    // The label may have become longer or shorter, and sizeHint() with it, so the layout has to
    // ask again.
    updateGeometry();
    update();
}

QSize ConnectionIndicator::minimumSizeHint() const
{
    // Lets the layout squeeze the widget down to the round dot even when it is not compact.
    return {kHeight, kHeight};
}

bool ConnectionIndicator::showsText() const
{
    // All or nothing, as the text is never cut. With a 70-pixel label the hint is 10 + 8 + 8 + 70
    // + 12 = 108, so at a width of 100 only the dot is drawn.
    return !m_compact && width() >= sizeHint().width();
}

QSize ConnectionIndicator::sizeHint() const
{
    if (m_compact)
        return {kHeight, kHeight};
    const QFontMetrics metrics(font());
    return {kPadding.left() + kDot + kDotToText + metrics.horizontalAdvance(label()) + kPadding.right(),
            kHeight};
}

void ConnectionIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A recheck borrows the orange of Reconnecting, so a connected link does not look green while
    // the orders may be out of date.
    const State shown = recheckingShows(m_health, m_rechecking) ? State::Reconnecting : m_health.state;
    painter.setBrush(backgroundOf(shown));
    // Without text a circle is centred in whatever width is left: at 100 it starts at 35, and the
    // dot at 46.
    const QRect pill = showsText() ? rect() : QRect((width() - kHeight) / 2, 0, kHeight, kHeight);
    painter.drawRoundedRect(pill, height() / 2.0, height() / 2.0);

    const QColor foreground = foregroundOf(shown);
    painter.setBrush(foreground);
    const bool withText = showsText();
    const int dotX = withText ? kPadding.left() : (width() - kDot) / 2;
    painter.drawEllipse(QRect(dotX, (height() - kDot) / 2, kDot, kDot));
    if (!withText)
        return;
    // The pen was switched off for the shapes; text is drawn with the pen, so it has to be set
    // again here.
    painter.setPen(foreground);
    const QRect textArea(kPadding.left() + kDot + kDotToText, 0,
                         width() - kPadding.left() - kDot - kDotToText - kPadding.right(), height());
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, label());
}
