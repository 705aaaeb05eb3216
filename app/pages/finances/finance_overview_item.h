#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// One indicator of the finance overview: a quiet outlined box with the icon on its colour at 10 %, the
// label above the value.
class FinanceOverviewItem : public QWidget
{
    Q_OBJECT

public:
    FinanceOverviewItem(const QString &label, const QString &value, const QString &icon, const QColor &color,
                        QWidget *parent = nullptr);

    QString value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_value;
};
