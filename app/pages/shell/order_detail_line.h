#pragma once

#include <QString>
#include <QWidget>

// One labelled line of the details dialog: grey icon and label, the value right-aligned ("Non renseigné"
// when empty).
class OrderDetailLine : public QWidget
{
    Q_OBJECT

public:
    OrderDetailLine(const QString &icon, const QString &label, const QString &value,
                    QWidget *parent = nullptr);

    QString value() const { return m_value; }

private:
    QString m_value;
};
