#pragma once

#include "widgets/panel.h"

#include <QColor>
#include <QString>

// One balance of the finances page: a tinted icon square, the label in capitals, the amount and a
// caption in the accent colour. Its width comes from the card grid it is placed in.
class MoneyCard : public Panel
{
    Q_OBJECT

public:
    MoneyCard(const QString &label, const QString &value, const QString &caption, const QString &icon,
              const QColor &accent, const QColor &tint, QWidget *parent = nullptr);

    QString value() const { return m_value; }

private:
    QString m_value;
};
