#pragma once
// Registers the option, product, fund and stock-pool screens with the
// screen registry (call before the screen manager is first made).
void registerProductsScreens();
