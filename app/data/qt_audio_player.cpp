#include "data/qt_audio_player.h"

#include <QAudioOutput>
#include <QDeadlineTimer>
#include <QFile>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#include <QCoroSignal>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr auto kStartTimeout = 10s;

int loopsFor(AudioReleaseMode mode)
{
    return mode == AudioReleaseMode::loop ? QMediaPlayer::Infinite : 1;
}

} // namespace

QtAudioPlayer::QtAudioPlayer(QObject *parent)
    : QObject(parent)
{}

QtAudioPlayer::~QtAudioPlayer()
{
    destroyPlayer();
}

QCoro::Task<> QtAudioPlayer::stop()
{
    if (m_player)
        m_player->stop();
    co_return;
}

QCoro::Task<> QtAudioPlayer::setReleaseMode(AudioReleaseMode mode)
{
    m_releaseMode = mode;
    if (m_player)
        m_player->setLoops(loopsFor(mode));
    co_return;
}

QCoro::Task<> QtAudioPlayer::play(const QString &asset, double volume)
{
    const QString resource = u":/"_s + asset;
    if (!QFile::exists(resource))
        throw AudioPlayerError(u"fichier introuvable: "_s + asset);
    if (!m_player)
        createPlayer();
    m_output->setVolume(float(volume));
    m_player->setSource(QUrl(u"qrc"_s + resource));
    m_player->play();
    co_await waitUntilPlaying();
}

QCoro::Task<> QtAudioPlayer::release()
{
    destroyPlayer();
    co_return;
}

void QtAudioPlayer::createPlayer()
{
    m_player = new QMediaPlayer(this);
    m_output = new QAudioOutput(this);
    m_player->setAudioOutput(m_output);
    m_player->setLoops(loopsFor(m_releaseMode));
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this] { Q_EMIT playerChanged(); });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this] { Q_EMIT playerChanged(); });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this] { Q_EMIT playerChanged(); });
}

QCoro::Task<> QtAudioPlayer::waitUntilPlaying()
{
    QPointer<QtAudioPlayer> self(this);
    const QDeadlineTimer deadline(kStartTimeout);
    while (true) {
        // Released while loading: nothing is left to start.
        if (!self || !m_player)
            co_return;
        if (m_player->error() != QMediaPlayer::NoError)
            throw AudioPlayerError(m_player->errorString());
        switch (m_player->mediaStatus()) {
        case QMediaPlayer::InvalidMedia:
            throw AudioPlayerError(u"son illisible"_s);
        case QMediaPlayer::BufferingMedia:
        case QMediaPlayer::BufferedMedia:
        case QMediaPlayer::EndOfMedia:
            co_return;
        default:
            break;
        }
        // Stopped while loading: the later stop() wins.
        if (m_player->playbackState() == QMediaPlayer::StoppedState)
            co_return;
        if (deadline.hasExpired())
            throw AudioPlayerError(u"la lecture n'a pas démarré"_s);
        co_await qCoro(this, &QtAudioPlayer::playerChanged,
                       std::chrono::ceil<std::chrono::milliseconds>(deadline.remainingTimeAsDuration()));
    }
}

void QtAudioPlayer::destroyPlayer()
{
    delete m_player;
    m_player = nullptr;
    delete m_output;
    m_output = nullptr;
}
