// What stands on a cell. The grids hold scene objects by reference only and read nothing but the name.
#pragma once
#include <string>
#include <utility>

namespace isle::world {

// Stand-in until the engine's scene objects land; then this becomes an alias of engine::GameObject.
struct GridOccupant {
    explicit GridOccupant(std::string n = "GameObject") : name(std::move(n)) {}
    std::string name;
};

}  // namespace isle::world
