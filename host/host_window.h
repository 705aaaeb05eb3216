#pragma once

#include "main/selvane_entry.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class SelvaneMethodChannel;

// The program's main window: it hosts the application's root, owns the window channel and appears only
// once the application has drawn its first frame.
class HostWindow : public QMainWindow
{
    Q_OBJECT

public:
    using RootFactory = std::function<QWidget *(const QStringList &arguments, QWidget *parent)>;

    explicit HostWindow(QStringList arguments, RootFactory rootFactory = createSelvaneRoot);
    ~HostWindow() override;

    // Builds the application's root, opens the window channel and schedules the first frame. False when
    // the application cannot start; the window is then never shown.
    bool start();

    // Shows a hidden window, restores a minimised one and brings it to the front.
    void restoreAndActivate();

Q_SIGNALS:
    void firstFrameShown();

private:
    QWidget *createRoot();
    void openWindowChannel();
    void showAfterFirstFrame();

    QStringList m_arguments;
    RootFactory m_rootFactory;
    std::unique_ptr<SelvaneMethodChannel> m_windowChannel;
};
