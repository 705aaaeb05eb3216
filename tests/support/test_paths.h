#pragma once

#include <QDir>
#include <QString>

// Where tests find the source tree and write what a person may want to look at (screenshots).
inline QString sourcePath(const QString &relative)
{
    return QStringLiteral(SELVANE_SOURCE_DIR "/") + relative;
}

inline QString testOutputPath(const QString &fileName)
{
    QDir().mkpath(QStringLiteral(SELVANE_TEST_OUTPUT_DIR));
    return QStringLiteral(SELVANE_TEST_OUTPUT_DIR "/") + fileName;
}
