#pragma once

#include <QWidget>

class AudioOutputCheck;
class ElidedLabel;

// The top bar's warning when a new order could not be heard (no audio output, or the program's output
// muted): a muted-speaker icon and "Aucune sortie audio : les nouvelles commandes ne sonneront pas.",
// cut to the room left, the full sentence in its tooltip and accessible name. Hidden while the sound can
// play.
class AudioOutputWarning : public QWidget
{
    Q_OBJECT

public:
    explicit AudioOutputWarning(QWidget *parent = nullptr);

    AudioOutputCheck *check() const { return m_check; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void render();

    AudioOutputCheck *m_check;
    ElidedLabel *m_text;
};
