#include "data/sound_stream.h"

#include <algorithm>
#include <cstring>

SoundStream::SoundStream(QByteArray samples, bool loops, QObject *parent)
    : QIODevice(parent)
    , m_samples(std::move(samples))
    , m_loops(loops && !m_samples.isEmpty())
{
    // Unbuffered: the output reads straight from the samples, with no copy read ahead.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 SoundStream::bytesAvailable() const
{
    // A loop never runs dry; report a generous amount, as an endless stream would.
    const qint64 left = m_loops ? std::max<qint64>(m_samples.size(), 1 << 16) : m_samples.size() - m_position;
    return left + QIODevice::bytesAvailable();
}

bool SoundStream::atEnd() const
{
    return !m_loops && m_position >= m_samples.size();
}

qint64 SoundStream::readData(char *data, qint64 maxSize)
{
    qint64 copied = 0;
    while (copied < maxSize && m_position < m_samples.size()) {
        const qint64 chunk = std::min<qint64>(maxSize - copied, m_samples.size() - m_position);
        std::memcpy(data + copied, m_samples.constData() + m_position, size_t(chunk));
        copied += chunk;
        m_position += chunk;
        if (m_loops && m_position == m_samples.size()) {
            m_position = 0;
            ++m_restarts;
            Q_EMIT restarted();
        }
    }
    return copied;
}

qint64 SoundStream::writeData(const char *, qint64)
{
    return -1;
}
