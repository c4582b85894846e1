#pragma once
// The application's rule for system buttons: from platform version 7 on, a
// rounded-rectangle button gets a white background and corners of radius 6
// whenever its frame is set. The application installs it once at launch; it
// affects every such button.

void installRoundedButtonStyling();
