/*
 * Exercises the shared painted widgets through what a user or a screen reader would notice: size
 * and position, pixels, signals, visibility and accessible names. Widgets are built under the
 * application-wide theme, shown and waited for where being on screen matters, then acted on and
 * compared. Where a fixed number would not hold, the expected value comes from a twin, such as a
 * plain label or a control clicked with the mouse, or from the widget's own font metrics.
 */
#include "pages/orders/status_chip.h"
#include "theme/app_colors.h"
#include "theme/app_theme.h"
#include "theme/glyph_room.h"
#include "widgets/action_button.h"
#include "widgets/inline_empty.h"
#include "widgets/loading_state.h"
#include "widgets/page_scroll.h"
#include "widgets/panel.h"
#include "widgets/soft_shadow.h"
#include "widgets/spinner.h"
#include "widgets/state_message_panel.h"
#include "widgets/status_pill.h"
#include "widgets/toggle_switch.h"
#include "widgets/wrapped_label.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

using MakeControl = std::function<QAbstractButton *()>;
Q_DECLARE_METATYPE(MakeControl)

namespace {

// A page block of a fixed height, as wide as it is given.
QWidget *block(int height)
{
    // The expanding policy lets a layout stretch the block sideways, so its width tells how much
    // room the page gives; the fixed height makes page heights easy to add up.
    auto *widget = new QWidget;
    widget->setFixedHeight(height);
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return widget;
}

// Reads the name through the interface a screen reader uses. Without an interface the result is an
// empty string, so the caller's compare fails instead of crashing. The interface belongs to Qt's
// cache and must not be deleted here.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

class TestWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppTheme::apply(*qApp); }

    void spinnerAnimatesOnlyWhileVisible()
    {
        // The stack owns both pages, makes the first one current and hides the other, so switching
        // pages shows and hides the spinner without addressing it.
        QStackedWidget window;
        auto *loading = new LoadingState;
        auto *other = new QLabel(u"Autre page"_s);
        window.addWidget(loading);
        window.addWidget(other);
        Spinner *spinner = loading->spinner();
        QVERIFY(!spinner->isAnimating()); // built, not yet on screen

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(spinner->isAnimating());

        window.setCurrentWidget(other); // its page is covered
        QVERIFY(!spinner->isAnimating());
        window.setCurrentWidget(loading);
        QVERIFY(spinner->isAnimating());

        window.showMinimized();
        window.hide();
        QVERIFY(!spinner->isAnimating());
    }

    void spinnerRepaintsWhileAnimating()
    {
        class CountingSpinner : public Spinner
        {
        public:
            int paints = 0;

        protected:
            void paintEvent(QPaintEvent *event) override
            {
                ++paints;
                Spinner::paintEvent(event);
            }
        };
        CountingSpinner spinner;
        spinner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&spinner));
        // Showing the window may account for a paint or two by itself; more than three point to
        // the animation.
        QTRY_VERIFY(spinner.paints > 3);
        spinner.hide();
        const int paintsWhenHidden = spinner.paints;
        QTest::qWait(100);
        QCOMPARE(spinner.paints, paintsWhenHidden);
    }

    void statusPillCompactFormIsSmaller()
    {
        const StatusPill normal(u"Livrée"_s, AppColors::kGreen, AppColors::kGreenTint, false);
        const StatusPill compact(u"Livrée"_s, AppColors::kGreen, AppColors::kGreenTint, true);
        QCOMPARE(normal.font().pixelSize(), 11);
        QCOMPARE(compact.font().pixelSize(), 10);
        // The expected sizes are built from each pill's own font, as text widths differ between
        // machines. What is fixed is the padding: 10 a side and 6 above and below, or 8 and 3 when
        // compact.
        const int normalText = QFontMetrics(normal.font()).horizontalAdvance(u"Livrée"_s);
        const int compactText = QFontMetrics(compact.font()).horizontalAdvance(u"Livrée"_s);
        QCOMPARE(normal.sizeHint().width(), normalText + 2 * 10);
        QCOMPARE(compact.sizeHint().width(), compactText + 2 * 8);
        QCOMPARE(normal.sizeHint().height(), lineHeightWithGlyphs(normal.font()) + 2 * 6);
        QCOMPARE(compact.sizeHint().height(), lineHeightWithGlyphs(compact.font()) + 2 * 3);
        QCOMPARE(accessibleName(const_cast<StatusPill *>(&compact)), u"Livrée"_s);
    }

    void pageScrollCentresContent_data()
    {
        QTest::addColumn<int>("areaWidth");
        QTest::addColumn<int>("contentWidth");
        // 900 - 56 leaves 844. At 1616 both rules meet, since 1616 - 56 = 1560; in the last row
        // the cap alone decides.
        QTest::newRow("narrow: full width minus the sides") << 900 << 900 - 2 * 28;
        QTest::newRow("exactly 1616: 1560") << 1616 << 1560;
        QTest::newRow("wider: stays 1560") << 2000 << 1560;
    }

    void pageScrollCentresContent()
    {
        QFETCH(int, areaWidth);
        QFETCH(int, contentWidth);
        auto *content = block(300);
        PageScroll scroll(content);
        scroll.resize(areaWidth, 700);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));

        QCOMPARE(content->width(), contentWidth);
        const QPoint topLeft = content->mapTo(&scroll, QPoint(0, 0));
        QCOMPARE(topLeft.y(), 28);
        // The spare width is split evenly: 28 a side at 900 and 220 at 2000, when the viewport is
        // as wide as the area.
        QCOMPARE(topLeft.x(), (scroll.viewport()->width() - contentWidth) / 2);
        QVERIFY(!scroll.verticalScrollBar()->isVisible()); // nothing to scroll
    }

    void tallPageScrollsWithVisibleThumbAndKeepsPosition()
    {
        auto *column = new QWidget;
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int i = 0; i < 6; ++i)
            layout->addWidget(block(300));
        PageScroll scroll(column);
        scroll.resize(1280, 640);
        scroll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&scroll));

        QScrollBar *bar = scroll.verticalScrollBar();
        QVERIFY(bar->isVisible());
        // The range is the content with 28 above and 44 below, less the visible height: 1872 - 640
        // = 1232 when the viewport is as tall as the area.
        QCOMPARE(bar->maximum(), 6 * 300 + 28 + 44 - scroll.viewport()->height());
        // A hint of 0 means that the bar is not transient: it stays in view instead of fading out
        // after a scroll.
        QCOMPARE(bar->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar), 0);

        bar->setValue(500);
        layout->addWidget(block(100)); // the page grows in place
        // The layout takes in the new block from the event loop, so the new maximum is waited for.
        // It grows by 100 and 500 stays within range, so a changed value would mean that the page
        // jumped.
        QTRY_COMPARE(bar->maximum(), 6 * 300 + 100 + 28 + 44 - scroll.viewport()->height());
        QCOMPARE(bar->value(), 500);
    }

    void panelShadowFollowsThePanel()
    {
        QWidget page;
        page.resize(600, 400);
        auto *panel = new Panel(new QLabel(u"Contenu"_s), 22, &page);
        panel->setGeometry(100, 80, 300, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        auto *shadow = page.findChild<ShadowUnderlay *>();
        QVERIFY(shadow);
        QVERIFY(shadow->isVisible());
        QVERIFY(shadow->geometry().contains(panel->geometry()));
        QVERIFY(shadow->geometry().bottom() > panel->geometry().bottom() + 8); // offset 8 down, blurred
        // The shadow reaches beyond the panel and must not catch clicks meant for what lies there.
        QVERIFY(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));

        panel->move(150, 120);
        // Checked directly after the move, with no event loop in between, so the shadow has to
        // follow within the call. The same goes for hiding and deleting the panel below.
        QVERIFY(shadow->geometry().contains(panel->geometry()));
        panel->hide();
        QVERIFY(!shadow->isVisible());
        delete panel;
        QVERIFY(!page.findChild<ShadowUnderlay *>());
    }

    void panelPaintsWhiteCardWithBorder()
    {
        QWidget page;
        page.setAutoFillBackground(true);
        auto *panel = new Panel(block(40), 22, &page);
        panel->setGeometry(20, 20, 200, 120);
        page.resize(260, 180);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const QImage image = page.grab().toImage();
        // The panel covers x 20 to 219 and y 20 to 139. So (120, 80) is inside it, seen through a
        // block that paints nothing, y 20 is its first row and y 150 lies 11 rows below its last.
        QCOMPARE(image.pixelColor(120, 80), AppColors::kWhite);                        // inside
        QCOMPARE(image.pixelColor(120, 20).rgb(), AppColors::kBorder.rgb());           // top border
        QVERIFY(image.pixelColor(120, 150).rgb() != AppColors::kPageBackground.rgb()); // shadow under
    }

    void iconOnlyButtonCentresItsIcon()
    {
        ActionButton button(QString(), ActionButton::Variant::Outlined);
        button.setIconName(u"refresh"_s);
        button.resize(button.sizeHint());
        const QImage image = button.grab().toImage();
        // The icon's dark pixels sit as far from the left edge as from the right one (the rounded
        // corners are left out).
        int left = image.width(), right = -1;
        for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
            for (int x = 4; x < image.width() - 4; ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        }
        // `left` starts at the image width and `right` at -1, so a button without a dark pixel
        // fails here and gives no meaningless distance below.
        QVERIFY(right >= left);
        // In an image 48 wide, an icon on columns 14 to 33 has 14 free columns on either side, as
        // 48 - 1 - 33 = 14. A difference of up to 2 passes.
        QVERIFY2(qAbs(left - (image.width() - 1 - right)) <= 2,
                 qPrintable(u"icon spans %1..%2 in %3"_s.arg(left).arg(right).arg(image.width())));
    }

    // The heights a wrapped label remembers must follow what changes its text's layout.
    void wrappedLabelHeightFollowsChanges_data()
    {
        // The rows must pass exactly this type. A bare lambda has a type of its own, which does
        // not match the column, hence the explicit wrapping.
        QTest::addColumn<std::function<void(QLabel *)>>("change");
        QTest::newRow("longer text") << std::function<void(QLabel *)>(
            [](QLabel *label) { label->setText(label->text().repeated(3)); });
        QTest::newRow("larger font") << std::function<void(QLabel *)>([](QLabel *label) {
            QFont larger = label->font();
            larger.setPixelSize(30);
            label->setFont(larger);
        });
        QTest::newRow("wider margins") << std::function<void(QLabel *)>(
            [](QLabel *label) { label->setContentsMargins(40, 10, 40, 10); });
    }

    void wrappedLabelHeightFollowsChanges()
    {
        QFETCH(std::function<void(QLabel *)>, change);
        const QString text = u"Choisissez le temps de préparation puis validez cette commande."_s;
        WrappedLabel wrapped(text);
        QLabel plain(text);
        plain.setWordWrap(true);
        const QList<int> widths = {120, 240, 480};
        QList<int> before;
        // A plain word-wrapped `QLabel` gives the height to match. The repeated call asks for a
        // height already worked out once, so a remembered value is tested as well as a fresh one,
        // at three widths.
        for (const int width : widths) {
            before << plain.heightForWidth(width);
            QCOMPARE(wrapped.heightForWidth(width), before.last());
            QCOMPARE(wrapped.heightForWidth(width), before.last());
        }
        change(&wrapped);
        change(&plain);
        for (qsizetype at = 0; at < widths.size(); ++at) {
            const int after = plain.heightForWidth(widths[at]);
            // If the change left the height alone, a stale height would pass the next compare
            // unnoticed.
            QVERIFY2(after != before[at], "the change does not move the height: a weak case");
            QCOMPARE(wrapped.heightForWidth(widths[at]), after);
        }
    }

    // A screen reader's Toggle (or Press) on a checkable painted control does what a click does: the same
    // state afterwards and the same `clicked`, which is what the pages listen to.
    void checkableControlsActLikeAClick_data()
    {
        QTest::addColumn<MakeControl>("make");
        QTest::newRow("switch") << MakeControl([] { return new ToggleSwitch; });
        QTest::newRow("status filter") << MakeControl([] { return new StatusChip(u"À valider"_s, false); });
        QTest::newRow("status filter, selected")
            << MakeControl([] { return new StatusChip(u"Toutes"_s, true); });
    }

    void checkableControlsActLikeAClick()
    {
        QFETCH(MakeControl, make);
        for (const QString &action :
             {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
            // Each action gets a fresh pair from the same factory, so both controls start in the
            // same checked state and the first action leaves nothing behind for the second.
            const std::unique_ptr<QAbstractButton> clickedTwin(make());
            // The click lands in the centre, so the unshown control first needs the size it asks
            // for.
            clickedTwin->resize(clickedTwin->sizeHint());
            QSignalSpy byMouse(clickedTwin.get(), &QAbstractButton::clicked);
            QTest::mouseClick(clickedTwin.get(), Qt::LeftButton);

            const std::unique_ptr<QAbstractButton> control(make());
            QSignalSpy clicked(control.get(), &QAbstractButton::clicked);
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control.get());
            QVERIFY(accessible->state().checkable);
            QCOMPARE(accessible->actionInterface()->actionNames().first(),
                     QAccessibleActionInterface::toggleAction());
            accessible->actionInterface()->doAction(action);
            // The counts come before `first()`, which must not be called on an empty spy. The
            // compare after them covers the argument of the signal, the new checked state.
            QCOMPARE(byMouse.size(), 1);
            QCOMPARE(clicked.size(), 1);
            QCOMPARE(clicked.first(), byMouse.first());
            QCOMPARE(control->isChecked(), clickedTwin->isChecked());
            // `checked` is a bit-field, so it is turned into a `bool` to give both sides of the
            // compare one type.
            QCOMPARE(bool(accessible->state().checked), control->isChecked());
            // Inactive, it offers no action and ignores one forced on it.
            control->setEnabled(false);
            QVERIFY(!accessible->actionInterface()->actionNames().contains(action));
            accessible->actionInterface()->doAction(action);
            // Still the one signal from before the control was disabled.
            QCOMPARE(clicked.size(), 1);
        }
    }

    void fullPageStatesAreAnnounced()
    {
        PermissionState permission(
            u"lock"_s, u"Accès financier non autorisé"_s,
            u"Demandez au propriétaire de vous accorder la permission view_finances."_s);
        // Of the three texts passed in, the title is the announced name, not the icon or the
        // message.
        QCOMPARE(accessibleName(&permission), u"Accès financier non autorisé"_s);
        QVERIFY(permission.findChildren<ActionButton *>().isEmpty());
        InlineEmpty empty(u"inbox"_s, u"Aucune commande"_s,
                          u"Aucune donnée ne correspond aux critères sélectionnés."_s);
        QCOMPARE(accessibleName(&empty), u"Aucune commande"_s);
        LoadingState loading;
        QCOMPARE(accessibleName(&loading), u"Chargement des données"_s);
    }
};

QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
