// The meteor records of the result file: shower lines, the sporadic line and the
// below-horizon line.
#pragma once

#include <cstdint>

#include "showerid/association/associate_meteor.hpp"
#include "showerid/catalogue/catalogue.hpp"

namespace showerid {

// The time as the decimal number hhmmss: 8130 s gives 21530.
std::int32_t clockTime(std::int32_t timeSeconds);

// The first shower line of a meteor, 67 columns: the meteor's fields and the shower's.
// `observation.speed` is written as it stands (a letter class already replaced by its value).
void writeFirstShowerRecord(const MeteorObservation& observation, double trailLength,
                            const ShowerResult& result);

// A further shower line of the same meteor: columns 1-29 blank, then the shower's fields.
void writeNextShowerRecord(const ShowerResult& result);

// The meteor's fields and "Sporadic": no radiant accepted the meteor.
void writeSporadicRecord(const MeteorObservation& observation, double trailLength);

// The meteor's fields up to the speed and "Meteor pod obzorem": a trail end is not above the
// horizon.
void writeBelowHorizonRecord(const MeteorObservation& observation);

// The records of one meteor's outcome: none for a night without radiants, the below-horizon
// record, the sporadic record, or the first shower record followed by one further record per
// accepted radiant.
void writeResultRecords(const MeteorOutcome& outcome);

}  // namespace showerid
