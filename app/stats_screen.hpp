#pragma once
// The statistics screen's charts, apart from drawing them: values, label texts and ring geometry.
#include "online/statistics.hpp"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <array>
#include <string>

namespace rz {

// f as a percentage: the whole part of f x 100, ".", exactly two more digits (truncated), "%".
std::string percentText(double fraction);

// The record's value under `key` as a fraction (percent x 0.01), or -1 when the record says "N/A".
float chartFraction(StatisticsRecord& record, const std::string& key);

struct ChartSpec {
    float value = 0.0f; // fraction of a turn the arc covers; below 0: no data (a black ring)
    std::array<std::string, 2> labels;
    float outerRadius = 0.0f;
    float innerRadius = 0.0f;
    sf::Color ringOuter, ringInner, arcOuter, arcInner;
    std::string title;
};
std::array<ChartSpec, 2> buildCharts(StatisticsRecord& global);

// Chart i's centre on a width x height display: 3/16 of the width, then the middle.
sf::Vector2f chartCentre(int index, float width, float height);

// The 73-step ring strip: pairs at the outer and inner radius, from 12 o'clock clockwise, `degreesPerStep` apart.
sf::VertexArray ringStrip(sf::Vector2f centre, float outerRadius, float innerRadius, float degreesPerStep,
                          sf::Color outer, sf::Color inner);

} // namespace rz
