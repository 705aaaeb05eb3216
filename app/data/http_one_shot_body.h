#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that can be read only once. Qt's HTTP layer silently sends a request again when a
// connection closes before the reply starts; it cannot with this body, so a POST is never repeated
// behind the caller's back (the reply fails with ContentReSendError instead).
class HttpOneShotBody : public QIODevice
{
    Q_OBJECT

public:
    explicit HttpOneShotBody(QByteArray bytes, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QByteArray m_bytes;
    qint64 m_position = 0;
};
