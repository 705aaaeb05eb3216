#pragma once

#include "data/selvane_account.h"

#include <QPixmap>
#include <QWidget>

class ProfileMenuEntry;

// The popup of the top bar's profile button: a header with the avatar, the display name and the phone
// number, then "Mon profil" and "Se déconnecter". Choosing an entry closes the menu and reports its
// value ("profile" or "logout"); closing it otherwise reports nothing. It deletes itself once closed.
//
// The card's rounded corners and its shadow need what lies beneath the popup. Where the desktop always
// composites windows the popup is see-through there. Elsewhere (X11, where a compositing manager may be
// missing and see-through pixels then show black) the popup is opaque and paints a snapshot of the
// window beneath, taken when it opens: the menu is modal, so what it covers does not change meanwhile.
class ProfileMenu : public QWidget
{
    Q_OBJECT

public:
    enum class Surface { Translucent, Snapshot };
    static constexpr int kMinimumWidth = 272;
    static constexpr int kMaximumWidth = 288;
    static constexpr int kOffsetBelowAnchor = 8;
    static constexpr int kRadius = 18;
    static constexpr int kHeaderHeight = 72;

    static inline const QString kProfileValue = QStringLiteral("profile");
    static inline const QString kLogoutValue = QStringLiteral("logout");

    ProfileMenu(const SelvaneProfile &profile, QWidget *parent = nullptr, Surface surface = surfaceFor({}));

    // The surface that looks right on the platform named `platformName` (empty: the running one).
    static Surface surfaceFor(QString platformName);
    Surface surface() const { return m_surface; }

    // Opens below `anchor`, 8 under its bottom edge, right edges aligned.
    void popupBelow(const QWidget *anchor);

    // The card's rectangle inside the window (the rest is room for the shadow).
    QRect cardRect() const;

    ProfileMenuEntry *profileEntry() const { return m_profileEntry; }
    ProfileMenuEntry *logoutEntry() const { return m_logoutEntry; }

Q_SIGNALS:
    void chosen(const QString &value);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildHeader(const SelvaneProfile &profile);
    void choose(const QString &value);

    ProfileMenuEntry *m_profileEntry;
    ProfileMenuEntry *m_logoutEntry;
    Surface m_surface;
    QPixmap m_beneath;
};
