#pragma once

#include "widgets/panel.h"

#include <QColor>
#include <QString>

// One counter of the dashboard: a tinted icon square, the label, the value and a caption in the accent
// colour. Its width comes from the card grid it is placed in.
class MetricCard : public Panel
{
    Q_OBJECT

public:
    MetricCard(const QString &label, const QString &value, const QString &caption, const QString &icon,
               const QColor &accent, const QColor &tint, QWidget *parent = nullptr);
};
