#pragma once

#include "widgets/soft_shadow.h"

#include <QPointer>
#include <QWidget>

// Paints the soft shadow of `target` around it, outside its bounds, without taking part in layouts:
// a sibling of the target, kept just below it in the stacking order and following its geometry,
// visibility and parent. It lets every click through. The target owns it (delete it with the target).
class ShadowUnderlay : public QWidget
{
    Q_OBJECT

public:
    ShadowUnderlay(QWidget *target, qreal radius, const SoftShadow &shadow);
    ~ShadowUnderlay() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QPointer<QWidget> m_target;
    qreal m_radius;
    SoftShadow m_shadow;
};
