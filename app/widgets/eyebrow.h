#pragma once

#include <QLabel>

// The small orange overline above a page title, in the heaviest weight with widely spaced letters.
class Eyebrow : public QLabel
{
    Q_OBJECT

public:
    explicit Eyebrow(const QString &text, QWidget *parent = nullptr);
};
