#pragma once

#include "data/selvane_order_alert.h"

#include <QWidget>

class AudioOutputCheck;
class ElidedLabel;

// The top bar's warning when a new order could not be heard: while an alert's ringtone is not heard, why
// (SelvaneOrderAlert::troubleText); otherwise, with no audio output or the program's output muted,
// "Aucune sortie audio : les nouvelles commandes ne sonneront pas.". A muted-speaker icon and the text,
// cut to the room left, the full sentence in its tooltip and accessible name. Hidden while the sound can
// play.
class AudioOutputWarning : public QWidget
{
    Q_OBJECT

public:
    explicit AudioOutputWarning(QWidget *parent = nullptr);

    AudioOutputCheck *check() const { return m_check; }
    // The sentence shown, whether or not the warning is visible.
    QString text() const;

public Q_SLOTS:
    void setRingtoneTrouble(RingtoneTrouble trouble);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void render();

    AudioOutputCheck *m_check;
    ElidedLabel *m_text;
    RingtoneTrouble m_ringtoneTrouble = RingtoneTrouble::None;
};
