#pragma once

#include <QList>
#include <QWidget>

#include <functional>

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
