#include "data/selvane_order_alert.h"

#include "data/selvane_logging.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

void logFailure(const QString &what, const std::exception &error)
{
    qCWarning(lcAudio).noquote() << what + QString::fromUtf8(error.what());
}

} // namespace

SelvaneOrderAlert::SelvaneOrderAlert(std::unique_ptr<AudioPlayer> player, QObject *parent)
    : QObject(parent)
    , m_player(std::move(player))
{
    connect(m_player.get(), &AudioPlayer::failed, this, [this](const QString &reason) {
        qCWarning(lcAudio).noquote() << u"La sonnerie s'est arrêtée: "_s + reason;
        setRingtoneFailed(true);
    });
}

void SelvaneOrderAlert::setRingtoneFailed(bool failed)
{
    if (failed == m_ringtoneFailed)
        return;
    m_ringtoneFailed = failed;
    Q_EMIT ringtoneFailedChanged(failed);
}

void SelvaneOrderAlert::setRingtone(const QString &asset, double volume)
{
    m_asset = asset;
    m_volume = volume;
}

QCoro::Task<> SelvaneOrderAlert::startLoop()
{
    const int generation = ++m_generation;
    QPointer<SelvaneOrderAlert> self(this);
    const auto superseded = [&] { return !self || m_generation != generation; };
    try {
        co_await m_player->stop();
        if (superseded())
            co_return;
        co_await m_player->setReleaseMode(AudioReleaseMode::Loop);
        if (superseded())
            co_return;
        co_await m_player->play(m_asset, m_volume);
        if (!superseded())
            setRingtoneFailed(false);
    } catch (const std::exception &error) {
        logFailure(u"Lecture en boucle de la sonnerie impossible: "_s, error);
        if (!superseded())
            setRingtoneFailed(true);
    }
}

QCoro::Task<> SelvaneOrderAlert::stop()
{
    ++m_generation;
    setRingtoneFailed(false);
    try {
        co_await m_player->stop();
    } catch (const std::exception &error) {
        logFailure(u"Arrêt de la sonnerie impossible: "_s, error);
    }
}

QCoro::Task<> SelvaneOrderAlert::dispose()
{
    QPointer<SelvaneOrderAlert> self(this);
    co_await stop();
    if (!self)
        co_return;
    co_await m_player->release();
}
