/*
 * Serves a byte array as a forward-only stream: each read advances m_position, nothing moves it
 * back, and writes are refused.
 */
#include "data/http_one_shot_body.h"

#include <cstring>

HttpOneShotBody::HttpOneShotBody(QByteArray bytes, QObject *parent)
    : QIODevice(parent)
    , m_bytes(std::move(bytes))
{
    open(QIODevice::ReadOnly);
}

qint64 HttpOneShotBody::bytesAvailable() const
{
    // The base class adds what QIODevice has buffered but the reader has not taken.
    return m_bytes.size() - m_position + QIODevice::bytesAvailable();
}

qint64 HttpOneShotBody::readData(char *data, qint64 maxSize)
{
    const qint64 count = std::min(maxSize, m_bytes.size() - m_position);
    if (count <= 0)
        return -1; // end of the body
    std::memcpy(data, m_bytes.constData() + m_position, size_t(count));
    m_position += count;
    return count;
}

qint64 HttpOneShotBody::writeData(const char *, qint64)
{
    return -1;
}
