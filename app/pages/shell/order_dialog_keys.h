#pragma once

class QComboBox;
class OrderDetailsDialog;
class QPushButton;

// The keyboard of a dialog whose order waits for validation: the up and down arrows change the
// preparation time from anywhere in the dialog, Ctrl+Enter validates. Enter alone does nothing, so a
// stray key cannot validate an order. The tooltips of the selector and the button tell the keys.
void installOrderDialogKeys(OrderDetailsDialog *dialog, QComboBox *preparationSelector,
                            QPushButton *validateButton);
