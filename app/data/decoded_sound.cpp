/*
 * Turns MP3 assets into 16-bit samples kept in memory. The cache looks an asset up by name and, on
 * a miss, reads it from the resources, decodes it through libmpg123's feed interface and stores
 * the result. Failures become AudioPlayerError and are not stored, so the next request tries
 * again.
 */
#include "data/decoded_sound.h"

#include "data/audio_player.h"

#include <QFile>

#include <mpg123.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct HandleDeleter
{
    void operator()(mpg123_handle *handle) const { mpg123_delete(handle); }
};

} // namespace

std::optional<DecodedSound> decodeMp3(const QByteArray &mp3)
{
    int status = MPG123_OK;
    std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &status));
    if (!handle)
        return std::nullopt;
    mpg123_param(handle.get(), MPG123_FLAGS, MPG123_QUIET, 0);
    // Always signed 16-bit, whatever the decoder would prefer, so the output needs no conversion.
    mpg123_format_none(handle.get());
    // The call above cleared every accepted format, so only these rates, in mono or stereo, can
    // come out.
    for (const long rate : {8000L, 11025L, 12000L, 16000L, 22050L, 24000L, 32000L, 44100L, 48000L})
        mpg123_format(handle.get(), rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(handle.get()) != MPG123_OK)
        return std::nullopt;

    QByteArray samples;
    unsigned char chunk[32768];
    size_t produced = 0;
    // This call hands over the whole input; the ones in the loop pass none and only drain what is
    // decoded, at most 32768 bytes at a time.
    status = mpg123_decode(handle.get(), reinterpret_cast<const unsigned char *>(mp3.constData()),
                           size_t(mp3.size()), chunk, sizeof chunk, &produced);
    while (true) {
        // Appended before the status is tested, because the call that ends the loop can still have
        // produced samples.
        samples.append(reinterpret_cast<const char *>(chunk), qsizetype(produced));
        // MPG123_NEW_FORMAT only announces the stream's format, so decoding goes on.
        if (status != MPG123_OK && status != MPG123_NEW_FORMAT)
            break;
        status = mpg123_decode(handle.get(), nullptr, 0, chunk, sizeof chunk, &produced);
    }
    // The whole file was given at once: asking for more input is its normal end.
    if (status != MPG123_NEED_MORE && status != MPG123_DONE)
        return std::nullopt;

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || samples.isEmpty())
        return std::nullopt;
    // A stereo frame takes 4 bytes, so 4098 bytes of samples are cut to 4096 below.
    DecodedSound sound{.sampleRate = int(rate), .channelCount = channels, .samples = std::move(samples)};
    // Whole frames only.
    sound.samples.truncate(sound.samples.size() - sound.samples.size() % sound.bytesPerFrame());
    return sound;
}

const DecodedSound &DecodedSoundCache::sound(const QString &asset)
{
    const auto known = m_sounds.constFind(asset);
    if (known != m_sounds.constEnd())
        return *known;
    QFile file(u":/"_s + asset);
    if (!file.open(QIODevice::ReadOnly))
        throw AudioPlayerError(u"fichier introuvable\u00A0: "_s + asset);
    std::optional<DecodedSound> sound = decodeMp3(file.readAll());
    if (!sound)
        throw AudioPlayerError(u"son illisible\u00A0: "_s + asset);
    // The reference points into the hash: a later insert or clear() can invalidate it.
    return *m_sounds.insert(asset, std::move(*sound));
}
