#pragma once

#include "data/audio_player.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The system's audio as the ringtone reaches it: its player and the default output it plays on. One
// implementation per OS: system_audio_qt.cpp (Qt Multimedia) and system_audio_win.cpp (winmm waveOut,
// which converts any format itself where Qt 6.4's Windows output cannot).

// A player on the system's default output.
std::unique_ptr<AudioPlayer> makeSystemAudioPlayer();

// The default output's description; none when the system has no audio output.
std::optional<QString> defaultAudioOutputName();

// Tells when the system's audio outputs may have changed (a device plugged in or removed).
class AudioOutputWatch : public QObject
{
    Q_OBJECT

public:
    explicit AudioOutputWatch(QObject *parent = nullptr);
    ~AudioOutputWatch() override;

Q_SIGNALS:
    void outputsChanged();
};
