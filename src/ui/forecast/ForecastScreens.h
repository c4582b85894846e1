#pragma once
// Registers the earnings-forecast list (table entry 12) with the screen
// registry. Call before the screen manager is made.

void registerForecastScreens();

class QuoteGridList;

// A forecast grid after an answer: the header built again with its sort
// marks, then the header and the rows redrawn. Nothing for no grid.
void reloadForecastGrid(QuoteGridList* grid);
