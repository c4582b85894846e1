#pragma once
// Registers the market user's account screens with the screen registry:
// the market login (table entry 4), the binding and verification screens,
// the two recommendation screens and the account page; and adds "账户信息"
// to the desktop window's menu, which opens the account page over the
// screen on top. Call before the screen manager is made.

void registerAccountScreens();

// The window menu's "账户信息": the account page pushed over the market
// screen on top (nothing when it is already there).
void openAccountInfoFromWindowMenu();
