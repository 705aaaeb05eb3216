#pragma once

#include <QAudioFormat>
#include <QByteArray>

#include <optional>

// A sound decoded once into memory: interleaved 16-bit samples and their format.
struct DecodedSound
{
    QAudioFormat format;
    QByteArray samples;
};

// Decodes a whole MP3 file held in memory; none when it holds no readable audio.
std::optional<DecodedSound> decodeMp3(const QByteArray &mp3);
