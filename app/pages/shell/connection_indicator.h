#pragma once

#include "portal/realtime_watch.h"

#include <QWidget>

// The top bar's word on the realtime connection, so a merchant sees when the portal cannot ring: a
// coloured dot with a short text ("En direct", "Reconnexion dans 4 s", "Hors ligne depuis 14:32", or while
// the link is up but the last reload of the orders failed, "Vérification des commandes…"), the
// dot alone when compact or when the bar leaves it no room for the text. The full sentence is its tooltip and
// its accessible description; assistive tools are told when the state changes.
class ConnectionIndicator : public QWidget
{
    Q_OBJECT

public:
    static inline const QString kAccessibleName = QStringLiteral("Connexion temps réel");

    explicit ConnectionIndicator(bool compact, QWidget *parent = nullptr);

    const RealtimeHealth &health() const { return m_health; }
    void setHealth(const RealtimeHealth &health);
    // The last reload of the orders failed and is being tried again.
    void setRecheckingOrders(bool rechecking);
    bool isRecheckingOrders() const { return m_rechecking; }
    bool isCompact() const { return m_compact; }
    void setCompact(bool compact);

    // The short text and the full sentence for `health`, and whether the orders are being checked again.
    static QString label(const RealtimeHealth &health, bool rechecking = false);
    static QString description(const RealtimeHealth &health, bool rechecking = false);
    QString label() const { return label(m_health, m_rechecking); }
    QString description() const { return description(m_health, m_rechecking); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Whether the text is drawn beside the dot.
    bool showsText() const;

Q_SIGNALS:
    // Sent with the alert raised for assistive tools when the state changes; `text` is the description.
    void announced(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh(bool stateChanged);

    RealtimeHealth m_health;
    bool m_rechecking = false;
    bool m_compact;
};
