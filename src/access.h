#pragma once

// Makes the window's setting dials heard as sliders whose value is their
// label's text. Installed once, before the layout is loaded.
void InstallAccessibility();
