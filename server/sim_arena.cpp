/*
 * Answers geometry questions on a toroidal grid: points and differences wrap into the centred
 * rectangle, wall tests wrap cell indices, discs are tested against nearby wall squares, and
 * breadth-first step fields give walking distances to a goal cell, cached per goal on first
 * request.
 */
#include "server/sim_arena.hpp"

#include <algorithm>
#include <cmath>
#include <deque>

namespace rz::server {

namespace {

// Maps any value into [-half, half): with half 100, 130 becomes -70 and -130 becomes 70, since
// fmod keeps the sign of its first operand.
double wrapInto(double value, double half)
{
    const double span = 2.0 * half;
    double wrapped = std::fmod(value + half, span);
    if (wrapped < 0.0)
        wrapped += span;
    return wrapped - half;
}

// C++ % keeps the sign, so -1 with size 5 gives -1, lifted to 4.
int wrapIndex(int value, int size)
{
    const int wrapped = value % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

} // namespace

// Sizes below 1 become 1, and the cell list is padded with floor or cut to exactly width times
// height, so indexing never leaves it.
SimArena::SimArena(const ArenaLayout& layout)
    : cellsWide(std::max<int>(1, layout.width))
    , cellsHigh(std::max<int>(1, layout.height))
    , cells(layout.cells)
{
    cells.resize(static_cast<std::size_t>(cellsWide) * cellsHigh, 0);
}

SimVec SimArena::wrap(SimVec point) const
{
    return {wrapInto(point.x, halfWidth()), wrapInto(point.y, halfHeight())};
}

SimVec SimArena::delta(SimVec from, SimVec to) const
{
    return {wrapInto(to.x - from.x, halfWidth()), wrapInto(to.y - from.y, halfHeight())};
}

double SimArena::distance(SimVec a, SimVec b) const
{
    const SimVec d = delta(a, b);
    return std::hypot(d.x, d.y);
}

bool SimArena::wall(int cellX, int cellY) const
{
    const int x = wrapIndex(cellX, cellsWide);
    const int y = wrapIndex(cellY, cellsHigh);
    return cells[static_cast<std::size_t>(y) * cellsWide + x] != 0;
}

bool SimArena::blocked(SimVec point, double radius) const
{
    // Cells are indexed unwrapped around the point, so each cell's square is where the point sees it.
    const int centreX = static_cast<int>(std::floor((point.x + halfWidth()) / CellUnits));
    const int centreY = static_cast<int>(std::floor((point.y + halfHeight()) / CellUnits));
    // A radius of 5 gives reach 1, a 3 by 3 block of cells; each wall square is clamped to the
    // point to find its nearest spot, and only a strict overlap counts, so a disc just touching a
    // wall is free.
    const int reach = static_cast<int>(std::ceil(radius / CellUnits));
    for (int cy = centreY - reach; cy <= centreY + reach; ++cy) {
        for (int cx = centreX - reach; cx <= centreX + reach; ++cx) {
            if (!wall(cx, cy))
                continue;
            const double left = cx * CellUnits - halfWidth();
            const double top = cy * CellUnits - halfHeight();
            const double dx = point.x - std::clamp(point.x, left, left + CellUnits);
            const double dy = point.y - std::clamp(point.y, top, top + CellUnits);
            if (dx * dx + dy * dy < radius * radius)
                return true;
        }
    }
    return false;
}

SimVec SimArena::cellCentre(int cellX, int cellY) const
{
    return {cellX * CellUnits - halfWidth() + CellUnits / 2.0, cellY * CellUnits - halfHeight() + CellUnits / 2.0};
}

// Row by row from cell (0, 0), so the order is the same for the same layout.
std::vector<SimVec> SimArena::freeCellCentres() const
{
    std::vector<SimVec> centres;
    for (int y = 0; y < cellsHigh; ++y)
        for (int x = 0; x < cellsWide; ++x)
            if (!wall(x, y))
                centres.push_back(cellCentre(x, y));
    return centres;
}

int SimArena::cellAt(SimVec point) const
{
    const SimVec wrapped = wrap(point);
    // The clamp keeps the index in the grid even if rounding puts the wrapped point on the far
    // edge.
    const int x = std::clamp(static_cast<int>(std::floor((wrapped.x + halfWidth()) / CellUnits)), 0, cellsWide - 1);
    const int y = std::clamp(static_cast<int>(std::floor((wrapped.y + halfHeight()) / CellUnits)), 0, cellsHigh - 1);
    return y * cellsWide + x;
}

const std::vector<std::uint16_t>& SimArena::stepsTo(int goalCell) const
{
    const std::size_t count = cells.size();
    // The cell count is fixed after construction, so this only sizes the cache on the first call.
    if (pathFields.size() != count)
        pathFields.resize(count);
    const auto goal = static_cast<std::size_t>(std::clamp(goalCell, 0, static_cast<int>(count) - 1));
    std::vector<std::uint16_t>& field = pathFields[goal];
    if (!field.empty())
        return field;
    field.assign(count, NoPath);
    // A wall goal keeps an all-NoPath field, which is cached too.
    if (cells[goal] != 0)
        return field;
    field[goal] = 0;
    // Breadth-first from the goal over the four wrapped neighbours, so each floor cell gets its
    // fewest steps and cut-off floor keeps NoPath.
    std::deque<int> open{static_cast<int>(goal)};
    while (!open.empty()) {
        const int cell = open.front();
        open.pop_front();
        const int x = cell % cellsWide;
        const int y = cell / cellsWide;
        const int neighbours[4] = {
            y * cellsWide + wrapIndex(x + 1, cellsWide), y * cellsWide + wrapIndex(x - 1, cellsWide),
            wrapIndex(y + 1, cellsHigh) * cellsWide + x, wrapIndex(y - 1, cellsHigh) * cellsWide + x};
        for (const int next : neighbours) {
            const auto index = static_cast<std::size_t>(next);
            if (cells[index] != 0 || field[index] != NoPath)
                continue;
            field[index] = static_cast<std::uint16_t>(field[static_cast<std::size_t>(cell)] + 1);
            open.push_back(next);
        }
    }
    return field;
}

bool SimArena::clearWay(SimVec from, SimVec to, double radius) const
{
    const SimVec step = delta(from, to);
    const double length = std::hypot(step.x, step.y);
    // Samples closer than the disc's radius: a wall cell cannot slip between two of them.
    const int samples = std::max(1, static_cast<int>(std::ceil(length / std::max(1.0, radius))));
    // Sampling starts after t = 0, so a start point that is already blocked is not reported.
    for (int i = 1; i <= samples; ++i) {
        const double t = static_cast<double>(i) / samples;
        if (blocked(wrap({from.x + step.x * t, from.y + step.y * t}), radius))
            return false;
    }
    return true;
}

} // namespace rz::server
