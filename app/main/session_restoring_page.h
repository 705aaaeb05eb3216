#pragma once

#include "widgets/loading_state.h"

// What fills the window while a remembered session is being checked: a spinner in the middle,
// announced as "Restauration de votre session partenaire". It has no controls.
class SessionRestoringPage : public LoadingState
{
    Q_OBJECT

public:
    explicit SessionRestoringPage(QWidget *parent = nullptr);
};
