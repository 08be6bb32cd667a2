// Vertical synchronisation: the flag that makes every present wait for the blank,
// and the explicit wait of screen_wait_vsync.
#pragma once

namespace vx {

void set_synchronization(double enable);
void screen_wait_vsync();

}  // namespace vx
