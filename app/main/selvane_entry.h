#pragma once

#include <QStringList>

class QWidget;

// The application's entry: builds the root widget that the host embeds in its main window.
QWidget *createSelvaneRoot(const QStringList &arguments, QWidget *parent);
