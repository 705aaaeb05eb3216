#pragma once

#include <QAbstractButton>

// One status filter of the orders header: filled navy when selected, white otherwise. Pressing it
// reports its filter even when it is already selected.
class StatusChip : public QAbstractButton
{
    Q_OBJECT

public:
    StatusChip(const QString &label, bool selected, QWidget *parent = nullptr);

    bool isSelected() const { return isChecked(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override {}
};
