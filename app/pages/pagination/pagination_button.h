#pragma once

#include <QAbstractButton>

// The 44 × 44 square of the pager's buttons: outlined with radius 12, a soft fill under the pointer and
// an orange ring for keyboard focus. Subclasses draw what stands inside.
class PaginationButton : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int kSide = 44;
    static constexpr qreal kRadius = 12;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    explicit PaginationButton(QWidget *parent);

    // Paints the outlined square; gives the painter ready for the content.
    void paintFrame(QPainter &painter) const;
    bool isHovered() const;
};
