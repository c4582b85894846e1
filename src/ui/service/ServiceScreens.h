#pragma once
// The customer-service screens, handed to the trading screen manager:
// the menu (60), the hotline (61), the chat's seat list (62), the five chat
// pages (63 to 66, 68), the chat history (67) and the system messages (69).
// Call before the trading screen manager is first used.

void registerServiceScreens();
