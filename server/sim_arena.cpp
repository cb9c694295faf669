#include "server/sim_arena.hpp"

#include <algorithm>
#include <cmath>

namespace rz::server {

namespace {

double wrapInto(double value, double half)
{
    const double span = 2.0 * half;
    double wrapped = std::fmod(value + half, span);
    if (wrapped < 0.0)
        wrapped += span;
    return wrapped - half;
}

int wrapIndex(int value, int size)
{
    const int wrapped = value % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

} // namespace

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
    const int reach = static_cast<int>(std::ceil(radius / CellUnits));
    for (int cy = centreY - reach; cy <= centreY + reach; ++cy) {
        for (int cx = centreX - reach; cx <= centreX + reach; ++cx) {
            if (!wall(cx, cy))
                continue;
            const double left = cx * CellUnits - halfWidth();
            const double top = cy * CellUnits - halfHeight();
            const double nearestX = std::clamp(point.x, left, left + CellUnits);
            const double nearestY = std::clamp(point.y, top, top + CellUnits);
            if (std::hypot(point.x - nearestX, point.y - nearestY) < radius)
                return true;
        }
    }
    return false;
}

SimVec SimArena::cellCentre(int cellX, int cellY) const
{
    return {cellX * CellUnits - halfWidth() + CellUnits / 2.0, cellY * CellUnits - halfHeight() + CellUnits / 2.0};
}

std::vector<SimVec> SimArena::freeCellCentres() const
{
    std::vector<SimVec> centres;
    for (int y = 0; y < cellsHigh; ++y)
        for (int x = 0; x < cellsWide; ++x)
            if (!wall(x, y))
                centres.push_back(cellCentre(x, y));
    return centres;
}

} // namespace rz::server
