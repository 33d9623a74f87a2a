// Modal windows under an X window manager: each is hidden as a plain window.
#pragma once

class QCoreApplication;

namespace TolvekPlatform {

// From now on every modal window of the application (the layer's boxes and dialogs, the 2D engine's
// set-up windows and pop-ups) leaves the modal windows just before it is hidden (the others take input
// again, as hiding a modal window does), is hidden as a plain window and is modal again once hidden.
// Qt, hiding a modal window on X, looks for the window under the pointer down through the window
// manager's frames while the manager destroys the frame of the window it hides, and the X server
// refuses the look-up that reaches that frame (a BadWindow error on standard error).
void WatchModalWindows(QCoreApplication* pApp);

}  // namespace TolvekPlatform
