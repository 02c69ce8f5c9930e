#pragma once
// A facility that runs one transfer routine per linked actor, kept in `transactions` (trees,
// factory hoppers and shelves, stalls): the link handshake they share. Each kind supplies only
// its transfer. The counter keeps a protocol of its own.
#include "game/estates/RealEstate.h"
#include "game/estates/TransactionMap.h"

class LinkedEstate : public RealEstate {
 public:
  TransactionMap transactions;

  // A second contact of an actor already linked starts nothing.
  void InitiateLink(Actor& actor) override;
  void ConcludeLink(Actor& actor) override;
  bool InspectLink(Actor& actor) override { return transactions.Holds(actor); }

 protected:
  // The kind's transfer for `actor`; an empty routine when this actor gets none.
  virtual engine::Routine Transfer(Actor& actor, bool player) = 0;
  // Whether a staff visit that leaves the facility below 99 percent asks for a refill.
  virtual bool RefillsAfterVisits() const { return false; }
};
