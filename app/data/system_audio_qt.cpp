#include "data/system_audio.h"

#include "data/qt_audio_player.h"

#include <QAudioDevice>
#include <QMediaDevices>

std::unique_ptr<AudioPlayer> makeSystemAudioPlayer()
{
    return std::make_unique<QtAudioPlayer>();
}

std::optional<QString> defaultAudioOutputName()
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return std::nullopt;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    return device.isNull() ? std::nullopt : std::optional<QString>(device.description());
}

AudioOutputWatch::AudioOutputWatch(QObject *parent)
    : QObject(parent)
{
    auto *devices = new QMediaDevices(this);
    connect(devices, &QMediaDevices::audioOutputsChanged, this, &AudioOutputWatch::outputsChanged);
}

AudioOutputWatch::~AudioOutputWatch() = default;
