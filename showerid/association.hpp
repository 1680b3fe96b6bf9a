// The front door of showerid's association library, for the programs that share it: the
// association of one meteor with the radiants of its night (its outcome as a value), the
// evaluation of one radiant against a trail, the trail's geometry and the expected trail.
#pragma once

#include "showerid/association/associate_meteor.hpp"
#include "showerid/association/expected_trail.hpp"
#include "showerid/association/radiant_evaluation.hpp"
#include "showerid/association/trail_geometry.hpp"
