/*
 * Checks a spatial index of numbered frames against a plain walk over a map that holds the same
 * places. Each change to the index is mirrored in the map, so the two must agree after placing,
 * moving and removing. The helper for the index sorts what it gets and the walk ascends by the
 * map's keys, so whole id lists can be compared. Seeded random numbers make a failure repeat from
 * run to run.
 */
#include "tracking/qualitytrack/NodeIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

using Core::Registration::QualityTrack::GraphOptimization::NodeIndex;

namespace {

struct Place {
    double x;
    double y;
};

// What a walk over every placed frame finds.
std::vector<unsigned> within(const std::map<unsigned, Place>& places, double x, double y, double radius)
{
    std::vector<unsigned> ids;
    for (const auto& [id, place] : places)
        if (std::hypot(place.x - x, place.y - y) <= radius)
            ids.push_back(id);
    return ids;
}

// The index fills the list in an order the tests do not rely on; sorting gives the order of the
// map walk.
std::vector<unsigned> near(const NodeIndex& index, double x, double y, double radius)
{
    std::vector<unsigned> ids;
    index.near(x, y, radius, ids);
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

TEST(NodeIndexTest, FindsExactlyTheFramesWithinTheCircleAsAWalkOverAllDoes)
{
    // Frames scattered over a page and around its origin (negative places
    // included), moved and removed in between; searches of radii below,
    // near and far above the cell size.
    NodeIndex index(0.5);
    std::map<unsigned, Place> places;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> along(-1.5, 4.0);
    for (unsigned id = 0; id < 400; ++id) {
        const Place place{along(random), along(random)};
        index.place(id, place.x, place.y);
        places[id] = place;
    }
    // Placing a known id again has to move it. An entry left behind in the old cell would show as
    // an id at the wrong place or as a duplicate.
    for (unsigned id = 0; id < 400; id += 3) {
        const Place place{along(random), along(random)};
        index.place(id, place.x, place.y);
        places[id] = place;
    }
    // Some removed ids, such as 15, were moved just before, so removal must look in the cell of
    // the newest place.
    for (unsigned id = 1; id < 400; id += 7) {
        index.remove(id);
        places.erase(id);
    }
    for (const double radius : {0.0, 0.2, 0.5, 0.55, 1.1, 3.0, 20.0})
        for (int query = 0; query < 40; ++query) {
            const double x = along(random);
            const double y = along(random);
            EXPECT_EQ(near(index, x, y, radius), within(places, x, y, radius))
                << "at " << x << ", " << y << " within " << radius;
        }
    // A frame on the circle's edge is inside it.
    index.place(1000, 2.0, 1.0);
    places[1000] = {2.0, 1.0};
    // The distance 1.0 - 0.25 = 0.75 is exact in binary, so no rounding decides this edge case.
    const std::vector<unsigned> edge = near(index, 2.0, 0.25, 0.75);
    EXPECT_EQ(edge, within(places, 2.0, 0.25, 0.75));
    EXPECT_TRUE(std::binary_search(edge.begin(), edge.end(), 1000u));
}

TEST(NodeIndexTest, PlacesFarBeyondAnyPageAreStillFound)
{
    NodeIndex index(0.5);
    // With cells of 0.5 this place is 2e12 cells from the origin, more than a 32-bit integer can
    // count.
    index.place(1, 1e12, -1e12);
    index.place(2, 0.0, 0.0);
    EXPECT_EQ(near(index, 1e12, -1e12, 1.0), std::vector<unsigned>{1});
    EXPECT_EQ(near(index, 0.0, 0.0, 1.0), std::vector<unsigned>{2});
    index.clear();
    EXPECT_TRUE(near(index, 0.0, 0.0, 1.0).empty());
}
