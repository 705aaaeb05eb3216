#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// One line of a finance detail dialog: an icon, a label and its value.
struct FinanceDetailItem
{
    QString icon;
    QString label;
    QString value;

    friend bool operator==(const FinanceDetailItem &, const FinanceDetailItem &) = default;
};

// A FinanceDetailItem on screen: the icon in a quiet square, the label in grey above the value. The
// value is plain text that can be selected with the mouse or the keyboard and copied.
class FinanceDetailLine : public QWidget
{
    Q_OBJECT

public:
    explicit FinanceDetailLine(const FinanceDetailItem &item, QWidget *parent = nullptr);

    const FinanceDetailItem &item() const { return m_item; }
    QLabel *valueLabel() const { return m_value; }

private:
    FinanceDetailItem m_item;
    QLabel *m_value;
};
