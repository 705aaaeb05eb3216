#pragma once

#include <QList>
#include <QWidget>

// The two pagers: the full bar under the order list, and the small one under lists paged on screen.

class PageSizeSelector;
class PaginationArrow;
class QLabel;

// Below the order list: the range of results, arrows, a window of page buttons with gap markers and the
// page-size choice. From 780 wide everything stands on one line; narrower, the buttons and the range
// give way to "Page n sur N" and the size choice moves under the arrows when both do not fit.
// It only reports choices; the shell holds the page and size and reloads.
class SmartPagination : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideFrom = 780;

    SmartPagination(qint64 currentPage, qint64 totalPages, int pageSize, qint64 totalItems,
                    QWidget *parent = nullptr);

    bool isWide() const { return m_wide; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void pageChanged(qint64 page);
    void pageSizeChanged(int pageSize);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setWide(bool wide);
    int middleWidth(bool wide) const;
    // Places the children for `width` when `apply`; gives the height needed.
    int arrange(int width, bool apply) const;

    PaginationArrow *m_previous;
    PaginationArrow *m_next;
    QList<QWidget *> m_pageEntries; // wide: page buttons and gap markers, in order
    QLabel *m_pageText;             // narrow: "Page n sur N"
    QLabel *m_rangeText;            // wide: "21–30 sur 95 résultats"
    PageSizeSelector *m_sizeSelector;
    bool m_wide = true;
};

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
    enum class ArrowFocus { None, Previous, Next };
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
