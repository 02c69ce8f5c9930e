#pragma once
// A switch for one special build: when on, the cash buttons stop working and error lines chosen
// at random are written at random intervals, for ever. Off, it does nothing at all.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"

class YelterErrors : public engine::Component {
 public:
  // ---- scene fields ----
  bool buildForYelter = false;
  std::vector<engine::Ref<engine::Button>> cashBtns;
  float minDelay = 5;
  float maxDelay = 15;
  std::vector<std::string> errors;

  // A uniform value in minDelay..maxDelay.
  float Delay();
  // A uniformly chosen text of `errors`; empty when there is none.
  std::string Error();

  void Start() override;

 private:
  engine::Routine WriteErrors();
};
