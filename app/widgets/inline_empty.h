#pragma once

#include <QWidget>

// The notice shown inside a panel whose list is empty: an icon, a title and a message, centred.
class InlineEmpty : public QWidget
{
    Q_OBJECT

public:
    InlineEmpty(const QString &icon, const QString &title, const QString &message, QWidget *parent = nullptr);
};
