#pragma once

#include <QLabel>
#include <QWidget>

struct TextStyle;
class QHBoxLayout;

// The small orange overline above a page title, in the heaviest weight with widely spaced letters.
class Eyebrow : public QLabel
{
    Q_OBJECT

public:
    explicit Eyebrow(const QString &text, QWidget *parent = nullptr);
};

// The head of a page: the eyebrow, the title and a line of introduction in the page's body style, 6
// apart. The page's own action (the finances' export) may stand at the title's right.
class PageHeader : public QWidget
{
    Q_OBJECT

public:
    PageHeader(const QString &eyebrow, const QString &title, const QString &intro,
               const TextStyle &introStyle, QWidget *parent = nullptr);

    QLabel *title() const { return m_title; }
    // Places `action` at the right of the title, centred on it.
    void addTitleAction(QWidget *action);

private:
    QLabel *m_title;
    QHBoxLayout *m_titleRow;
};
