// What the island calls of the map objects and characters built later: the guide arrow, the characters
// and the reward fly-out. Per runtime; until those land, each stands as a no-op (no character at all).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "world/grid_bound.h"
#include "world/seams/runtime_service.h"

namespace isle::world {

class Animal;
class BuildingObject;
class Bridge;
class Decoration;
class Farm;
class Mineral;
class Tree;

// Places the guide arrow over a target, glides the camera there and hides the arrow 3 s later.
class ArrowFind {
public:
    virtual ~ArrowFind() = default;
    static ArrowFind& Get() { return RuntimeService<ArrowFind>(); }
    static void Set(std::shared_ptr<ArrowFind> s) { SetRuntimeService(std::move(s)); }
    virtual void Show(Mineral* /*mineral*/) {}
    virtual void Show(Decoration* /*decoration*/) {}
    // Opens the building's function panel for `idItem` on arrival when asked and Amelia can reach it.
    virtual void Show(BuildingObject* /*building*/, const std::string& /*idItem*/, bool /*isOpenFunctionPanel*/) {}
    virtual void Show(Animal* /*animal*/) {}
    virtual void Show(Tree* /*tree*/) {}
    // On arrival with the flag set, the plot's idItem becomes `idItem` and the plot is tapped.
    virtual void Show(Farm* /*farm*/, bool /*activeArrow*/, const std::string& /*idItem*/, bool /*isOpenFunctionPanel*/) {}
    virtual void Show(Bridge* /*bridge*/) {}
    // `offsetY` above a scene object, following it.
    virtual void Show(engine::GameObject* /*object*/, float /*offsetY*/) {}
};

// The character names of the character controller. Whether one can reach some cells is asked through
// MapObjectLinks::CanMoveTo.
enum class CharacterName { Amelia = 0 };

class Character {
public:
    virtual ~Character() = default;
    virtual Cell CellPos() const = 0;
    virtual engine::Vec3 position() const = 0;
    // Stops, plays Idle at the spot and stays there while the fishing panel is used.
    virtual void Fishing(engine::Vec3 spot) = 0;
};

class CharacterController {
public:
    virtual ~CharacterController() = default;
    static CharacterController& Get() { return RuntimeService<CharacterController>(); }
    static void Set(std::shared_ptr<CharacterController> s) { SetRuntimeService(std::move(s)); }
    // The character of that name when unlocked, else the first one; none before characters exist.
    virtual Character* GetCharacter(int /*name*/) { return nullptr; }
};

// Flies copies of an item's icon to its HUD counter; fire and forget.
class ItemProp {
public:
    virtual ~ItemProp() = default;
    static ItemProp& Get() { return RuntimeService<ItemProp>(); }
    static void Set(std::shared_ptr<ItemProp> s) { SetRuntimeService(std::move(s)); }
    virtual void Spawn(const std::string& /*itemId*/, int /*amount*/, engine::GameObject* /*spawn*/, bool /*isOverlay*/ = true) {}
    virtual void Spawn(const std::string& /*itemId*/, int /*amount*/, engine::Vec2 /*spawnPos*/, bool /*isOverlay*/ = true) {}
};

}  // namespace isle::world
