#pragma once

#include <QAbstractButton>

class QVariantAnimation;

// An on/off switch: a navy track with a white thumb when on, a light track with a grey thumb when
// off; the thumb slides over 150 ms. Checkable; `toggled` reports the change.
class ToggleSwitch : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QVariantAnimation *m_slide;
    bool m_keyboardFocus = false;
};
