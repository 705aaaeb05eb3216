#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A small amount box of the finance summary: tinted icon, label, amount and caption.
class CompactMoney : public QWidget
{
    Q_OBJECT

public:
    CompactMoney(const QString &label, const QString &value, const QString &caption, const QString &icon,
                 const QColor &tint, const QColor &accent, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
