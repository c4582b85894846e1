#pragma once
// Registers the price-alert screens with the screen registry: the alert and
// message centre (opened by id 1031, the floating alert window and the
// message-centre jump) and the alert editor (opened by the code search in
// alert-pick mode). Call before the screen manager is made.

void registerAlertsScreens();
