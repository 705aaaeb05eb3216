/*
 * Supplies the fixed French text; the inherited loading widget does everything else.
 */
#include "main/session_restoring_page.h"

SessionRestoringPage::SessionRestoringPage(QWidget *parent)
    : LoadingState(QStringLiteral("Restauration de votre session partenaire"), parent)
{}
