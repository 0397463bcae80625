#pragma once

#include "tracking/match/Association.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace Core::Registration::Matching::FeatureBased {

// Associations arrive from several producers; one naming a feature that is
// not there is refused before any list is read.
inline void requireIndicesWithin(
    const AssociationList& associations, std::size_t firstCount, std::size_t secondCount, const char* who)
{
    for (const auto& a : associations)
        if (a.firstIndex < 0 || std::size_t(a.firstIndex) >= firstCount || a.secondIndex < 0
            || std::size_t(a.secondIndex) >= secondCount)
            throw std::out_of_range(std::string(who) + ": association index outside its feature list");
}

} // namespace Core::Registration::Matching::FeatureBased
