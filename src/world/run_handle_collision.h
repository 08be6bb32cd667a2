// The collision phase of a step: for each pair of the collision pair list, every
// instance of the first object is tested against every instance of the second; solid
// instances are sent back to where they were and the two collision events run.
//
// The pairs to test are found through a grid of the second object's bounding boxes
// (kept up to date as events move instances) rather than by trying them all; the events
// and their order are the same either way, and the plain form stays available for
// comparison.
#pragma once

namespace vx {

enum class CollisionSearch { indexed, all_pairs };
void set_collision_search(CollisionSearch search);

// The collision phase (once per step, after motion).
void handle_collisions();

// Fills the step's hooks for the collision phase and the path advance.
void install_collision_hooks();

}  // namespace vx
