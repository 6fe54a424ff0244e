// Test helper: an island drawn in ASCII. Top text row is the highest y, x grows to the right, and the
// lower-left character sits at `origin`. '.' buildable, ' ' or '#' no tile, 'r' one resource, 'R' two
// resources, 'o' a building; any other letter is a buildable cell remembered by name (start, target).
#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"

namespace isle::world::testing {

struct TestIsland {
    engine::TilePtr buildable = Tile("buildable"), green = Tile("green"), red = Tile("red"), road = Tile("road");
    engine::TileLayer buildableLayer, tempLayer;  // standalone: no scene needed
    engine::GridLayout layout;
    GridBuildSystem grid;
    IsometricPathFinding finder;
    std::deque<GridOccupant> objects;  // stable addresses
    std::map<char, Cell> marks;

    explicit TestIsland(const std::vector<std::string>& rows, Cell origin = {0, 0}) {
        grid.buildableTileBase = buildable;
        grid.greenTileBase = green;
        grid.redTileBase = red;
        grid.roadTileBase = road;
        grid.buildableTileMap = &buildableLayer;
        grid.tempTileMap = &tempLayer;
        grid.gridLayout = &layout;
        grid.OnRegistration();
        const int32_t h = int32_t(rows.size());
        std::vector<std::pair<Cell, char>> pending;
        for (int32_t r = 0; r < h; ++r) {
            for (int32_t col = 0; col < int32_t(rows[size_t(r)].size()); ++col) {
                const char ch = rows[size_t(r)][size_t(col)];
                const Cell c{origin.x + col, origin.y + (h - 1 - r)};
                if (ch == ' ' || ch == '#') continue;
                TileMapExtension::SetTile(buildableLayer, c, buildable);
                pending.push_back({c, ch});
            }
        }
        grid.InitMap();
        finder.InitMap(grid);
        for (auto [c, ch] : pending) {
            if (ch == 'r' || ch == 'R') {
                Block(c, "r_stone");
                if (ch == 'R') Block(c, "r_tree");
            } else if (ch == 'o') {
                Block(c, "b_house");
            } else if (ch != '.') {
                marks[ch] = c;
            }
        }
    }

    GridOccupant* Block(Cell c, const std::string& name) {
        GridOccupant* o = &objects.emplace_back(name);
        finder.SubscribeObstacle({c}, o);
        grid.SubscribeOccupiedTiles(GridBound{c, {1, 1}}, o);
        return o;
    }

    Cell operator[](char mark) const { return marks.at(mark); }

    static engine::TilePtr Tile(const std::string& name) { return std::make_shared<const engine::TileBase>(engine::TileBase{name, name}); }
};

}  // namespace isle::world::testing
