#pragma once

#include "data/pending_result.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <type_traits>

// Turns one pending result into what the user sees: LoadingState while it runs, ErrorState with
// "Réessayer" (asking for `retryRequested`) when it failed, and `builder(value, parent)` once it has a value
// (the builder makes its widget with `parent` as its parent: moving a built widget tree to another parent has
// the style sheet worked out again for every widget of it). The inputs
// are fixed at construction: a reload builds a new AsyncPage over the new result ("rebuild =
// replace"), so the late completion of a replaced result never reaches the screen.
class AsyncPage : public QWidget
{
    Q_OBJECT

public:
    template <typename T> using Builder = std::function<QWidget *(const T &value, QWidget *parent)>;

    // The builder's type is taken from the result's, so a plain lambda can be passed.
    template <typename T>
    AsyncPage(PendingResult<T> result, std::type_identity_t<Builder<T>> builder, QWidget *parent = nullptr)
        : AsyncPage(
              result.state(),
              [result, builder = std::move(builder)](QWidget *viewParent) {
                  return builder(result.value(), viewParent);
              },
              parent)
    {}

    // What is shown now: a LoadingState, an ErrorState or the built content.
    QWidget *currentView() const { return m_view; }

Q_SIGNALS:
    // "Réessayer" in the error state.
    void retryRequested();

private:
    AsyncPage(PendingResultState *state, std::function<QWidget *(QWidget *parent)> build, QWidget *parent);

    void showState();
    void setView(QWidget *view);

    QPointer<PendingResultState> m_state;
    std::function<QWidget *(QWidget *parent)> m_build;
    QWidget *m_view = nullptr;
};
