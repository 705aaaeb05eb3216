#pragma once

class QLineEdit;
class SelvaneShell;

// The shell's keyboard: Ctrl+F puts the focus in the order search, F5 reloads the page on screen, Ctrl+1
// to Ctrl+4 show the four pages of the sidebar. They rest while a dialog covers the window, so nothing
// changes behind it. Each shortcut is added to the tooltip of what it triggers.
void installShellShortcuts(SelvaneShell *shell);

// The order search field's keys: Escape empties it (which searches all orders again); its tooltip tells
// them and Ctrl+F.
void installSearchFieldKeys(QLineEdit *field);
