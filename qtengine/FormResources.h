// InitFormResources: registers the main window form's pictures (":/IAS/pic/") with Qt.
#pragma once

// The form's resources are compiled into the 2D engine's static core, where the linker would
// drop them unless something refers to them: whoever builds the form calls this first.
// Calling it more than once is harmless.
void InitFormResources();
