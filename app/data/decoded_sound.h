#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <chrono>
#include <optional>

// A sound decoded once into memory: interleaved signed 16-bit samples, native byte order.
struct DecodedSound
{
    static constexpr int kBytesPerSample = 2;

    int sampleRate = 0;
    int channelCount = 0;
    QByteArray samples;

    int bytesPerFrame() const { return channelCount * kBytesPerSample; }
    std::chrono::milliseconds duration() const
    {
        return std::chrono::milliseconds(
            sampleRate > 0 && channelCount > 0 ? samples.size() / bytesPerFrame() * 1000 / sampleRate : 0);
    }
};

// Decodes a whole MP3 file held in memory; none when it holds no readable audio.
std::optional<DecodedSound> decodeMp3(const QByteArray &mp3);

// The MP3 assets of the program's resources (":/<asset>"), each decoded on first use and kept.
class DecodedSoundCache
{
public:
    // Throws AudioPlayerError when the asset is missing or unreadable.
    const DecodedSound &sound(const QString &asset);
    void clear() { m_sounds.clear(); }

private:
    QHash<QString, DecodedSound> m_sounds;
};
