#pragma once

#include <QColor>
#include <QMargins>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class QPainter;
class QRectF;

// A blurred shadow under a rounded shape: colour, offset and blur radius (the blur radius is turned
// into a Gaussian sigma the usual way, sigma = radius * 0.57735 + 0.5).
struct SoftShadow
{
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;

    // How far the shadow may reach beyond the shape on each side.
    QMargins extent() const;

    // Paints the shadow of a rounded rect `shape` with corner `radius`. The blurred corner pieces are
    // cached, so painting many shadows of one kind costs a few image copies.
    void paint(QPainter &painter, const QRectF &shape, qreal radius) const;
};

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
