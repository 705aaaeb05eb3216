#pragma once

#include "window_placement.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class QWidget;

// Opens the main window where WindowPlacement puts it on the screens there are now, and remembers where
// the merchant moved and sized it (its normal geometry and whether it is maximised) in an INI file of its
// own, so that the next start opens it there again. Without a file it only places the window.
class WindowPlaceMemory : public QObject
{
    Q_OBJECT

public:
    // A change of place is written once the window has stood still this long.
    static constexpr int kSaveDelayMs = 500;

    // In the program's configuration folder.
    static QString defaultPath();

    explicit WindowPlaceMemory(QWidget *window);

    // The file to remember the place in (none: nothing is remembered); set before placeWindow().
    void setPath(const QString &path) { m_path = path; }

    // Gives the hidden window its place and its minimum size; true when it is to be shown maximised.
    bool placeWindow();
    // Writes the window's place now (and cancels a pending write).
    void save();

    std::optional<WindowPlacement::Place> remembered() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QString m_path;
    QTimer m_saveSoon;
};
