#pragma once
// Geometry of the wrapping arena: a grid of 20-unit cells centred on the origin, a torus at its edges.
// Non-zero cells are walls that Gearlets cannot enter; the Fireball, a flame, passes over them (so the
// lobbies' centre cells may be raised without trapping it at its base).
#include "server/lobby_catalogue.hpp"

#include <cstdint>
#include <vector>

namespace rz::server {

struct SimVec {
    double x = 0.0;
    double y = 0.0;
};

constexpr double CellUnits = 20.0;

class SimArena {
public:
    explicit SimArena(const ArenaLayout& layout);

    int width() const { return cellsWide; }
    int height() const { return cellsHigh; }
    double halfWidth() const { return cellsWide * CellUnits / 2.0; }
    double halfHeight() const { return cellsHigh * CellUnits / 2.0; }

    // Back into [-half, half) on both axes.
    SimVec wrap(SimVec point) const;
    // The shortest way from `from` to `to` across the wrapping edges.
    SimVec delta(SimVec from, SimVec to) const;
    double distance(SimVec a, SimVec b) const;

    bool wall(int cellX, int cellY) const; // wraps the cell indices
    // True when a disc of `radius` at `point` overlaps a wall cell.
    bool blocked(SimVec point, double radius) const;
    SimVec cellCentre(int cellX, int cellY) const;
    std::vector<SimVec> freeCellCentres() const;

    // Cell index (y * width + x) of the cell that holds a point.
    int cellAt(SimVec point) const;
    SimVec centreOfCell(int cell) const { return cellCentre(cell % cellsWide, cell / cellsWide); }
    // The steps a Gearlet needs from each cell to `goalCell`, walking to the four neighbours over the floor and
    // across the wrap; NoPath for walls and cut-off floor. Worked out once per goal and kept.
    static constexpr std::uint16_t NoPath = 0xFFFF;
    const std::vector<std::uint16_t>& stepsTo(int goalCell) const;
    // True when a disc of `radius` can slide straight from `from` to `to` without touching a wall.
    bool clearWay(SimVec from, SimVec to, double radius) const;

private:
    int cellsWide;
    int cellsHigh;
    std::vector<std::uint8_t> cells;
    mutable std::vector<std::vector<std::uint16_t>> pathFields; // by goal cell; empty until asked for
};

} // namespace rz::server
