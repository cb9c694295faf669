#pragma once
// The common overlay drawn after every screen: link status, frame rate, loss-of-contact check.
namespace rz {

void drawStatusOverlay();

} // namespace rz
