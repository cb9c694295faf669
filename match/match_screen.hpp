#pragma once
// The running match (phase 2) and its results (phase 3).
namespace rz {

void drawMatchScreen();
void drawResultsScreen();

} // namespace rz
