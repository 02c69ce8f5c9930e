#pragma once
// The transfer routines that stock facilities share, one step per item at the actor's rate.
// Each runs on behalf of `estate` and belongs to it, so it ends with the facility.
#include "engine/core/Routine.h"
#include "game/goods/Actor.h"

class RealEstate;

// The facility hands its lowest ready items to the actor (trees and factory shelves). The
// player keeps polling while it stays; a worker's transfer ends when it is full or the
// facility is empty.
engine::Routine ProvideStockToActor(RealEstate& estate, engine::Ref<Actor> actor, bool player);

// The facility takes goods of `kind` from the actor (stalls and factory hoppers): the player's
// highest item of that kind, a worker's highest item of any kind. When the facility is full the
// player waits 1 / `fullRate` seconds before it looks again.
engine::Routine TakeStockFromActor(RealEstate& estate, engine::Ref<Actor> actor, bool player,
                                   ItemType kind, float Actor::*fullRate);
