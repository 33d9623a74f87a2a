// DialogPlace: a dialog keeps at its later showings the place it first showed at, or was moved to.
#pragma once

class QDialog;

// QDialog centres a window at each showing that no move preceded. Under a window manager its first
// centring, made before the window has a frame, places the client area with a guessed frame, and the
// later ones place the frame: the window came back lower than it first showed, and one the trainee
// had moved came back to the middle. After this call the dialog is centred at its first showing only
// and comes back where it was (or where the trainee moved it) at every later one.
void KeepPlaceAfterFirstShowing(QDialog* pDialog);
