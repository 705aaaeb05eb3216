#pragma once

#include <QWidget>

// A 1-pixel line in the border colour across the full width.
class HorizontalDivider : public QWidget
{
    Q_OBJECT

public:
    explicit HorizontalDivider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
