#pragma once

#include <QWidget>

class PaginationArrow;
class QLabel;

// The small pager under a list paged on screen (finances, establishments): the previous arrow,
// "Page <n> sur <count>" and the next arrow.
// Choosing an arrow says which page is wanted; the list shows it.
class CompactListPager : public QWidget
{
    Q_OBJECT

public:
    CompactListPager(int currentPage, int pageCount, QWidget *parent = nullptr);

    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    PaginationArrow *previousArrow() const { return m_previous; }
    PaginationArrow *nextArrow() const { return m_next; }
    QString text() const;

    // A pager replaced by a new one (the list moved to another page) hands the keyboard focus on: the
    // arrow that had it, read before the old pager goes, and the same arrow of the new pager takes it
    // (the other one when that one is disabled).
    enum class ArrowFocus { none, previous, next };
    static ArrowFocus arrowFocus(const CompactListPager *pager);
    void restoreArrowFocus(ArrowFocus focus);

Q_SIGNALS:
    void pageRequested(int page);

private:
    int m_currentPage;
    int m_pageCount;
    PaginationArrow *m_previous;
    QLabel *m_text;
    PaginationArrow *m_next;
};
