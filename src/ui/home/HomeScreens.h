#pragma once
// The screens of this library in the screen registry: the home screen
// (table entry 0) and the decision / global-market menu. The application
// calls it with the other libraries' registrations before the screen
// manager is first made.

void registerHomeScreens();
