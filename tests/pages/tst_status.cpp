/*
 * Compares the label and colours shown for an order or a money movement with tables of expected
 * values. Qt Test runs each check once per row of the _data slot that bears its name, so a new
 * case is a new row. An order goes through StatusBadge and two free functions for its accent and
 * highlight, while a finance status goes straight to FinanceStatusPill. Order statuses are matched
 * exactly, finance statuses whatever their case and outer spaces.
 */
#include "data/selvane_orders.h"
#include "pages/statuses.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

SelvaneOrder orderWith(const QString &foodOrderStatus, const QString &status)
{
    SelvaneOrder order;
    order.id = 1042;
    order.foodOrderStatus = foodOrderStatus;
    order.status = status;
    return order;
}

// Goes through fromRgba because the QColor constructor that takes a QRgb ignores alpha: 0x96FFF2E8
// would turn opaque.
QColor rgba(QRgb value)
{
    return QColor::fromRgba(value);
}

} // namespace

// How an order's and a money movement's status are shown.
class TestStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void orderPresentation_data()
    {
        QTest::addColumn<QString>("foodOrderStatus");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("accent");
        QTest::addColumn<QColor>("highlight"); // invalid: none

        const QColor orange = rgba(0xFFF46A0A), navy = rgba(0xFF082F63);
        // A default QColor is invalid, which orderPresentation reads as "no highlight expected".
        const QColor none;
        // The highlight is the badge's background made translucent: the same FFF2E8 with alpha
        // 0x96, 150 out of 255.
        QTest::newRow("pending validation") << u"pending_validation"_s << u"pending"_s << u"À valider"_s
                                            << orange << rgba(0xFFFFF2E8) << orange << rgba(0x96FFF2E8);
        // An empty status ends nothing, so the kitchen's stage still decides; with the stage
        // "ready" the same empty status reads "Inconnu" below.
        QTest::newRow("pending, empty status") << u"pending_validation"_s << QString() << u"À valider"_s
                                               << orange << rgba(0xFFFFF2E8) << orange << rgba(0x96FFF2E8);
        QTest::newRow("preparing") << u"preparing"_s << u"assigned"_s << u"En cours"_s << navy
                                   << rgba(0xFFEAF3FF) << navy << rgba(0xA5EAF3FF);
        // A terminal status wins over the kitchen's stage.
        QTest::newRow("pending but delivered") << u"pending_validation"_s << u"delivered"_s << u"Livrée"_s
                                               << rgba(0xFF17734B) << rgba(0xFFEAF8F1) << navy << none;
        QTest::newRow("cancelled") << u"preparing"_s << u"cancelled"_s << u"Annulée"_s << rgba(0xFFC53B32)
                                   << rgba(0xFFFFEEEC) << navy << none;
        QTest::newRow("failed") << u"ready"_s << u"failed"_s << u"Annulée"_s << rgba(0xFFC53B32)
                                << rgba(0xFFFFEEEC) << navy << none;
        QTest::newRow("refunded") << QString() << u"refunded"_s << u"Annulée"_s << rgba(0xFFC53B32)
                                  << rgba(0xFFFFEEEC) << navy << none;
        // "ready" has no label of its own here, so the status is shown raw, in grey.
        QTest::newRow("other status as sent") << u"ready"_s << u"on_the_way"_s << u"on_the_way"_s
                                              << rgba(0xFF5E6D84) << rgba(0xFFF8FAFD) << navy << none;
        QTest::newRow("capitalised not matched") << u"ready"_s << u"Delivered"_s << u"Delivered"_s
                                                 << rgba(0xFF5E6D84) << rgba(0xFFF8FAFD) << navy << none;
        QTest::newRow("empty status") << u"ready"_s << QString() << u"Inconnu"_s << rgba(0xFF5E6D84)
                                      << rgba(0xFFF8FAFD) << navy << none;
        // The stage misses its match by its capitals, so the raw status "pending" appears instead
        // of "À valider".
        QTest::newRow("kitchen stage case-sensitive")
            << u"Pending_Validation"_s << u"pending"_s << u"pending"_s << rgba(0xFF5E6D84) << rgba(0xFFF8FAFD)
            << navy << none;
    }

    void orderPresentation()
    {
        QFETCH(QString, foodOrderStatus);
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(QColor, accent);
        QFETCH(QColor, highlight);

        const SelvaneOrder order = orderWith(foodOrderStatus, status);
        const StatusBadge badge(order);
        QCOMPARE(badge.label(), label);
        // Compared as 32-bit values, since QColor's own equality also looks at the colour spec and
        // at 16-bit components.
        QCOMPARE(badge.foreground().rgba(), foreground.rgba());
        QCOMPARE(badge.background().rgba(), background.rgba());
        QVERIFY(!badge.isCompact());

        QCOMPARE(orderAccentColor(order).rgba(), accent.rgba());
        const std::optional<QColor> tint = orderHighlightColor(order);
        // Presence is compared first, so a missing tint and an unexpected one both fail; the test
        // below then only guards the dereference.
        QCOMPARE(tint.has_value(), highlight.isValid());
        if (tint)
            QCOMPARE(tint->rgba(), highlight.rgba());
    }

    void financePresentation_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");

        const QColor green = rgba(0xFF17734B), greenTint = rgba(0xFFEAF8F1);
        const QColor orange = rgba(0xFFF46A0A), orangeTint = rgba(0xFFFFF2E8);
        const QColor red = rgba(0xFFC53B32), redTint = rgba(0xFFFFEEEC);
        const QColor grey = rgba(0xFF5E6D84), greyTint = rgba(0xFFF8FAFD);
        QTest::newRow("confirmed") << u"confirmed"_s << u"Confirmé"_s << green << greenTint;
        // Trimmed and lowercased, this matches "paid".
        QTest::newRow("PAID with spaces") << u"  PAID "_s << u"Versé"_s << green << greenTint;
        QTest::newRow("pending") << u"pending"_s << u"En cours"_s << orange << orangeTint;
        QTest::newRow("Processing") << u"Processing"_s << u"En cours"_s << orange << orangeTint;
        QTest::newRow("review_required") << u"review_required"_s << u"À vérifier"_s << orange << orangeTint;
        QTest::newRow("failed") << u"failed"_s << u"Échec"_s << red << redTint;
        QTest::newRow("REJECTED") << u"REJECTED"_s << u"Rejeté"_s << red << redTint;
        // Cleaning up serves the matching only: an unlisted status keeps its leading space and its
        // capitals on screen.
        QTest::newRow("unlisted kept as received") << u" On_Hold"_s << u" On_Hold"_s << grey << greyTint;
        QTest::newRow("empty") << QString() << u"Inconnu"_s << grey << greyTint;
        // Three spaces count as empty, so they are not shown as received like the unlisted status
        // above.
        QTest::newRow("blank") << u"   "_s << u"Inconnu"_s << grey << greyTint;
    }

    void financePresentation()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);

        // Compactness may change neither label nor colours, so both forms are held to the same
        // row.
        for (const bool compact : {false, true}) {
            const FinanceStatusPill pill(status, compact);
            QCOMPARE(pill.label(), label);
            QCOMPARE(pill.foreground().rgba(), foreground.rgba());
            QCOMPARE(pill.background().rgba(), background.rgba());
            QCOMPARE(pill.isCompact(), compact);
        }
    }
};

QTEST_MAIN(TestStatus)
#include "tst_status.moc"
