/*
 * Lets the user play the alert sound and see in words how it went. The button starts runCheck,
 * which rings through the AudioOutputCheck and stores the outcome. render then derives the text,
 * colour and button state afresh from the check's live status and that stored outcome. It also
 * runs on each statusChanged, so the card follows the output between rings too.
 */
#include "pages/profile/alert_check_card.h"

#include "data/selvane_order_alert.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/action_button.h"
#include "widgets/icon_badge.h"
#include "widgets/wrapped_label.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QString quoted(const QString &name)
{
    // The narrow no-break spaces keep the guillemets on the same line as the name.
    return u"«\u202F"_s + name + u"\u202F»"_s;
}

} // namespace

AlertCheckCard::AlertCheckCard(AudioOutputCheck::PlayerFactory makePlayer,
                               std::chrono::milliseconds ringDuration, QWidget *parent)
    : Panel(new QWidget, kDefaultSpacing, parent)
    , m_check(new AudioOutputCheck(std::move(makePlayer), this))
    , m_ringDuration(ringDuration)
    , m_asset(QString::fromLatin1(SelvaneOrderAlert::kRingtoneAsset))
    , m_button(new ActionButton(u"Tester l’alerte"_s, ActionButton::Variant::Outlined, child()))
    , m_status(new WrappedLabel(child()))
{
    setObjectName(u"alertCheckCard"_s);
    auto *row = new QHBoxLayout(child());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(new IconBadge(u"notifications_active"_s, 48, 14, 26, AppColors::kOrangeTint,
                                 AppColors::kOrange, child()),
                   0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(WrappedLabel::plain(u"Tester l’alerte"_s, AppTheme::headlineSmall(), child()));
    texts->addWidget(WrappedLabel::plain(u"Fait sonner la sonnerie des nouvelles commandes pendant 3 secondes, pour "
                               u"vérifier que vous l’entendrez."_s,
                               AppTheme::bodyMedium(), child()));
    texts->addSpacing(2);
    m_status->setObjectName(u"alertCheckStatus"_s);
    m_status->setTextFormat(Qt::PlainText); // the device's name comes from the system
    texts->addWidget(m_status);
    row->addLayout(texts, 1);

    m_button->setIconName(u"volume_up"_s);
    m_button->setAccessibleName(u"Tester l’alerte"_s);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    connect(m_button, &QPushButton::clicked, this, [this] { runCheck(); });
    row->addWidget(m_button, 0, Qt::AlignVCenter);

    connect(m_check, &AudioOutputCheck::statusChanged, this, &AlertCheckCard::render);
    render();
}

QString AlertCheckCard::statusText() const
{
    // The order of the tests sets what wins: a running ring, then an output that cannot sound,
    // then the last ring's failure or success, and the plain device name only before any ring has
    // finished. An old success thus never hides a missing output.
    const AudioOutputStatus &output = m_check->status();
    if (m_check->isRinging())
        return u"Sonnerie en cours sur "_s + quoted(output.deviceName) + u"…"_s;
    if (!output.canSound())
        return AudioOutputCheck::kNoOutputWarning;
    if (m_lastResult && !m_lastResult->failure.isEmpty())
        return u"La sonnerie n’a pas pu être jouée\u00A0: "_s + m_lastResult->failure;
    if (m_lastResult)
        return u"La sonnerie a été jouée sur "_s + quoted(m_lastResult->output.deviceName) + u"."_s;
    return u"Sortie audio\u00A0: "_s + quoted(output.deviceName) + u"."_s;
}

bool AlertCheckCard::isWarning() const
{
    // Follows the same order as statusText, so that colour and words agree; a change to one needs
    // the other.
    if (m_check->isRinging())
        return false;
    return !m_check->status().canSound() || (m_lastResult && !m_lastResult->failure.isEmpty());
}

void AlertCheckCard::render()
{
    const QString text = statusText();
    const bool warning = isWarning();
    // Applied before the early return below, so the style is brought up to date even when the
    // words stay the same.
    AppTheme::bodyMedium()
        .withColor(warning ? AppColors::kRed : AppColors::kGrey)
        .withWeight(warning ? QFont::Bold : QFont::Normal)
        .applyTo(m_status);
    m_button->setBusy(m_check->isRinging(), u"Sonnerie en cours…"_s);
    // statusChanged may leave the text as it was; returning here keeps assistive tools from
    // hearing the same line twice.
    if (text == m_status->text())
        return;
    m_status->setText(text);
    m_status->setAccessibleName(text);
    QAccessibleEvent announcement(m_status, QAccessible::Alert);
    QAccessible::updateAccessibility(&announcement);
    Q_EMIT statusAnnounced(text);
}

void AlertCheckCard::setRingtone(const QString &asset, double volume)
{
    // Only stored here: the values are read when the next check starts.
    m_asset = asset;
    m_volume = volume;
}

QCoro::Task<> AlertCheckCard::runCheck()
{
    if (m_check->isRinging())
        co_return;
    // The card can be destroyed while the ring is awaited. The guarded pointer then turns null,
    // and the coroutine must leave without touching a member.
    const QPointer<AlertCheckCard> self(this);
    // The task is kept rather than awaited at once, so that render can show the ring under way
    // before the coroutine suspends.
    QCoro::Task<AudioCheckResult> ringing = m_check->ring(m_ringDuration, m_asset, m_volume);
    render();
    const AudioCheckResult result = co_await std::move(ringing);
    if (!self)
        co_return;
    // Stored before render, which reads it through statusText and isWarning.
    m_lastResult = result;
    render();
}
