#pragma once

#include <QByteArray>
#include <QIODevice>

// Reads a sound's samples from memory for an audio output, once or over and over. Sequential: the output
// pulls what it needs.
class SoundStream : public QIODevice
{
    Q_OBJECT

public:
    SoundStream(QByteArray samples, bool loops, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

    // How many times the reading went back to the beginning.
    int restarts() const { return m_restarts; }

Q_SIGNALS:
    void restarted();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QByteArray m_samples;
    bool m_loops;
    qsizetype m_position = 0;
    int m_restarts = 0;
};
